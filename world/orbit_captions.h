#pragma once
// orbit_captions: the names of the solar system, readable from the overview.
//
// The orbits studio is seen from far away: its captions would be a few pixels tall. Each frame
// (and before the view frames the exhibit) every caption of the view grows with its distance so
// that, through the plain lens, its letters keep about LEGIBLE_FONT_SHARE of its font size on
// screen, never wider than most of the largest clear area, with its lower edge where it was built
// above its body; near the camera it keeps its built size. The sizes do not depend on the lens,
// so the framing fits the captions like the rest of the exhibit. Where names would run into each
// other (the planets start in a row), the larger font and then the earlier caption wins and the
// other is hidden until the camera comes nearer.
class world_view;

class orbit_captions {
 public:
  static constexpr float LEGIBLE_FONT_SHARE = 0.9f;

  static void keep_legible(world_view& view);
};
