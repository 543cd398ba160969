// The model clip player: keys between which a node moves on game time, one clip at a time.
#include <gtest/gtest.h>

#include "platform/animation/ModelAnimation.h"
#include "platform/core/CoreTestSupport.h"
#include "platform/math/Math.h"

namespace fo {
namespace {

// Plays clips on a knife whose target is its child, the blade, so that moving the wrong node would
// show. Frames last 0.1 s, which makes "Slash" four frames long and "Draw" two. Each key holds a
// time, a position and a rotation as angles in degrees.
struct ModelAnimationTest : ::testing::Test {
  Engine engine{EngineSettings{.frameDuration = 0.1, .seed = 1}};
  ModelAnimation* clips = nullptr;
  GameObject* blade = nullptr;

  ModelAnimationTest() {
    testing::LoadTestScene(engine, [this](Scene& scene) {
      GameObject& knife = scene.CreateObject("Knife");
      blade = &knife.AddChild("Blade");
      clips = &knife.AddComponent<ModelAnimation>();
      clips->target = blade;
      clips->AddClip({"Slash",
                      0.4f,
                      {{0.0f, Vec3(0.0f), Vec3(0.0f)},
                       {0.2f, Vec3(0.0f, 0.0f, 0.4f), Vec3(0.0f, 90.0f, 0.0f)},
                       {0.4f, Vec3(0.0f), Vec3(0.0f)}}});
      clips->AddClip(
          {"Draw",
           0.2f,
           {{0.0f, Vec3(0.0f, -0.5f, 0.0f), Vec3(0.0f)}, {0.2f, Vec3(0.0f), Vec3(0.0f)}}});
    });
    engine.RunFrame();
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i)
      engine.RunFrame();
  }
  Vec3 bladeAt() const { return blade->transform().localPosition(); }
};

TEST_F(ModelAnimationTest, AClipMovesItsTargetBetweenKeysAndEndsOnTheLastKey) {
  ASSERT_TRUE(clips->Play("Slash"));
  EXPECT_TRUE(clips->isPlaying());
  Frames(1);
  // One frame is half-way to the key at 0.2 s, so both the position (0.4) and the turn (90
  // degrees) are at half.
  EXPECT_NEAR(bladeAt().z, 0.2f, 1e-4f);
  // Rotations are compared by the angle between them, which allows for small rounding.
  EXPECT_NEAR(Angle(blade->transform().localRotation(), Euler(0.0f, 45.0f, 0.0f)), 0.0f, 0.1f);
  Frames(1);
  EXPECT_NEAR(bladeAt().z, 0.4f, 1e-4f);
  Frames(2);
  EXPECT_FALSE(clips->isPlaying());
  // An exact match, because the clip must end on its last key and not merely near it.
  EXPECT_EQ(bladeAt(), Vec3(0.0f));
  EXPECT_EQ(clips->gameObject().transform().localPosition(), Vec3(0.0f)) << "its own node stays";
}

TEST_F(ModelAnimationTest, PlayingReplacesTheClipAndAnUnknownNameChangesNothing) {
  clips->clip = "Slash";
  // Play without a name takes the clip named in the `clip` field.
  ASSERT_TRUE(clips->Play());
  Frames(1);
  // A failed Play leaves "Slash" running instead of stopping it.
  EXPECT_FALSE(clips->Play("Stab"));
  EXPECT_TRUE(clips->IsPlaying("Slash"));
  ASSERT_TRUE(clips->Play("Draw"));
  // The first key is applied by Play itself, before a frame runs, so the blade does not show its
  // old pose under the new clip.
  EXPECT_EQ(bladeAt(), Vec3(0.0f, -0.5f, 0.0f));
  EXPECT_FALSE(clips->IsPlaying("Slash"));
  Frames(2);
  EXPECT_FALSE(clips->isPlaying());
  EXPECT_EQ(bladeAt(), Vec3(0.0f));
}

TEST_F(ModelAnimationTest, AFrozenGameHoldsTheClip) {
  clips->Play("Slash");
  engine.setTimeScale(0.0f);
  Frames(10);
  EXPECT_TRUE(clips->isPlaying());
  // The clip still counts as playing, but its time has not left 0.
  EXPECT_EQ(clips->time(), 0.0f);
}

}  // namespace
}  // namespace fo
