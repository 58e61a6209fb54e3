/*
 * Writes the outdoor or indoor look into the view's environment, then sets the directional lights
 * to match. Only direct children of the world node are searched, so a light nested deeper keeps
 * its own settings, and a view without a world gets the environment part alone.
 */
#include "world/hub_lighting.h"

#include <QColor>

#include "engine/render/directional_light.h"
#include "world/world_view.h"

namespace {

QColor hex(const char* colour) { return QColor(QStringLiteral("#") + QLatin1String(colour)); }

const char* SKY_MADE = "vantorel_hub_sky_made";

void each_directional_light(node3d* node, bool outdoors, bool shadows) {
  for (node3d* child : node->children()) {
    if (auto* sun = qobject_cast<directional_light*>(child)) {
      sun->colour = hex("ffe0a6");
      sun->energy = outdoors ? 0.85f : 1.0f;
      sun->shadow = outdoors && shadows;
    }
  }
}

}  // namespace

void hub_lighting::configure_lighting(world_view& v, bool outdoors) {
  environment& env = v.viewport->env;
  env.background_colour = hex("030a1c");
  env.background = outdoors ? environment::background_kind::sky : environment::background_kind::colour;
  env.ambient_colour = hex("a6c9ef");
  env.ambient_energy = outdoors ? 0.55f : 0.65f;
  // The flag is a property of the view itself, so the four sky colours are written on its first
  // outdoor call only.
  if (outdoors && !v.property(SKY_MADE).toBool()) {
    env.sky_top = hex("020719");
    env.sky_horizon = hex("163451");
    env.ground_bottom = hex("071121");
    env.ground_horizon = hex("163451");
    v.setProperty(SKY_MADE, true);
  }
  env.shadows_enabled = outdoors && !v.touch_ui;
  env.shadow_distance = SHADOW_DISTANCE;
  if (v.world) each_directional_light(v.world, outdoors, !v.touch_ui);
}
