#pragma once
// walker_presence: what the world view needs of a walking professional. Walkers are QObjects in
// the node group "campus_visitors"; the view finds them there (door, occupied benches) and
// reaches this interface with dynamic_cast.
#include <QVector3D>

class walker_presence {
public:
  virtual ~walker_presence() = default;
  virtual QVector3D presence_position() const = 0;  // global, at the feet
  virtual bool is_seated() const = 0;               // resting on a bench
};
