// SmoothDamp: a critically damped spring stepped with a cubic approximation of exp(-x). The
// steps are the documented ones in their documented order; camera code and its tests rely on
// them, so change neither.
#include "platform/math/SmoothDamp.h"

#include <algorithm>
#include <limits>

namespace fo {

namespace {

constexpr float kMinSmoothTime = 0.0001f;
constexpr float kUnlimited = std::numeric_limits<float>::infinity();

// Stands in for exp(-x) at x >= 0: Decay(0) is 1 and Decay(1) is 1 / 2.715, about 0.368.
float Decay(float x) {
  return 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
}

}  // namespace

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                 float frameTime) {
  // The floor keeps omega finite, and keeps maxChange from becoming NaN when the uncapped overload
  // passes an infinite maxSpeed.
  smoothTime = std::max(kMinSmoothTime, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float e = Decay(omega * frameTime);
  const float maxChange = maxSpeed * smoothTime;
  float change = current - target;
  // The speed cap works by easing towards a nearer goal: with maxSpeed 5 and smoothTime 1, a gap
  // of 10 counts as 5.
  if (change > maxChange) change = maxChange;
  if (change < -maxChange) change = -maxChange;
  const float limitedTarget = current - change;
  // Needs the old velocity, so it comes before the update. From rest at 0 towards 10 with
  // smoothTime 1 and frameTime 0.5, temp is -10, the new velocity about 7.37 and the result about
  // 2.63.
  const float temp = (velocity + omega * change) * frameTime;
  velocity = (velocity - omega * temp) * e;
  float result = limitedTarget + (change + temp) * e;
  // Tested against the real target, not limitedTarget; the product is positive only when result
  // lies beyond it.
  if ((target - current) * (result - target) > 0.0f) {
    result = target;
    velocity = 0.0f;
  }
  return result;
}

Vec3 SmoothDamp(const Vec3& current, const Vec3& target, Vec3& velocity, float smoothTime,
                float maxSpeed, float frameTime) {
  smoothTime = std::max(kMinSmoothTime, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float e = Decay(omega * frameTime);
  const float maxChange = maxSpeed * smoothTime;
  Vec3 change = current - target;
  const float length = glm::length(change);
  // Shortens the vector as a whole, so the direction of travel is kept where a cap on each axis
  // would bend it.
  if (length > maxChange) change *= maxChange / length;
  const Vec3 limitedTarget = current - change;
  const Vec3 temp = (velocity + omega * change) * frameTime;
  velocity = (velocity - omega * temp) * e;
  Vec3 result = limitedTarget + (change + temp) * e;
  // Positive once result is past the plane through target at right angles to the line from
  // current.
  if (glm::dot(target - current, result - target) > 0.0f) {
    result = target;
    velocity = Vec3(0.0f);
  }
  return result;
}

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float frameTime) {
  return SmoothDamp(current, target, velocity, smoothTime, kUnlimited, frameTime);
}

Vec3 SmoothDamp(const Vec3& current, const Vec3& target, Vec3& velocity, float smoothTime,
                float frameTime) {
  return SmoothDamp(current, target, velocity, smoothTime, kUnlimited, frameTime);
}

}  // namespace fo
