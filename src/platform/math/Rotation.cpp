// Rotations on glm quaternions. glm works in radians and right-handed about each axis, which in
// our x-right, y-up, z-forward frame is exactly the yaw convention of Vector.h, so angles are
// converted here and nowhere else.
#include "platform/math/Rotation.h"

#include <cmath>
#include <glm/gtc/constants.hpp>

#include "platform/math/Scalar.h"

namespace fo {

namespace {

constexpr float kParallelDot = 1.0f - 1e-6f;

// Below this length of the forward axis's horizontal part the pitch is taken as +-90 degrees;
// float noise in the axis would otherwise turn into large, opposite yaw and roll errors.
constexpr float kGimbalHorizontal = 1e-5f;

float WrapDegrees(float radians) {
  return Repeat(glm::degrees(radians), 360.0f);
}

}  // namespace

Quat Slerp(const Quat& q1, const Quat& q2, float t) {
  t = Clamp01(t);
  Quat to = q2;
  float cosTheta = glm::dot(q1, q2);
  if (cosTheta < 0.0f) {
    to = -q2;
    cosTheta = -cosTheta;
  }
  // Nearly equal rotations: sin(theta) is too small to divide by and the arc is a line anyway.
  if (cosTheta > kParallelDot) return glm::normalize(q1 * (1.0f - t) + to * t);
  const float theta = std::acos(cosTheta);
  const float sinTheta = std::sin(theta);
  return (q1 * std::sin((1.0f - t) * theta) + to * std::sin(t * theta)) / sinTheta;
}

Quat QuatLerp(const Quat& q1, const Quat& q2, float t) {
  t = Clamp01(t);
  const Quat to = glm::dot(q1, q2) < 0.0f ? -q2 : q2;
  const Quat blended = q1 * (1.0f - t) + to * t;
  const float length = glm::length(blended);
  if (length == 0.0f) return IdentityRotation();
  return blended / length;
}

Quat Euler(float pitchDegrees, float yawDegrees, float rollDegrees) {
  const Quat pitch = glm::angleAxis(glm::radians(pitchDegrees), kRight);
  const Quat yaw = glm::angleAxis(glm::radians(yawDegrees), kUp);
  const Quat roll = glm::angleAxis(glm::radians(rollDegrees), kForward);
  return yaw * pitch * roll;
}

Quat Euler(const Vec3& degrees) {
  return Euler(degrees.x, degrees.y, degrees.z);
}

Vec3 EulerAngles(const Quat& rotation) {
  // With R = Ry * Rx * Rz: forward = (cos x sin y, -sin x, cos x cos y), right.y = sin z cos x
  // and up.y = cos z cos x.
  const glm::mat3 axes = glm::mat3_cast(glm::normalize(rotation));
  const Vec3 right = axes[0];
  const Vec3 up = axes[1];
  const Vec3 forward = axes[2];
  const float horizontal = std::sqrt(forward.x * forward.x + forward.z * forward.z);
  const float pitch = std::atan2(-forward.y, horizontal);
  if (horizontal < kGimbalHorizontal) {
    // Roll folds into yaw; with roll 0, right = (cos y, 0, -sin y).
    return {WrapDegrees(pitch), WrapDegrees(std::atan2(-right.z, right.x)), 0.0f};
  }
  const float yaw = std::atan2(forward.x, forward.z);
  const float roll = std::atan2(right.y, up.y);
  return {WrapDegrees(pitch), WrapDegrees(yaw), WrapDegrees(roll)};
}

Quat AngleAxis(float degrees, const Vec3& axis) {
  const float length = glm::length(axis);
  if (length == 0.0f) return IdentityRotation();
  return glm::angleAxis(glm::radians(degrees), axis / length);
}

Quat FromToRotation(const Vec3& from, const Vec3& to) {
  const float fromLength = glm::length(from);
  const float toLength = glm::length(to);
  if (fromLength == 0.0f || toLength == 0.0f) return IdentityRotation();
  const Vec3 a = from / fromLength;
  const Vec3 b = to / toLength;
  const float cosine = glm::dot(a, b);
  if (cosine >= kParallelDot) return IdentityRotation();
  if (cosine <= -kParallelDot) {
    // The perpendicular nearest to +y, so a horizontal about-turn keeps up as up.
    Vec3 axis = kUp - a * a.y;
    if (glm::dot(axis, axis) < 1e-6f) axis = kRight;
    return glm::angleAxis(glm::pi<float>(), glm::normalize(axis));
  }
  // The half-angle form: (1 + cos, sin * axis) normalised is the rotation by the full angle.
  const Vec3 axis = glm::cross(a, b);
  return glm::normalize(Quat(1.0f + cosine, axis.x, axis.y, axis.z));
}

Quat LookRotation(const Vec3& forward, const Vec3& up) {
  const float forwardLength = glm::length(forward);
  if (forwardLength == 0.0f) return IdentityRotation();
  const Vec3 f = forward / forwardLength;
  const Vec3 side = glm::cross(up, f);
  const float sideLength = glm::length(side);
  if (sideLength < 1e-6f) return FromToRotation(kForward, f);
  const Vec3 r = side / sideLength;
  const Vec3 u = glm::cross(f, r);
  return glm::normalize(glm::quat_cast(glm::mat3(r, u, f)));
}

float Angle(const Quat& q1, const Quat& q2) {
  const Quat between = glm::conjugate(glm::normalize(q1)) * glm::normalize(q2);
  const float sine = glm::length(Vec3(between.x, between.y, between.z));
  return glm::degrees(2.0f * std::atan2(sine, std::fabs(between.w)));
}

float AngleBetween(const Vec3& a, const Vec3& b) {
  return glm::degrees(std::atan2(glm::length(glm::cross(a, b)), glm::dot(a, b)));
}

}  // namespace fo
