// The part of the world a view sees, as six planes, and the test that culls what lies outside
// it. Works for any projection whose clip depth runs -w..w (OpenGL's), perspective or
// orthographic alike. Conservative: a box that straddles a corner outside two planes may pass.
#pragma once

#include <array>

#include "platform/math/Vector.h"
#include "platform/render/Mesh.h"

namespace fo {

class Frustum {
 public:
  // From a view-projection matrix (world to clip).
  static Frustum FromMatrix(const Mat4& viewProjection);

  // Whether any part of the box may be seen.
  bool Intersects(const Aabb& box) const;
  bool Contains(Vec3 point) const;

  // Planes as (normal, distance): a point p is inside when dot(normal, p) + distance >= 0.
  // Order: left, right, bottom, top, near, far.
  const std::array<Vec4, 6>& planes() const { return planes_; }

 private:
  std::array<Vec4, 6> planes_{};
};

}  // namespace fo
