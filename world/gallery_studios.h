#pragma once
// gallery_studios: the wing exhibit ("aeronautics") and the rainfall exhibit ("earth_science").
//
// build(host, id) builds the wing stage for "aeronautics" and the catchment stage for any other id
// into the host's exhibit. Animated parts go into moving_parts(): `tracers` (18 small spheres)
// for both, `wing`, `lift_bar`, `force_text` for the wing, `water`, `force_text`, `runoff_dot` for
// the rainfall stage.
//
// The wing is the packaged model WING_MODEL_PATH (glTF) on its holder; when that file is missing
// or unreadable a flattened ellipsoid of the same size stands in, so the stage is never empty.
//
// present(host, values) applies the aeronautics or earth-science measurements to the exhibit of
// the host's current activity.
#include <QString>
#include <QVariantMap>

class stage_host;
class node3d;

class gallery_studios {
public:
  static constexpr const char* WING_MODEL_PATH = "assets/exhibits/aeronautics_wing.gltf";
  static constexpr int TRACER_COUNT = 18;
  static constexpr double NEWTONS_PER_METRE = 3000.0;
  static constexpr double MAX_BAR_M = 1.5;

  static void build(stage_host& host, const QString& id);
  static void present(stage_host& host, const QVariantMap& values);

  // The wing shape under `holder`: the packaged model, else the stand-in. True for the model.
  static bool add_wing_shape(stage_host& host, node3d* holder);
};
