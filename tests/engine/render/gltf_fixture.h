#pragma once
// A tiny skinned glTF model written in code for the tests: a quad 1 m wide from y = 0 to y = 1 in
// the xy plane facing +z, in one red unlit-free material "QuadPaint". Two joints: "Root" at the
// origin and its child "Tip" at (0, 0.5, 0); the bottom vertices follow Root, the top ones Tip.
// Node tree: "Armature" -> { "Body" (mesh "Quad", skin "Rig"), "Root" -> "Tip" }.
#include <QByteArray>

namespace gltf_fixture {
QByteArray skinned_quad();
// The same document with its index accessor pointing past the end of its buffer.
QByteArray broken_indices();
// The same document with a position count far beyond any buffer.
QByteArray huge_count();
// A document whose buffer is an external file "../outside.bin" (outside the model's folder).
QByteArray outside_buffer();
} // namespace gltf_fixture
