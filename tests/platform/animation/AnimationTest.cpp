// The interface clip player: named clips that move a widget's anchored position on game time.
#include <gtest/gtest.h>

#include "platform/animation/Animation.h"
#include "platform/core/CoreTestSupport.h"
#include "platform/ui/Ui.h"

namespace fo {
namespace {

// Builds a page with a widget and a clip player on the same object, then reads the widget's x to
// follow the clips. Both clips last 30 default frames: "In" runs from 1000 to 0 at an even pace,
// "Out" from 0 to -1000 with easing. The pointers refer to components of the loaded scene, which
// the engine holds.
struct AnimationTest : ::testing::Test {
  Engine engine;
  Animation* clips = nullptr;
  UiRect* rect = nullptr;

  AnimationTest() {
    testing::LoadTestScene(engine, [this](Scene& scene) {
      GameObject& page = scene.CreateObject("Page");
      rect = &page.AddComponent<UiRect>();
      rect->anchoredPosition = Vec2(1000.0f, 0.0f);
      clips = &page.AddComponent<Animation>();
      clips->AddClip({"In", 0.5f, Vec2(1000.0f, 0.0f), Vec2(0.0f, 0.0f), ClipEasing::kLinear});
      clips->AddClip({"Out", 0.5f, Vec2(0.0f, 0.0f), Vec2(-1000.0f, 0.0f), ClipEasing::kEaseOut});
    });
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i)
      engine.RunFrame();
  }
  float x() const { return rect->anchoredPosition.x; }
};

TEST_F(AnimationTest, AClipMovesTheWidgetOverItsDurationAndEndsExactlyAtItsEnd) {
  Frames(1);
  ASSERT_TRUE(clips->Play("In"));
  EXPECT_EQ(x(), 1000.0f);
  Frames(15);  // a quarter second of a half-second linear clip
  // One frame moves the widget by about 33 units, so a tolerance of 1 would catch a clip that is a
  // single frame early or late.
  EXPECT_NEAR(x(), 500.0f, 1.0f);
  EXPECT_TRUE(clips->IsPlaying("In"));
  Frames(15);
  // Compared exactly: the last step must land on the end position itself, not on a sum of rounded
  // steps.
  EXPECT_EQ(x(), 0.0f);
  EXPECT_FALSE(clips->isPlaying());
}

TEST_F(AnimationTest, StandsStillWhileTheGameIsFrozen) {
  Frames(1);
  clips->Play("In");
  // Six frames are 0.1 s, which leaves the widget near 800, well between the ends, so that a drift
  // during the freeze would show.
  Frames(6);
  const float held = x();
  engine.setTimeScale(0.0f);
  Frames(60);
  EXPECT_EQ(x(), held);
  engine.setTimeScale(1.0f);
  Frames(60);
  EXPECT_EQ(x(), 0.0f);
}

TEST_F(AnimationTest, PlayingAnotherClipReplacesTheOneThatPlays) {
  Frames(1);
  clips->Play("In");
  Frames(5);
  clips->Play("Out");
  // "In" had reached about 833. Play puts the widget at the new clip's start at once, with no
  // frame in between and no blend from the old place.
  EXPECT_EQ(x(), 0.0f) << "a clip starts from its own beginning";
  EXPECT_TRUE(clips->IsPlaying("Out"));
  Frames(30);
  EXPECT_EQ(x(), -1000.0f);
}

TEST_F(AnimationTest, UnknownClipsChangeNothingAndSamplingPlacesWithoutPlaying) {
  Frames(1);
  EXPECT_FALSE(clips->Play("Sideways"));
  EXPECT_EQ(x(), 1000.0f);
  // Sample writes the position directly, without a frame, and leaves the player stopped.
  EXPECT_TRUE(clips->Sample("Out", 1.0f));
  EXPECT_EQ(x(), -1000.0f);
  EXPECT_FALSE(clips->isPlaying());
}

}  // namespace
}  // namespace fo
