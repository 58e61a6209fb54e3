#pragma once
// rooftop: the walkable museum roof (build_rooftop_stairs): the roof deck (v.roof_deck, with its
// body v.roof_body, whose layer the view switches with the walk mode), the 36 visual steps over
// one convex ramp collider `RoofStairRamp` (see roof_stair_ramp), the landing, the guard rails
// around stair, landing and roof, and the observation terrace with three telescopes and two
// benches (build_rooftop_observation_terrace). The only way between landing and roof is the gap
// in the roof's east rail at x 10.9, z 7.8..10.
class world_view;

class rooftop {
public:
  static void build_rooftop_stairs(world_view& v);
  static void build_rooftop_observation_terrace(world_view& v);
};
