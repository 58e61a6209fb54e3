#pragma once
// campus_visitor_directory: the game's visitor directory, the members of the node group
// "campus_visitors" (walkers join it as they enter the scene tree, in spawn order).
#include "engine/core/node_groups.h"
#include "professionals/visitor_directory.h"

class campus_visitor_directory : public visitor_directory {
 public:
  static constexpr const char* GROUP = "campus_visitors";

  explicit campus_visitor_directory(node_groups& groups = node_groups::shared())
      : groups_(groups) {}
  QList<QObject*> visitors() const override;

 private:
  node_groups& groups_;
};
