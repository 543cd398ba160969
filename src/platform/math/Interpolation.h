// Interpolation and stepping towards a goal, for scalars, 2D and 3D vectors and angles in
// degrees. Lerp clamps its parameter; LerpUnclamped extrapolates. Both return a exactly at t = 0
// and b exactly at t = 1.
#pragma once

#include "platform/math/Vector.h"

namespace fo {

float Lerp(float a, float b, float t);
Vec2 Lerp(const Vec2& a, const Vec2& b, float t);
Vec3 Lerp(const Vec3& a, const Vec3& b, float t);

float LerpUnclamped(float a, float b, float t);
Vec2 LerpUnclamped(const Vec2& a, const Vec2& b, float t);
Vec3 LerpUnclamped(const Vec3& a, const Vec3& b, float t);

// Steps from current towards target by at most maxStep and never past it; vectors step along
// the straight line, by Euclidean distance. A negative maxStep moves away from the target.
float MoveTowards(float current, float target, float maxStep);
Vec2 MoveTowards(const Vec2& current, const Vec2& target, float maxStep);
Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxStep);

// The signed shortest turn from current to target, in degrees, in (-180, 180].
float DeltaAngle(float current, float target);

// MoveTowards for angles in degrees, turning the shorter way round. Once within maxStep it
// returns the target as the caller gave it (not wrapped).
float MoveTowardsAngle(float current, float target, float maxStep);

}  // namespace fo
