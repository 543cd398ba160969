// Vector and rotation types of the whole game, on glm.
//
// Axis convention (one for everything: physics, navigation, rendering, level data):
// x is right, y is up, z is forward. A positive rotation about +y turns +z towards +x
// (a turn to the right, seen from above), so right = cross(up, forward).
// Angles in the game's own data and code are degrees; glm is handed radians.
#pragma once

#define GLM_FORCE_XYZW_ONLY
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace fo {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

inline constexpr Vec3 kRight{1.0f, 0.0f, 0.0f};
inline constexpr Vec3 kUp{0.0f, 1.0f, 0.0f};
inline constexpr Vec3 kForward{0.0f, 0.0f, 1.0f};

inline Quat IdentityRotation() {
  return Quat(1.0f, 0.0f, 0.0f, 0.0f);
}

}  // namespace fo
