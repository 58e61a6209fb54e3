#pragma once
// stylised_body: the two stylised people of the campus, built in code from primitive meshes and
// registered as the packaged scenes "assets/campus/visitor" (male) and
// "assets/campus/visitor_woman" (female), which the animated human instantiates by path.
//
// Frame: metres, +y up, origin at the feet, facing +z; side +1 is +x (the person's left).
// The part and material names are what the dressing rules of the animated human look for:
//   limbs (direct children, placed on their side): "Trouser upper leg L", "Trouser lower leg L",
//     "Sneaker L", "Sleeve tailored L", "Forearm jacket L", "Hand L" (and "... R")
//   clothes: "Shirt jacket torso", "Suit pelvis", "Jacket lapel L/R", "Jacket pocket flap L/R",
//     "Shirt collar", "Belt", "Jacket lapel reflective pin" (a reflective part is never
//     recoloured)
//   head: "Face", "Nose", "Ear L/R", "Eye white L/R", "Iris L/R", "Pupil L/R", "Eyebrow L/R",
//     "Upper eyelid L/R", "Lower eyelid L/R", "Mouth", "Neck"
//   hair: "Hair fitted scalp", "Hair tied bun", "Hair nape", "Hair tucked side L/R"
//   materials: "Warm natural skin" (skin), "Chestnut hair" (hair), "Navy suit fabric" (jacket,
//     colour 26364e), others by what they are.
// The scene's own colours are those of an undressed visitor; dressing replaces them.
#include <QString>

class node3d;

class stylised_body {
 public:
  static QString scene_path(const QString& variant);  // "assets/campus/visitor[_woman]"
  // A new body of the variant ("female", else male); the caller owns it.
  static node3d* build(const QString& variant);
  // Registers both scenes with the scene registry unless a factory is registered already.
  static void register_scenes();
};
