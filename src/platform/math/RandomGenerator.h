// The seeded random generator of a run. Every number is derived from the raw 32-bit draws of
// std::mt19937, whose sequence the C++ standard fixes, and never from std::uniform_*_distribution,
// whose output differs between standard libraries: the same seed gives the same run everywhere.
#pragma once

#include <cstdint>
#include <random>

namespace fo {

class RandomGenerator {
 public:
  explicit RandomGenerator(std::uint32_t seed = 1) : engine_(seed) {}

  // Uniform in [0, 1], both ends included. One draw.
  float Value() { return UnitFromDraw(engine_()); }

  // Uniform between lo and hi, both ends included (hi < lo works the same way). One draw.
  float Range(float lo, float hi) { return RangeFromDraw(lo, hi, engine_()); }

  // Uniform integer in [lo, hi), without modulo bias; lo when hi <= lo, without a draw.
  // Usually one draw, more only when a draw falls into the rejected tail.
  int Range(int lo, int hi);

  // The mappings from one raw draw, public so their exact ends can be checked: draw 0 gives 0
  // and lo, draw 0xffffffff gives 1 and hi.
  static float UnitFromDraw(std::uint32_t draw);
  static float RangeFromDraw(float lo, float hi, std::uint32_t draw);

 private:
  std::mt19937 engine_;
};

}  // namespace fo
