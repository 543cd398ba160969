// Scalar helpers shared by gameplay, camera and UI code: clamping, wrapping and the rounding that
// labels and timers use. Everything here is exact where the result is representable, so two runs
// of the same frames give the same numbers.
#pragma once

#include <limits>

namespace fo {

// lo <= hi is the caller's to keep; a NaN value comes back as NaN.
inline float Clamp(float value, float lo, float hi) {
  if (value < lo) return lo;
  if (value > hi) return hi;
  return value;
}

inline int Clamp(int value, int lo, int hi) {
  if (value < lo) return lo;
  if (value > hi) return hi;
  return value;
}

// A wider sum or product held at the ends of the int range.
inline int ClampToInt(long long value) {
  if (value < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  if (value > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  return static_cast<int>(value);
}

// a + b and a - b, stopping at the largest or smallest int instead of overflowing: a purse or
// a count past the range stays at its end rather than wrapping to a debt.
inline int SaturatingAdd(int a, int b) {
  return ClampToInt(static_cast<long long>(a) + b);
}
inline int SaturatingSubtract(int a, int b) {
  return ClampToInt(static_cast<long long>(a) - b);
}

inline float Clamp01(float value) {
  return Clamp(value, 0.0f, 1.0f);
}

// The remainder of a / b with the sign of the dividend (fmod): Remainder(-7, 3) is -1.
float Remainder(float a, float b);

// Wraps value into [0, length) for a positive length: Repeat(-90, 360) is 270. Never returns
// length itself, even when a tiny negative value would round up to it.
float Repeat(float value, float length);

// The nearest integer, exact halves to the even neighbour (12.5 -> 12, 37.5 -> 38, -1.5 -> -2).
// Independent of the floating-point rounding mode. Values beyond the int range saturate; NaN
// gives 0.
int RoundHalfEven(float value);

}  // namespace fo
