// RandomGenerator: the mappings from raw draws. They use only exactly rounded IEEE operations,
// so they give the same floats on every conforming platform.
#include "platform/math/RandomGenerator.h"

namespace fo {

namespace {

// The top 24 bits of a draw: as many as a float holds exactly.
constexpr std::uint32_t kUnitSteps = (1u << 24) - 1u;

}  // namespace

float RandomGenerator::UnitFromDraw(std::uint32_t draw) {
  return static_cast<float>(draw >> 8) / static_cast<float>(kUnitSteps);
}

float RandomGenerator::RangeFromDraw(float lo, float hi, std::uint32_t draw) {
  const float unit = UnitFromDraw(draw);
  // lo + (hi - lo) * 1 can miss hi by rounding, and a value just below 1 can step past it.
  if (unit == 1.0f) return hi;
  const float value = lo + (hi - lo) * unit;
  const float low = lo < hi ? lo : hi;
  const float high = lo < hi ? hi : lo;
  if (value < low) return low;
  if (value > high) return high;
  return value;
}

int RandomGenerator::Range(int lo, int hi) {
  if (hi <= lo) return lo;
  const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(hi) - lo);
  // Accept only draws below the largest multiple of span, so every value is equally likely.
  const std::uint64_t accepted = (std::uint64_t{1} << 32) - ((std::uint64_t{1} << 32) % span);
  std::uint64_t draw = engine_();
  while (draw >= accepted)
    draw = engine_();
  return static_cast<int>(static_cast<std::int64_t>(lo) + static_cast<std::int64_t>(draw % span));
}

}  // namespace fo
