#include "platform/minimap/MiniMapProjection.h"

namespace fo {

Vec2 MiniMapProjection::ToMap(Vec3 world) const {
  Vec2 ahead(forward.x, forward.z);
  const float length = glm::length(ahead);
  ahead = length > 1e-6f ? ahead / length : Vec2(0.0f, 1.0f);
  // Right is forward turned a quarter clockwise, seen from above: (z, -x).
  const Vec2 right(ahead.y, -ahead.x);
  const Vec2 offset(world.x - centre.x, world.z - centre.z);
  const float scale = radius > 1e-6f ? 1.0f / radius : 0.0f;
  return Vec2(glm::dot(offset, right), glm::dot(offset, ahead)) * scale;
}

Vec2 MiniMapProjection::ToMapWithin(Vec3 world) const {
  const Vec2 on_map = ToMap(world);
  const float reach = glm::length(on_map);
  return reach > 1.0f ? on_map / reach : on_map;
}

}  // namespace fo
