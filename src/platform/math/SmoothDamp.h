// Critically damped smoothing towards a moving goal, as the camera rig follows its targets. The
// caller keeps the velocity between frames (start it at zero) and passes the frame time; the
// arithmetic is fixed step by step so recorded runs replay to the same values.
#pragma once

#include "platform/math/Vector.h"

namespace fo {

// One step from current towards target. smoothTime (raised to at least 0.0001) is roughly the
// time to reach the target; maxSpeed (>= 0) caps the speed; a step that would pass the target
// lands on it and zeroes velocity.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                 float frameTime);
Vec3 SmoothDamp(const Vec3& current, const Vec3& target, Vec3& velocity, float smoothTime,
                float maxSpeed, float frameTime);

// The same with no speed cap.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float frameTime);
Vec3 SmoothDamp(const Vec3& current, const Vec3& target, Vec3& velocity, float smoothTime,
                float frameTime);

}  // namespace fo
