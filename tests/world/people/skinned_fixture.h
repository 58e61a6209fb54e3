#pragma once
// A tiny skinned character built in code: a skeleton with the eight bones the rig drives (limbs
// deliberately bent away from the straight rest) and a skinned mesh whose lowest vertices are
// the soles. Modelled facing -x, as the realistic characters are (the animated human turns the
// model by π/2 so that it faces +z); its +z side is the character's left.
#include <QMatrix4x4>
#include <QVector3D>

class node3d;

namespace skinned_fixture {

// A new model (caller owns it). `sole_vertices` receives the number of vertices below 0.2 m.
node3d* make(int* sole_vertices = nullptr);

// A node's transform in the frame of `frame_node`.
QMatrix4x4 in_frame(const node3d* frame_node, const node3d* node);

}  // namespace skinned_fixture
