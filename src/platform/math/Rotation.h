// Rotations for game code, in degrees and in the axis convention of Vector.h (x right, y up,
// z forward; a positive yaw turns +z towards +x). Euler angles compose roll (z) first, then
// pitch (x), then yaw (y): Euler(x, y, z) == yaw * pitch * roll, so a positive pitch tips the
// forward axis down.
#pragma once

#include "platform/math/Vector.h"

namespace fo {

// Spherical interpolation along the shorter arc; t is clamped to [0, 1].
Quat Slerp(const Quat& q1, const Quat& q2, float t);

// Component interpolation along the shorter arc, normalised; t is clamped to [0, 1]. Cheaper
// than Slerp and close to it for nearby rotations.
Quat QuatLerp(const Quat& q1, const Quat& q2, float t);

Quat Euler(float pitchDegrees, float yawDegrees, float rollDegrees);
Quat Euler(const Vec3& degrees);

// The Euler angles that Euler() turns back into the same rotation, each in [0, 360). At a pitch
// of +-90 degrees, where yaw and roll turn about the same axis, the roll is reported as 0.
Vec3 EulerAngles(const Quat& rotation);

// A rotation of degrees about axis (any length); a zero axis gives the identity.
Quat AngleAxis(float degrees, const Vec3& axis);

// The shortest rotation taking the direction of from onto the direction of to. Opposite
// directions turn half a circle about the perpendicular of from nearest to +y.
Quat FromToRotation(const Vec3& from, const Vec3& to);

// The rotation that turns +z onto forward and +y as near to up as possible. A zero forward
// gives the identity; an up parallel to forward gives the shortest turn of +z onto forward.
Quat LookRotation(const Vec3& forward, const Vec3& up = kUp);

// The angle of the rotation from q1 to q2, in degrees, in [0, 180].
float Angle(const Quat& q1, const Quat& q2);

// The unsigned angle between two directions, in degrees, in [0, 180]; 0 if either is zero.
float AngleBetween(const Vec3& a, const Vec3& b);

inline Vec3 Forward(const Quat& rotation) {
  return rotation * kForward;
}
inline Vec3 Right(const Quat& rotation) {
  return rotation * kRight;
}
inline Vec3 Up(const Quat& rotation) {
  return rotation * kUp;
}

}  // namespace fo
