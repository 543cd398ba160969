// Scalar helpers: the parts that need care with floating-point edge cases.
#include "platform/math/Scalar.h"

#include <cmath>
#include <limits>

namespace fo {

float Remainder(float a, float b) {
  return std::fmod(a, b);
}

float Repeat(float value, float length) {
  float wrapped = value - std::floor(value / length) * length;
  if (wrapped >= length) wrapped -= length;
  if (wrapped < 0.0f) wrapped = 0.0f;
  return wrapped;
}

int RoundHalfEven(float value) {
  if (std::isnan(value)) return 0;
  // Every float converts to double exactly, and floor and floor + 0.5 are exact in double for
  // any float inside the int range, so the comparisons below see the true halfway point
  // whatever rounding mode is in force.
  const double x = value;
  if (x >= 2147483647.0) return std::numeric_limits<int>::max();
  if (x <= -2147483648.0) return std::numeric_limits<int>::min();
  const double below = std::floor(x);
  const double halfway = below + 0.5;
  double rounded = below;
  if (x > halfway) {
    rounded = below + 1.0;
  } else if (x == halfway && std::fmod(below, 2.0) != 0.0) {
    rounded = below + 1.0;
  }
  return static_cast<int>(rounded);
}

}  // namespace fo
