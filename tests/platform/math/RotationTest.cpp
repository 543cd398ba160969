// The axis and Euler conventions every other folder builds on, the Euler round trip, and
// quaternion interpolation along the shorter arc.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/math/Interpolation.h"
#include "platform/math/Rotation.h"

namespace fo {
namespace {

constexpr float kTolerance = 1e-5f;

::testing::AssertionResult Near(const Vec3& actual, const Vec3& expected, float tolerance) {
  if (glm::length(actual - expected) <= tolerance) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not (" << expected.x
         << ", " << expected.y << ", " << expected.z << ")";
}

// The same rotation: q and -q count as equal.
::testing::AssertionResult SameRotation(const Quat& actual, const Quat& expected,
                                        float degrees = 1e-3f) {
  const float angle = Angle(actual, expected);
  if (angle <= degrees) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "rotations differ by " << angle << " degrees";
}

TEST(Rotation, EulerFollowsTheAxisConvention) {
  struct Case {
    Vec3 angles;
    Vec3 direction;
    Vec3 expected;
  };
  const Case cases[] = {
      // A positive yaw turns forward towards right.
      {{0, 90, 0}, kForward, kRight},
      {{0, -90, 0}, kForward, -kRight},
      {{0, 90, 0}, kRight, -kForward},
      // A positive pitch tips forward down.
      {{90, 0, 0}, kForward, -kUp},
      {{30, 0, 0}, kForward, {0, -0.5f, std::sqrt(3.0f) / 2}},
      // A positive roll turns right towards up.
      {{0, 0, 90}, kRight, kUp},
      // Roll comes first, then pitch, then yaw.
      {{0, 90, 90}, kUp, kForward},
      {{90, 90, 0}, kRight, -kForward},
      {{90, 90, 0}, kForward, -kUp},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(Near(Euler(c.angles) * c.direction, c.expected, kTolerance))
        << "Euler(" << c.angles.x << ", " << c.angles.y << ", " << c.angles.z << ")";
  }
  EXPECT_TRUE(SameRotation(Euler(0, 0, 0), IdentityRotation()));
}

TEST(Rotation, EulerAnglesInvertsEulerWithinZeroTo360) {
  // Pitches within (-90, 90), so the angles read back are the ones given, wrapped.
  const Vec3 angles[] = {{0, 0, 0},    {10, 20, 30},   {-10, 200, 100},
                         {80, 359, 1}, {45, 270, -45}, {-89, 120, 170},
                         {0, 180, 0},  {5, -5, 355},   {89.9f, 10, 20}};
  for (const Vec3& a : angles) {
    const Vec3 back = EulerAngles(Euler(a));
    for (int axis = 0; axis < 3; ++axis) {
      EXPECT_GE(back[axis], 0.0f);
      EXPECT_LT(back[axis], 360.0f);
      EXPECT_NEAR(DeltaAngle(back[axis], a[axis]), 0.0f, 2e-3f)
          << "axis " << axis << " of (" << a.x << ", " << a.y << ", " << a.z << ")";
    }
  }
}

TEST(Rotation, EulerOfEulerAnglesIsTheSameRotation) {
  // Any rotation, including pitches past 90 degrees and the poles where yaw and roll merge.
  const Quat rotations[] = {
      Euler(120, 30, 40),
      Euler(90, 30, 40),
      Euler(-90, 200, 10),
      Euler(270, 0, 0),
      Euler(180, 0, 0),
      AngleAxis(73, {1, 2, 3}),
      AngleAxis(-150, {-0.3f, 0.1f, 0.9f}),
      -Euler(10, 20, 30),
  };
  for (const Quat& q : rotations) {
    const Vec3 angles = EulerAngles(q);
    for (int axis = 0; axis < 3; ++axis) {
      EXPECT_GE(angles[axis], 0.0f);
      EXPECT_LT(angles[axis], 360.0f);
    }
    EXPECT_TRUE(SameRotation(Euler(angles), q, 0.01f));
  }
}

TEST(Rotation, AngleAxisAcceptsAnyAxisLength) {
  EXPECT_TRUE(Near(AngleAxis(90, {0, 2, 0}) * kForward, kRight, kTolerance));
  EXPECT_TRUE(SameRotation(AngleAxis(90, {0, 0, 0}), IdentityRotation()));
  EXPECT_TRUE(SameRotation(AngleAxis(40, kUp), Euler(0, 40, 0)));
}

TEST(Rotation, LookRotationTurnsForwardOntoTheDirectionKeepingUpUp) {
  const Vec3 directions[] = {kForward, kRight, -kForward, {1, 1, 0}, {-2, -1, 3}, {0, -5, 0.1f}};
  for (const Vec3& direction : directions) {
    const Quat q = LookRotation(direction);
    EXPECT_NEAR(glm::length(q), 1.0f, kTolerance);
    EXPECT_TRUE(Near(Forward(q), glm::normalize(direction), kTolerance));
    // Up as near to +y as the direction allows: right stays horizontal and up leans upwards.
    EXPECT_NEAR(Right(q).y, 0.0f, kTolerance);
    EXPECT_GT(Up(q).y, 0.0f);
  }
  EXPECT_TRUE(SameRotation(LookRotation(kRight), Euler(0, 90, 0)));
  EXPECT_TRUE(SameRotation(LookRotation(-kForward), Euler(0, 180, 0)));
  EXPECT_TRUE(SameRotation(LookRotation({0, 0, 0}), IdentityRotation()));

  // A given up, and an up parallel to forward, where any roll is as good as another.
  EXPECT_TRUE(Near(Up(LookRotation(kForward, kRight)), kRight, kTolerance));
  EXPECT_TRUE(Near(Forward(LookRotation(kUp)), kUp, kTolerance));
  EXPECT_TRUE(Near(Forward(LookRotation({0, -3, 0})), -kUp, kTolerance));
}

TEST(Rotation, AnglesBetweenRotationsAndDirections) {
  EXPECT_NEAR(Angle(Euler(0, 30, 0), Euler(0, 100, 0)), 70.0f, 1e-3f);
  EXPECT_NEAR(Angle(IdentityRotation(), Euler(0, 0, 180)), 180.0f, 1e-3f);
  EXPECT_NEAR(Angle(Euler(10, 20, 30), -Euler(10, 20, 30)), 0.0f, 1e-3f);
  EXPECT_NEAR(Angle(Euler(0, 350, 0), Euler(0, 10, 0)), 20.0f, 1e-3f);

  struct Case {
    Vec3 a, b;
    float expected;
  };
  for (const Case& c :
       {Case{kRight, kUp, 90}, Case{kRight, -kRight, 180}, Case{kRight, kRight * 3.0f, 0},
        Case{{1, 1, 0}, kRight, 45}, Case{{0, 0, 0}, kUp, 0}}) {
    EXPECT_NEAR(AngleBetween(c.a, c.b), c.expected, 1e-3f);
  }
}

using QuatBlend = Quat (*)(const Quat&, const Quat&, float);

class QuatInterpolation : public ::testing::TestWithParam<QuatBlend> {};

TEST_P(QuatInterpolation, ClampsNormalisesAndTakesTheShorterArc) {
  const QuatBlend blend = GetParam();
  const Quat from = Euler(0, 0, 0);
  const Quat to = Euler(0, 90, 0);

  EXPECT_TRUE(SameRotation(blend(from, to, -1.0f), from));
  EXPECT_TRUE(SameRotation(blend(from, to, 0.0f), from));
  EXPECT_TRUE(SameRotation(blend(from, to, 1.0f), to));
  EXPECT_TRUE(SameRotation(blend(from, to, 2.0f), to));
  EXPECT_TRUE(SameRotation(blend(from, to, 0.5f), Euler(0, 45, 0)));
  // The sign of a quaternion does not choose the long way round.
  EXPECT_TRUE(SameRotation(blend(from, -to, 0.5f), Euler(0, 45, 0)));
  // From 10 to 350 degrees of yaw the shorter arc passes 0, not 180.
  EXPECT_TRUE(SameRotation(blend(Euler(0, 10, 0), Euler(0, 350, 0), 0.5f), IdentityRotation()));

  for (float t : {0.1f, 0.37f, 0.5f, 0.9f}) {
    EXPECT_NEAR(glm::length(blend(Euler(10, 20, 30), Euler(-60, 170, 5), t)), 1.0f, kTolerance);
  }
  // Nearly equal rotations, where the arc's sine is too small to divide by.
  EXPECT_TRUE(SameRotation(blend(Euler(0, 20, 0), Euler(0, 20.0001f, 0), 0.5f), Euler(0, 20, 0)));
}

INSTANTIATE_TEST_SUITE_P(Rotation, QuatInterpolation,
                         ::testing::Values(QuatBlend{&Slerp}, QuatBlend{&QuatLerp}));

TEST(Rotation, SlerpKeepsAnEvenAngularPace) {
  // A quarter of the way along a 160 degree turn is 40 degrees; a plain component blend would
  // lag noticeably here.
  const Quat q = Slerp(Euler(0, 0, 0), Euler(0, 160, 0), 0.25f);
  EXPECT_NEAR(Angle(IdentityRotation(), q), 40.0f, 1e-3f);
}

}  // namespace
}  // namespace fo
