// Interpolation on std::lerp, whose exact ends and monotonicity the standard guarantees.
#include "platform/math/Interpolation.h"

#include <cmath>

#include "platform/math/Scalar.h"

namespace fo {

namespace {

// Shared by the Vec2 and Vec3 overloads. Scaling the whole difference keeps the direction: from
// (0, 0) to (3, 4) with maxStep 1 the factor is 1/5 and the result (0.6, 0.8).
template <typename Vector>
Vector MoveTowardsVector(const Vector& current, const Vector& target, float maxStep) {
  const Vector delta = target - current;
  const float distance = glm::length(delta);
  // The zero test matters for a negative maxStep, where the first test fails even at distance 0
  // and the division below would lead to NaN.
  if (distance <= maxStep || distance == 0.0f) return target;
  return current + delta * (maxStep / distance);
}

}  // namespace

float LerpUnclamped(float a, float b, float t) {
  return std::lerp(a, b, t);
}

Vec2 LerpUnclamped(const Vec2& a, const Vec2& b, float t) {
  return {std::lerp(a.x, b.x, t), std::lerp(a.y, b.y, t)};
}

Vec3 LerpUnclamped(const Vec3& a, const Vec3& b, float t) {
  return {std::lerp(a.x, b.x, t), std::lerp(a.y, b.y, t), std::lerp(a.z, b.z, t)};
}

float Lerp(float a, float b, float t) {
  return LerpUnclamped(a, b, Clamp01(t));
}
Vec2 Lerp(const Vec2& a, const Vec2& b, float t) {
  return LerpUnclamped(a, b, Clamp01(t));
}
Vec3 Lerp(const Vec3& a, const Vec3& b, float t) {
  return LerpUnclamped(a, b, Clamp01(t));
}

float MoveTowards(float current, float target, float maxStep) {
  const float delta = target - current;
  if (std::fabs(delta) <= maxStep) return target;
  return current + (delta >= 0.0f ? maxStep : -maxStep);
}

Vec2 MoveTowards(const Vec2& current, const Vec2& target, float maxStep) {
  return MoveTowardsVector(current, target, maxStep);
}

Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxStep) {
  return MoveTowardsVector(current, target, maxStep);
}

float DeltaAngle(float current, float target) {
  float delta = Repeat(target - current, 360.0f);
  // Repeat gives [0, 360), so only turns above 180 are shifted: from 10 to 350 gives 340, then
  // -20. Exactly 180 stays positive.
  if (delta > 180.0f) delta -= 360.0f;
  return delta;
}

float MoveTowardsAngle(float current, float target, float maxStep) {
  const float delta = DeltaAngle(current, target);
  if (std::fabs(delta) <= maxStep) return target;
  // The sum is not wrapped: from 358 towards 10 by 5 the turn is +12 and the result 363.
  return current + (delta >= 0.0f ? maxStep : -maxStep);
}

}  // namespace fo
