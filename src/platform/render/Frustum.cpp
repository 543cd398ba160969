/*
 * Derives six inward-facing planes from a view-projection matrix and tests boxes and points
 * against them; failing one plane is enough to reject.
 */
#include "platform/render/Frustum.h"

namespace fo {

Frustum Frustum::FromMatrix(const Mat4& viewProjection) {
  // Rows of the matrix (glm keeps columns): a clip coordinate c_i = dot(row_i, p).
  const auto row = [&](int i) {
    return Vec4(viewProjection[0][i], viewProjection[1][i], viewProjection[2][i],
                viewProjection[3][i]);
  };
  const Vec4 x = row(0);
  const Vec4 y = row(1);
  const Vec4 z = row(2);
  const Vec4 w = row(3);
  Frustum frustum;
  // A point is in view when -w <= x <= w in clip space, which splits into w + x >= 0 and w - x >=
  // 0; y and z work alike.
  frustum.planes_ = {w + x, w - x, w + y, w - y, w + z, w - z};
  for (Vec4& plane : frustum.planes_) {
    const float length = glm::length(Vec3(plane));
    // Dividing all four components turns the tests into world distances without changing their
    // sign. A zero normal is left as it is.
    if (length > 0.0f) plane /= length;
  }
  return frustum;
}

bool Frustum::Intersects(const Aabb& box) const {
  if (box.empty()) return false;
  const Vec3 centre = box.center();
  const Vec3 extent = box.extents();
  for (const Vec4& plane : planes_) {
    const Vec3 normal(plane);
    // The box's reach towards the plane's inside.
    const float reach = glm::dot(glm::abs(normal), extent);
    // A centre 3 units outside with a reach of 2 gives -1 and is culled; a reach of 4 gives 1 and
    // passes.
    if (glm::dot(normal, centre) + plane.w + reach < 0.0f) return false;
  }
  return true;
}

bool Frustum::Contains(Vec3 point) const {
  for (const Vec4& plane : planes_) {
    if (glm::dot(Vec3(plane), point) + plane.w < 0.0f) return false;
  }
  return true;
}

}  // namespace fo
