#pragma once
// Collision layers as bits. Layer numbers start at 1: layer 1 is bit 0 (value 1), layer 2 bit 1
// (value 2), layer 3 bit 2 (value 4), layer 4 bit 3 (value 8), and so on up to layer 32.
//
// Every body has a layer set (what it is) and a mask (what it collides with). The test is ONE
// way: a mover (a kinematic body, a ray, a shape cast) meets a body when the mover's mask shares a
// bit with the body's layer set. The body's own mask does not matter for that test, so a body on
// layer 1 that collides with layer 1 only is still met by a mover whose mask holds layer 1.
#include <QtGlobal>

namespace collision_layer {

inline constexpr quint32 ALL = 0xffffffffu;

// The bit of a layer number 1..32; 0 for any other number.
constexpr quint32 bit(int layer_number) {
  return (layer_number >= 1 && layer_number <= 32) ? (quint32(1) << (layer_number - 1)) : 0u;
}

// Whether a mover with `mover_mask` meets a body on `body_layers`.
constexpr bool meets(quint32 mover_mask, quint32 body_layers) {
  return (mover_mask & body_layers) != 0;
}

}  // namespace collision_layer
