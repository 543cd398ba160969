// On-screen controls: a virtual button's press and release reach its handlers and its named
// input once each; a touch pad turns the pointer's travel into its two axes, frame by frame.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/app/HeadlessRuntime.h"
#include "platform/controls/Controls.h"
#include "platform/core/Core.h"
#include "platform/input/Input.h"
#include "platform/ui/Ui.h"

namespace fo {
namespace {

struct Controls : ::testing::Test {
  HeadlessRuntime runtime{RuntimeOptions{.prefsPath = ":memory:"}};
  VirtualButton* button = nullptr;
  TouchPad* pad = nullptr;
  TouchStick* stick = nullptr;
  std::vector<std::string> calls;

  Controls() {
    runtime.engine().AddScene("hud", [this](Scene& scene) {
      GameObject& canvas = scene.CreateObject("Canvas");
      canvas.AddComponent<Canvas>();
      // Under the others, as in the mission's display: it covers the canvas.
      stick = &canvas.AddChild("MoveStick").AddComponent<TouchStick>();
      button = &canvas.AddChild("Crouch").AddComponent<VirtualButton>();
      button->buttonName = "Crouch";
      button->onPress = [this] { calls.push_back("press"); };
      button->onRelease = [this] { calls.push_back("release"); };
      pad = &canvas.AddChild("LookPad").AddComponent<TouchPad>();
    });
    runtime.engine().LoadScene(0);
  }
  Input& input() { return runtime.input(); }
  void Frame() { runtime.engine().RunFrame(); }
};

TEST_F(Controls, AButtonCallsEachHandlerOncePerPressAndRelease) {
  button->OnPointerDown();
  button->OnPointerDown();  // a second finger on a held button
  Frame();
  EXPECT_TRUE(input().GetButton("Crouch"));
  EXPECT_TRUE(button->held);
  button->OnPointerUp();
  button->OnPointerUp();
  Frame();
  EXPECT_FALSE(input().GetButton("Crouch"));
  EXPECT_THAT(calls, ::testing::ElementsAre("press", "release"));
}

TEST_F(Controls, AReleaseWithoutAPressIsIgnored) {
  button->OnPointerUp();
  EXPECT_TRUE(calls.empty()) << "a press the scene never saw (it came before a scene load)";
}

TEST_F(Controls, APadReadsThePointersTravelPerFrame) {
  pad->OnPointerDown();
  pad->OnPointerDrag({12.0f, -5.0f});
  pad->OnPointerDrag({3.0f, -1.0f});
  Frame();  // the pad hands the travel to the axes in its update
  Frame();  // the input latches it at the start of the next frame
  EXPECT_FLOAT_EQ(input().GetAxis("TPadHor"), 15.0f);
  EXPECT_FLOAT_EQ(input().GetAxis("TPadVer"), 6.0f) << "dragging up looks up";
  Frame();
  EXPECT_FLOAT_EQ(input().GetAxis("TPadHor"), 0.0f) << "no travel in the last frame";
  pad->OnPointerUp();
  pad->OnPointerDrag({50.0f, 0.0f});  // a pointer that is not on the pad
  Frame();
  Frame();
  EXPECT_FLOAT_EQ(input().GetAxis("TPadHor"), 0.0f);
}

TEST_F(Controls, AHiddenPadLetsGoOfItsAxes) {
  pad->OnPointerDown();
  pad->OnPointerDrag({40.0f, 0.0f});
  Frame();
  pad->gameObject().SetActive(false);
  Frame();
  EXPECT_FLOAT_EQ(input().GetAxis("TPadHor"), 0.0f);
  EXPECT_FALSE(pad->held);
}

TEST(TouchStick, PushesByTheOffsetBeyondItsStillCentreUpToTheEdge) {
  struct Case {
    Vec2 offset;  // window pixels, y down
    Vec2 push;
  };
  for (const Case& c : {
           Case{{0.0f, 0.0f}, {0.0f, 0.0f}},
           Case{{19.0f, 0.0f}, {0.0f, 0.0f}},     // within the still fifth
           Case{{0.0f, -60.0f}, {0.0f, 0.5f}},    // up is forward
           Case{{100.0f, 0.0f}, {1.0f, 0.0f}},    // the edge
           Case{{-300.0f, 0.0f}, {-1.0f, 0.0f}},  // past it: no more than 1
           Case{{60.0f, 80.0f}, {0.6f, -0.8f}},   // at the edge on a slant, inside the circle
       }) {
    const Vec2 push = TouchStick::Push(c.offset, 100.0f);
    EXPECT_NEAR(push.x, c.push.x, 1e-5f) << c.offset.x << " " << c.offset.y;
    EXPECT_NEAR(push.y, c.push.y, 1e-5f) << c.offset.x << " " << c.offset.y;
  }
}

TEST_F(Controls, AStickHoldsItsPushUntilTheFingerLifts) {
  stick->OnPointerDown();
  stick->OnPointerDrag({0.0f, -70.0f});
  stick->OnPointerDrag({0.0f, -30.0f});
  Frame();
  Frame();
  EXPECT_FLOAT_EQ(input().GetAxis("TStickVer"), 1.0f);
  Frame();
  EXPECT_FLOAT_EQ(input().GetAxis("TStickVer"), 1.0f) << "a resting finger keeps walking";
  stick->OnPointerUp();
  Frame();
  EXPECT_FLOAT_EQ(input().GetAxis("TStickVer"), 0.0f);
  stick->OnPointerDown();
  stick->OnPointerDrag({100.0f, 0.0f});
  Frame();
  stick->gameObject().SetActive(false);
  Frame();
  EXPECT_FLOAT_EQ(input().GetAxis("TStickHor"), 0.0f) << "a hidden stick lets go";
}

TEST_F(Controls, TheHitTestFindsTheControlsAsTouchControls) {
  button->gameObject().AddComponent<UiRect>().AnchorAt({0.0f, 0.0f}, {100.0f, 100.0f},
                                                       {50.0f, 50.0f});
  pad->gameObject().AddComponent<UiRect>().AnchorAt({1.0f, 0.0f}, {-200.0f, 100.0f},
                                                    {300.0f, 300.0f});
  const Scene& scene = *runtime.engine().scene();
  EXPECT_EQ(FindPointerTarget(scene, {1920.0f, 1080.0f}, {100.0f, 100.0f}).pointer,
            static_cast<PointerHandler*>(button));
  EXPECT_EQ(FindPointerTarget(scene, {1920.0f, 1080.0f}, {1700.0f, 120.0f}).pointer,
            static_cast<PointerHandler*>(pad));
}

}  // namespace
}  // namespace fo
