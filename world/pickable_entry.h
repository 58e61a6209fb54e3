#pragma once
// pickable_entry: one clickable thing of the world view (the PickableEntry record). Exhibit
// entries live in world_view::pickables, the XR panel buttons in world_view::xr_pickables; every
// ray searches both.
//
//   node           the thing; its global position + center_offset is the pick sphere's centre.
//                  An entry whose node is gone or not visible in the tree cannot be hit.
//   radius         pick sphere radius, metres
//   id             what selecting it means: an ActivityId or "build_workshop" in the hub,
//                  "bench_<n>", "visitor_<i>", a studio part id, a lab action, an XR action
//   title          short name (hover prompt, object_selected title)
//   description    explanation sent with object_selected
//   visitor        set on the professionals' entries: the walker node
//   seat           set on benches' entries
//
// Entries hold their nodes weakly, and select_hit works on a copy, so a handler that rebuilds
// the exhibit while a selection is dispatched leaves nothing dangling.
#include <QPointer>
#include <QString>
#include <QVector3D>
#include <optional>

#include "engine/render/node3d.h"
#include "world/bench_seat.h"

struct pickable_entry {
  QPointer<node3d> node;
  float radius = 0.0f;
  QString id;
  QString title;
  QString description;
  QVector3D center_offset;
  QPointer<QObject> visitor;
  bool has_visitor = false;  // stays true when the walker is gone (the entry is then dead)
  std::optional<bench_seat> seat;

  void set_visitor(QObject* walker) {
    visitor = walker;
    has_visitor = true;
  }
  bool is_visitor() const { return has_visitor; }
  bool is_bench() const { return seat.has_value(); }
};
