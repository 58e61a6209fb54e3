#pragma once
// hub_lighting: the lighting of every activity (configure_lighting). Outdoors (the hub) shows the
// procedural night sky with shadows from the directional light (none on touch screens); indoors
// (every studio) shows the flat colour "030a1c", slightly brighter ambient light and no shadows.
// The sky colours, once made, stay on the environment for the rest of the run, so a studio never
// shows the sky and returning to the hub shows the same sky.
class world_view;

class hub_lighting {
public:
  static constexpr float SHADOW_DISTANCE = 65.0f;
  static void configure_lighting(world_view& v, bool outdoors);
};
