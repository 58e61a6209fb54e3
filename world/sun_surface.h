#pragma once
// sun_surface: the Sun's illustrative surface for the solar-system stage: an unlit shader material
// (drifting orange granulation with darker limbs) whose fragment program is the packaged text
// assets/shaders/illustrative_sun.frag.
//
// When that file is missing or empty, material() returns `fallback` instead, so the Sun is then a
// plain glowing sphere; a program that the GL refuses to compile is reported by the renderer and
// the Sun is drawn without it, never a crash.
#include <QString>

#include "engine/render/material.h"

class sun_surface {
public:
  static constexpr const char* SHADER_PATH = "assets/shaders/illustrative_sun.frag";
  // The fragment program text ("" when the file is missing); read once per run.
  static QString fragment_code();
  static material_ptr material(material_ptr fallback);
  // The same for a given program text: `fallback` when it is empty.
  static material_ptr material_from_code(const QString& fragment, material_ptr fallback);
};
