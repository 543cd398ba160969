// The seeded generator: the same seed gives the same numbers on every standard library, and the
// range ends are the documented ones.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <set>

#include "platform/math/RandomGenerator.h"

namespace fo {
namespace {

// Pins the generator's numbers to the raw twister draws, then checks the ends of its ranges.
// Seeded generators are compared call by call, so a call that used more or fewer draws than
// expected would shift what follows and show up as a mismatch. The static functions that map a
// draw to a number are fed the extreme draws directly, since random sampling would hardly ever
// meet them.
TEST(RandomGenerator, DerivesFromTheStandardMersenneTwisterSequence) {
  // std::mt19937 seeded with 5489 draws 3499211612, 581869302, 3890346734 first; the standard
  // fixes that sequence, so these values hold on every platform.
  RandomGenerator random(5489);
  EXPECT_FLOAT_EQ(random.Value(), 13668795.0f / 16777215.0f);  // 3499211612 >> 8
  EXPECT_EQ(random.Range(0, 10), 2);                           // 581869302 % 10
  EXPECT_FLOAT_EQ(random.Range(1.0f, 3.0f), 2.811584f);        // 1 + 2 * (15196666 / 16777215)
}

TEST(RandomGenerator, SameSeedSameSequenceOtherSeedOtherSequence) {
  RandomGenerator first(42);
  RandomGenerator second(42);
  RandomGenerator other(43);
  int differences = 0;
  for (int i = 0; i < 100; ++i) {
    const float a = first.Range(-5.0f, 5.0f);
    EXPECT_EQ(a, second.Range(-5.0f, 5.0f));
    EXPECT_EQ(first.Range(0, 1000), second.Range(0, 1000));
    EXPECT_EQ(first.Value(), second.Value());
    if (a != other.Range(-5.0f, 5.0f)) ++differences;
    // The discarded calls keep this generator at the same place in its sequence as the other two,
    // so the next comparison differs by seed alone.
    other.Range(0, 1000);
    other.Value();
  }
  // Leaves room for a few values that coincide by chance.
  EXPECT_GT(differences, 90);
}

TEST(RandomGenerator, FloatRangesIncludeBothEnds) {
  EXPECT_EQ(RandomGenerator::UnitFromDraw(0), 0.0f);
  // The top draw shifted right by 8 is 16777215, the divisor itself, so the quotient is exactly 1.
  EXPECT_EQ(RandomGenerator::UnitFromDraw(0xffffffffu), 1.0f);
  struct Case {
    float lo, hi;
  };
  // lo + (hi - lo) * 1 misses hi by rounding for these pairs.
  for (const Case& c : {Case{-1.7f, 0.9f}, Case{3.3f, -0.45f}, Case{0.1f, 0.7f}, Case{2, 2}}) {
    EXPECT_EQ(RandomGenerator::RangeFromDraw(c.lo, c.hi, 0), c.lo);
    EXPECT_EQ(RandomGenerator::RangeFromDraw(c.lo, c.hi, 0xffffffffu), c.hi);
    // Shifted right by 8 this draw is 16777214, one step below the top, where rounding could carry
    // the result past the end.
    const float nearTop = RandomGenerator::RangeFromDraw(c.lo, c.hi, 0xfffffeffu);
    // The ends are sorted first because the pair 3.3 and -0.45 runs downwards.
    EXPECT_GE(nearTop, std::min(c.lo, c.hi));
    EXPECT_LE(nearTop, std::max(c.lo, c.hi));
  }

  RandomGenerator random(7);
  for (int i = 0; i < 10000; ++i) {
    const float value = random.Range(-0.25f, 0.75f);
    ASSERT_GE(value, -0.25f);
    ASSERT_LE(value, 0.75f);
    const float unit = random.Value();
    ASSERT_GE(unit, 0.0f);
    ASSERT_LE(unit, 1.0f);
  }
}

TEST(RandomGenerator, IntegerRangesExcludeTheUpperEnd) {
  RandomGenerator random(11);
  std::set<int> seen;
  for (int i = 0; i < 1000; ++i) {
    const int value = random.Range(-3, 3);
    ASSERT_GE(value, -3);
    ASSERT_LT(value, 3);
    seen.insert(value);
  }
  // Equality with the full set also proves that each of the six values turns up, the lower end
  // included.
  EXPECT_EQ(seen, (std::set<int>{-3, -2, -1, 0, 1, 2}));

  // The width of this range, 2^32 - 1, does not fit in an int, so a signed hi - lo would overflow.
  for (int i = 0; i < 1000; ++i) {
    const int value =
        random.Range(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    ASSERT_LT(value, std::numeric_limits<int>::max());
  }
}

TEST(RandomGenerator, EmptyIntegerRangeGivesLoWithoutDrawing) {
  RandomGenerator random(3);
  RandomGenerator untouched(3);
  EXPECT_EQ(random.Range(5, 5), 5);
  EXPECT_EQ(random.Range(5, 2), 5);
  // Had either empty range used up a draw, this value would come from a later draw than the
  // untouched generator's.
  EXPECT_EQ(random.Value(), untouched.Value());
}

}  // namespace
}  // namespace fo
