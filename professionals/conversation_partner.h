#pragma once
// conversation_partner: what the chat needs of a walking professional. The walkers are QObjects
// in the node group "campus_visitors"; the chat reaches this interface with dynamic_cast and
// holds the walker itself only weakly (walkers are freed whenever the exhibit tree is rebuilt).
#include <QString>

class conversation_partner {
 public:
  virtual ~conversation_partner() = default;
  virtual QString partner_name() const = 0;        // display name ("Maya")
  virtual QString partner_occupation() const = 0;  // shown title ("Botanist")
  virtual QString partner_profession_id() const = 0;
  // While talking the walker leaves its route and stands still, facing the player.
  virtual bool partner_talking() const = 0;
  virtual void set_partner_talking(bool talking) = 0;
};
