#include "engine/render/mesh_instance.h"

aabb mesh_instance::local_bounds() const {
  // A skinned mesh may move anywhere its bones take it; be generous rather than pop out.
  if (!mesh_resource) return aabb();
  return skeleton ? mesh_resource->bounds().grown(mesh_resource->bounds().size().length())
                  : mesh_resource->bounds();
}
