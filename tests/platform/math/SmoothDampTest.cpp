// SmoothDamp against values worked out from its defining steps: e = 1 / (1 + x + 0.48 x^2 +
// 0.235 x^3) with x = 2 / smoothTime * frameTime, the speed cap on the change, and the landing on
// a target that a step would pass.
#include <gtest/gtest.h>

#include <limits>

#include "platform/math/SmoothDamp.h"

namespace fo {
namespace {

constexpr float kUnlimited = std::numeric_limits<float>::infinity();

struct ScalarCase {
  const char* what;
  float current, target, velocity, smoothTime, maxSpeed, frameTime;
  float expected, expectedVelocity;
};

// With smoothTime 1 and frameTime 0.1: x = 0.2 and e = 1 / 1.22108 = 0.818947162.
const ScalarCase kScalarCases[] = {
    // change -10, temp -2: velocity 4e, result 10 - 12e.
    {"from rest", 0, 10, 0, 1, kUnlimited, 0.1f, 0.172634062f, 3.27578865f},
    // change capped at 2 * 1, so the limited target is 2: temp -0.4, velocity 0.8e, 2 - 2.4e.
    {"speed cap", 0, 10, 0, 1, 2, 0.1f, 0.0345268123f, 0.655157729f},
    // 10 + (-0.1 + 4.98) e passes 10.
    {"lands on a passed target", 9.9f, 10, 50, 1, kUnlimited, 0.1f, 10, 0},
    // smoothTime 0 is raised to 0.0001: x = 2000, e = 5.31371651e-10.
    {"smooth time floor", 0, 1, 0, 0, kUnlimited, 0.1f, 0.999998937f, 0.021254866f},
    {"negative smooth time", 0, 1, 0, -3, kUnlimited, 0.1f, 0.999998937f, 0.021254866f},
    {"zero frame time", 3, 5, 1.5f, 0.5f, kUnlimited, 0, 3, 1.5f},
    // Downwards at 60 frames a second: x = 1/9, e = 0.894967191.
    {"downwards", 10, 0, -3, 0.3f, kUnlimited, 1.0f / 60, 9.89933154f, -9.01596577f},
    // change 20 capped at 2.5: x = 0.08, e = 0.923197092.
    {"speed cap downwards", 10, -10, 0, 0.5f, 5, 0.02f, 9.99263215f, -0.738557674f},
};

TEST(SmoothDamp, ScalarStepsMatchTheWorkedValues) {
  for (const ScalarCase& c : kScalarCases) {
    float velocity = c.velocity;
    const float result =
        SmoothDamp(c.current, c.target, velocity, c.smoothTime, c.maxSpeed, c.frameTime);
    EXPECT_NEAR(result, c.expected, 1e-5f) << c.what;
    EXPECT_NEAR(velocity, c.expectedVelocity, 1e-5f) << c.what;

    if (c.maxSpeed == kUnlimited) {
      float uncapped = c.velocity;
      EXPECT_EQ(SmoothDamp(c.current, c.target, uncapped, c.smoothTime, c.frameTime), result)
          << c.what;
      EXPECT_EQ(uncapped, velocity) << c.what;
    }
  }
}

struct VectorCase {
  const char* what;
  Vec3 current, target, velocity;
  float smoothTime, maxSpeed, frameTime;
  Vec3 expected, expectedVelocity;
};

const VectorCase kVectorCases[] = {
    // The change (-3, -4, 0) is capped by length to 1: (-0.6, -0.8, 0).
    {"speed cap by length",
     {0, 0, 0},
     {3, 4, 0},
     {0, 0, 0},
     1,
     1,
     0.1f,
     {0.0103580437f, 0.0138107249f, 0},
     {0.196547319f, 0.262063092f, 0}},
    {"lands on a passed target",
     {0, 0, 9.9f},
     {0, 0, 10},
     {0, 0, 50},
     1,
     kUnlimited,
     0.1f,
     {0, 0, 10},
     {0, 0, 0}},
    // x alone passes its target, but the step as a whole does not (negative dot product), so
    // nothing is clamped.
    {"one component past",
     {0, 0, 0},
     {1, 1, 0},
     {20, -40, 0},
     1,
     kUnlimited,
     0.1f,
     {1.65515773f, -3.25852524f, 0},
     {13.4307334f, -25.8787303f, 0}},
    // x = 8 / 30, e = 0.768225.
    {"general",
     {1, 2, 3},
     {-2, 0, 5},
     {0.5f, 0, -1},
     0.25f,
     kUnlimited,
     1.0f / 30,
     {0.924074511f, 1.94087042f, 3.03359181f},
     {-4.62233613f, -3.26883439f, 2.70700348f}},
};

TEST(SmoothDamp, VectorStepsMatchTheWorkedValues) {
  for (const VectorCase& c : kVectorCases) {
    Vec3 velocity = c.velocity;
    const Vec3 result =
        SmoothDamp(c.current, c.target, velocity, c.smoothTime, c.maxSpeed, c.frameTime);
    for (int axis = 0; axis < 3; ++axis) {
      EXPECT_NEAR(result[axis], c.expected[axis], 1e-5f) << c.what << ", axis " << axis;
      EXPECT_NEAR(velocity[axis], c.expectedVelocity[axis], 1e-5f) << c.what << ", axis " << axis;
    }

    if (c.maxSpeed == kUnlimited) {
      Vec3 uncapped = c.velocity;
      EXPECT_EQ(SmoothDamp(c.current, c.target, uncapped, c.smoothTime, c.frameTime), result)
          << c.what;
      EXPECT_EQ(uncapped, velocity) << c.what;
    }
  }
}

TEST(SmoothDamp, SettlesOnTheTargetWithoutPassingIt) {
  float position = 0;
  float velocity = 0;
  Vec3 position3{0, 0, 0};
  Vec3 velocity3{0, 0, 0};
  for (int frame = 0; frame < 600; ++frame) {
    position = SmoothDamp(position, 5.0f, velocity, 0.3f, 1.0f / 60);
    position3 = SmoothDamp(position3, Vec3{0, 5, 0}, velocity3, 0.3f, 1.0f / 60);
    ASSERT_LE(position, 5.0f) << "frame " << frame;
    ASSERT_LE(position3.y, 5.0f) << "frame " << frame;
  }
  EXPECT_NEAR(position, 5.0f, 1e-4f);
  EXPECT_NEAR(position3.y, 5.0f, 1e-4f);
}

}  // namespace
}  // namespace fo
