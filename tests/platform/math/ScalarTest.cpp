// Clamping, wrapping, the dividend-signed remainder and banker's rounding, which labels and
// timers depend on.
#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <limits>

#include "platform/math/Scalar.h"

namespace fo {
namespace {

// The values below, inside and above the bounds are each tried for float and int, and a value past
// a bound gives that bound exactly, so plain equality is enough.
TEST(Scalar, ClampKeepsValuesInsideTheBounds) {
  EXPECT_EQ(Clamp(-2.5f, -1.0f, 1.0f), -1.0f);
  EXPECT_EQ(Clamp(0.25f, -1.0f, 1.0f), 0.25f);
  EXPECT_EQ(Clamp(7.0f, -1.0f, 1.0f), 1.0f);
  EXPECT_EQ(Clamp(-5, 0, 30), 0);
  EXPECT_EQ(Clamp(12, 0, 30), 12);
  EXPECT_EQ(Clamp(31, 0, 30), 30);
  EXPECT_EQ(Clamp01(-0.1f), 0.0f);
  EXPECT_EQ(Clamp01(0.6f), 0.6f);
  EXPECT_EQ(Clamp01(1.1f), 1.0f);
}

// Each case checks one pair both ways. 2147483000 + 1500 is 2147484500, which is 853 past the
// largest int, so the sum stops at kMax while the difference, 2147481500, fits. 0 - kMin would be
// 2147483648, one too many, because kMin has no positive counterpart.
TEST(Scalar, SaturatingSumsStopAtTheEndsOfTheIntRange) {
  constexpr int kMax = std::numeric_limits<int>::max();
  constexpr int kMin = std::numeric_limits<int>::min();
  struct Case {
    int a;
    int b;
    int sum;
    int difference;
  };
  for (const Case& c :
       {Case{2, 3, 5, -1}, Case{kMax, 1, kMax, kMax - 1}, Case{2147483000, 1500, kMax, 2147481500},
        Case{kMax, kMax, kMax, 0}, Case{kMin, -1, kMin, kMin + 1}, Case{kMin, 1, kMin + 1, kMin},
        Case{kMax, -1, kMax - 1, kMax}, Case{0, kMin, kMin, kMax}, Case{-5, kMax, kMax - 5, kMin},
        Case{kMin, kMin, kMin, 0}}) {
    EXPECT_EQ(SaturatingAdd(c.a, c.b), c.sum) << c.a << " + " << c.b;
    EXPECT_EQ(SaturatingSubtract(c.a, c.b), c.difference) << c.a << " - " << c.b;
  }
  // The low 32 bits of 1 << 40 are zero, so a plain narrowing would give 0 here instead of the end
  // of the range.
  EXPECT_EQ(ClampToInt(1LL << 40), kMax);
  EXPECT_EQ(ClampToInt(-(1LL << 40)), kMin);
  EXPECT_EQ(ClampToInt(-7), -7);
}

// The quotient is cut towards zero: -7 / 3 gives -2, and -7 - (-2 * 3) leaves -1. The divisor's
// sign has no effect.
TEST(Scalar, RemainderTakesTheSignOfTheDividend) {
  struct Case {
    float a, b, expected;
  };
  for (const Case& c : {Case{7, 3, 1}, Case{-7, 3, -1}, Case{7, -3, 1}, Case{-7, -3, -1},
                        Case{5.5f, 2, 1.5f}, Case{-5.5f, 2, -1.5f}, Case{-6, 3, 0}}) {
    EXPECT_EQ(Remainder(c.a, c.b), c.expected) << c.a << " rem " << c.b;
  }
}

TEST(Scalar, RepeatWrapsIntoTheHalfOpenRange) {
  struct Case {
    float value, expected;
  };
  // -1e-8 + 360 rounds to 360 in float, which the half-open range excludes, so the expected answer
  // is 0.
  for (const Case& c : {Case{-90, 270}, Case{370, 10}, Case{720, 0}, Case{0, 0},
                        Case{359.5f, 359.5f}, Case{-1e-8f, 0}}) {
    EXPECT_EQ(Repeat(c.value, 360.0f), c.expected) << c.value;
  }
}

struct RoundCase {
  float value;
  int expected;
};

// Beside the plain halves stand their nearest float neighbours, which must not be taken for
// halves. 0.49999997 and 8388609 catch an implementation that adds 0.5 and floors: in float those
// sums round up to 1 and 8388610. The last two rows lie outside int and stop at its ends.
constexpr RoundCase kRoundCases[] = {
    {37.5f, 38},
    {36.5f, 36},
    {12.5f, 12},
    {-0.5f, 0},
    {-1.5f, -2},
    {-2.5f, -2},
    {0.5f, 0},
    {1.5f, 2},
    {2.4999998f, 2},
    {2.5000002f, 3},
    {0.49999997f, 0},
    {-0.49999997f, 0},
    {-2.5000002f, -3},
    {-3.4999998f, -3},
    {0.0f, 0},
    {8388609.0f, 8388609},
    {-7.0f, -7},
    {1e10f, std::numeric_limits<int>::max()},
    {-1e10f, std::numeric_limits<int>::min()},
};

TEST(Scalar, RoundHalfEvenSendsHalvesToTheEvenNeighbour) {
  for (const RoundCase& c : kRoundCases) {
    EXPECT_EQ(RoundHalfEven(c.value), c.expected) << c.value;
  }
  // NaN has no nearest integer, and casting it to int is undefined in C++, so it has a fixed
  // result of its own.
  EXPECT_EQ(RoundHalfEven(std::numeric_limits<float>::quiet_NaN()), 0);
}

TEST(Scalar, RoundHalfEvenIgnoresTheRoundingMode) {
  for (int mode : {FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO}) {
    // fesetround returns 0 on success; without this check the cases could pass without the mode
    // ever having changed.
    ASSERT_EQ(std::fesetround(mode), 0);
    for (const RoundCase& c : kRoundCases) {
      EXPECT_EQ(RoundHalfEven(c.value), c.expected) << c.value << " in mode " << mode;
    }
  }
  // The mode outlives the test, so it is put back to the default before other tests do float
  // arithmetic.
  std::fesetround(FE_TONEAREST);
}

}  // namespace
}  // namespace fo
