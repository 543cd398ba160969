// Lerp clamping and exact ends, and MoveTowards never overshooting, for scalars, vectors and
// angles.
#include <gtest/gtest.h>

#include "platform/math/Interpolation.h"

namespace fo {
namespace {

// Runs the interpolation functions over small tables of inputs and compares the results with
// values worked out by hand. Results that involve rounding are checked within this tolerance,
// through ExpectNear for three-component vectors, while ends and landings are compared with
// EXPECT_EQ because callers can then test for arrival by equality. The tests share no state, so
// their order does not matter.
constexpr float kTolerance = 1e-5f;

void ExpectNear(const Vec3& actual, const Vec3& expected) {
  EXPECT_NEAR(actual.x, expected.x, kTolerance);
  EXPECT_NEAR(actual.y, expected.y, kTolerance);
  EXPECT_NEAR(actual.z, expected.z, kTolerance);
}

TEST(Interpolation, LerpClampsItsParameterAndLerpUnclampedDoesNot) {
  struct Case {
    float a, b, t, clamped, unclamped;
  };
  // For 4 to -4 at 1.5 the unclamped result is 4 + (-8) * 1.5 = -8, while the clamped one stops at
  // -4.
  for (const Case& c : {Case{0, 10, 0.5f, 5, 5}, Case{0, 10, -1, 0, -10}, Case{0, 10, 2, 10, 20},
                        Case{4, -4, 0.25f, 2, 2}, Case{4, -4, 1.5f, -4, -8}}) {
    EXPECT_NEAR(Lerp(c.a, c.b, c.t), c.clamped, kTolerance) << c.a << " " << c.b << " " << c.t;
    EXPECT_NEAR(LerpUnclamped(c.a, c.b, c.t), c.unclamped, kTolerance);
  }

  const Vec3 a{1, 2, 3};
  const Vec3 b{-3, 6, 3};
  ExpectNear(Lerp(a, b, 0.5f), {-1, 4, 3});
  ExpectNear(Lerp(a, b, 3.0f), b);
  ExpectNear(Lerp(a, b, -3.0f), a);
  ExpectNear(LerpUnclamped(a, b, 2.0f), {-7, 10, 3});
  const Vec2 lerped2 = Lerp(Vec2{0, 0}, Vec2{2, -4}, 7.0f);
  EXPECT_EQ(lerped2, (Vec2{2, -4}));
  // Half a step backwards from the origin: -0.5 * (2, -4) = (-1, 2).
  const Vec2 extrapolated2 = LerpUnclamped(Vec2{0, 0}, Vec2{2, -4}, -0.5f);
  EXPECT_NEAR(extrapolated2.x, -1.0f, kTolerance);
  EXPECT_NEAR(extrapolated2.y, 2.0f, kTolerance);
}

TEST(Interpolation, LerpHitsItsEndsExactly) {
  // a + (b - a) * 1 misses b by rounding for these pairs.
  EXPECT_EQ(Lerp(-1.7f, 0.9f, 1.0f), 0.9f);
  EXPECT_EQ(Lerp(3.3f, -0.45f, 1.0f), -0.45f);
  EXPECT_EQ(Lerp(3.3f, -0.45f, 0.0f), 3.3f);
  // The parameter 5 is clamped to 1 and must then give the end exactly in all three components,
  // not just nearly.
  EXPECT_EQ(Lerp(Vec3{-1.7f, 3.3f, 0.1f}, Vec3{0.9f, 0.7f, -0.45f}, 5.0f),
            (Vec3{0.9f, 0.7f, -0.45f}));
}

TEST(Interpolation, MoveTowardsStepsAtMostMaxStepAndNeverOvershoots) {
  struct Case {
    float current, target, step, expected;
  };
  // From 9.5 only 0.5 is left, so a step of 1 gives exactly 10 and not 10.5.
  for (const Case& c : {Case{0, 10, 3, 3}, Case{0, 10, 15, 10}, Case{10, 0, 3, 7},
                        Case{9.5f, 10, 1, 10}, Case{5, 5, 1, 5}, Case{-2, -3, 0.25f, -2.25f}}) {
    EXPECT_EQ(MoveTowards(c.current, c.target, c.step), c.expected)
        << c.current << " -> " << c.target << " by " << c.step;
  }

  // Vectors step by straight-line distance: 2 of the 5 units towards (3, 4, 0).
  ExpectNear(MoveTowards(Vec3{0, 0, 0}, Vec3{3, 4, 0}, 2.0f), {1.2f, 1.6f, 0});
  EXPECT_EQ(MoveTowards(Vec3{0, 0, 0}, Vec3{3, 4, 0}, 5.0f), (Vec3{3, 4, 0}));
  // Both the distance and the step are zero here; dividing by that distance to get a direction
  // would give NaN.
  EXPECT_EQ(MoveTowards(Vec3{1, 1, 1}, Vec3{1, 1, 1}, 0.0f), (Vec3{1, 1, 1}));
  const Vec2 stepped = MoveTowards(Vec2{1, 1}, Vec2{1, -9}, 4.0f);
  EXPECT_NEAR(stepped.x, 1.0f, kTolerance);
  EXPECT_NEAR(stepped.y, -3.0f, kTolerance);
  EXPECT_EQ(MoveTowards(Vec2{1, 1}, Vec2{1, -9}, 10.5f), (Vec2{1, -9}));
}

TEST(Interpolation, AnglesTurnTheShorterWayRound) {
  struct DeltaCase {
    float current, target, expected;
  };
  // An exact half turn comes out as +180 whichever way it is written: 0 to -180 and 0 to 540 both
  // give 180. Whole turns drop out, so -720 to 90 is 90.
  for (const DeltaCase& c :
       {DeltaCase{350, 10, 20}, DeltaCase{10, 350, -20}, DeltaCase{0, 180, 180},
        DeltaCase{0, -180, 180}, DeltaCase{0, 540, 180}, DeltaCase{-720, 90, 90},
        DeltaCase{45, 45, 0}}) {
    EXPECT_NEAR(DeltaAngle(c.current, c.target), c.expected, kTolerance)
        << c.current << " -> " << c.target;
  }

  struct MoveCase {
    float current, target, step, expected;
  };
  // The result is not wrapped: 0 towards 270 by 45 gives -45, not 315. When the step covers the
  // rest of the turn the target itself comes back, so 350 towards 10 by 30 gives 10 and not 370.
  for (const MoveCase& c :
       {MoveCase{350, 10, 5, 355}, MoveCase{350, 10, 30, 10}, MoveCase{10, 350, 5, 5},
        MoveCase{0, 270, 45, -45}, MoveCase{0, 90, 45, 45}}) {
    EXPECT_NEAR(MoveTowardsAngle(c.current, c.target, c.step), c.expected, kTolerance)
        << c.current << " -> " << c.target << " by " << c.step;
  }
}

}  // namespace
}  // namespace fo
