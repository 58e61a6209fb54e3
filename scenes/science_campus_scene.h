#pragma once
// science_campus_scene: the campus scenery, registered under "assets/campus/science_campus" and
// added to the hub by the campus builder. Purely decorative, made here in code: tree planters on
// the lawn (standing on the campus's invisible blocks at x +-21), trees and hedges along the
// boundary walls, flower beds, the two entrance banners (on the invisible pillars at x +-3.5,
// z 15.5), the ground and woods around the campus and a few neighbouring buildings. Frame: the
// exhibit's (world) frame; nothing here collides.
class node3d;

class science_campus_scene {
public:
  // A new scene tree (the caller owns it). Never fails.
  static node3d* create();
};
