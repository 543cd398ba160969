// Which control a pointer reaches: the topmost one, and only one that takes it.
#include <gtest/gtest.h>

#include "platform/core/CoreTestSupport.h"
#include "platform/ui/AllocationCounter.h"
#include "platform/ui/Ui.h"

namespace fo {
namespace {

using testing::LoadTestScene;

// The handlers are empty because these tests check whether the stick is found, not what it does
// with a press.
class Stick : public Component, public PointerHandler {
 public:
  FO_COMPONENT(Stick)
  void OnPointerDown() override {}
  void OnPointerUp() override {}
};

constexpr Vec2 kReference(1920.0f, 1080.0f);

// The position runs from the anchor to the widget's centre, in canvas units with y downwards.
GameObject& AddWidget(GameObject& parent, std::string name, Vec2 anchor, Vec2 position, Vec2 size) {
  GameObject& object = parent.AddChild(std::move(name));
  object.AddComponent<UiRect>().AnchorAt(anchor, position, size);
  return object;
}

// The image and the button sit on the same object, so the object goes on covering what lies below
// when the button component is disabled.
Button& AddButton(GameObject& parent, std::string name, Vec2 anchor, Vec2 position, Vec2 size) {
  GameObject& object = AddWidget(parent, std::move(name), anchor, position, size);
  object.AddComponent<Image>();
  return object.AddComponent<Button>();
}

// Two overlapping buttons in the middle of the screen: A spans x 860..1060, B (drawn later)
// x 960..1160, both y 490..590; a touch stick in the bottom-left corner; a pause button on the
// right edge.
class HitTest : public ::testing::Test {
 protected:
  HitTest() {
    LoadTestScene(engine_, [this](Scene& scene) {
      GameObject& hud = scene.CreateObject("HUD");
      hud_ = &hud.AddComponent<Canvas>();
      // The centre is at 960 - 40 = 920, so A covers x 820..1020 and shares 960..1020 with B. The
      // test point x = 1000 lies in that strip.
      a_ = &AddButton(hud, "A", Vec2(0.5f), Vec2(-40.0f, 0.0f), Vec2(200.0f, 100.0f));
      group_ = &hud.AddChild("Group");
      b_ = &AddButton(*group_, "B", Vec2(0.5f), Vec2(100.0f, 0.0f), Vec2(200.0f, 100.0f));
      label_ = &b_->gameObject().AddChild("Label").AddComponent<Text>();
      GameObject& stick =
          AddWidget(hud, "Stick", Vec2(0.0f, 1.0f), Vec2(150.0f, -150.0f), Vec2(200.0f));
      stick_ = &stick.AddComponent<Stick>();
      GameObject& pause =
          AddWidget(hud, "Pause", Vec2(1.0f, 0.5f), Vec2(-50.0f, 0.0f), Vec2(100.0f));
      // This widget has a button but no image, so a hit here shows that a button catches the
      // pointer by itself.
      pause_ = &pause.AddComponent<Button>();
    });
  }

  // Searches the scene as it stands at the call, so a test can change a widget and ask again at
  // once. The point is in window pixels, from the upper left.
  PointerTarget At(Vec2 point, Vec2 window = kReference) {
    return FindPointerTarget(*engine_.scene(), window, point);
  }

  Engine engine_;
  Canvas* hud_ = nullptr;
  Button* a_ = nullptr;
  GameObject* group_ = nullptr;
  Button* b_ = nullptr;
  Text* label_ = nullptr;
  Stick* stick_ = nullptr;
  Button* pause_ = nullptr;
};

TEST_F(HitTest, TheButtonDrawnLastWinsWhereTwoOverlap) {
  // x 900 lies in A alone, 1000 in both and 1100 in B alone.
  EXPECT_EQ(At(Vec2(900.0f, 540.0f)).button, a_);
  EXPECT_EQ(At(Vec2(1000.0f, 540.0f)).button, b_);
  EXPECT_EQ(At(Vec2(1100.0f, 540.0f)).button, b_);
  const PointerTarget nothing = At(Vec2(10.0f, 10.0f));
  EXPECT_EQ(nothing.object, nullptr);
  EXPECT_FALSE(nothing.hitsControl());
  EXPECT_EQ(At(Vec2(1000.0f, 489.0f)).button, nullptr) << "above both";
  // The top edge counts as inside and the right edge below as outside, so widgets that touch side
  // by side do not both claim the line between them.
  EXPECT_EQ(At(Vec2(1000.0f, 490.0f)).button, b_) << "the top edge belongs to the button";
  EXPECT_EQ(At(Vec2(1160.0f, 540.0f)).button, nullptr) << "the right edge does not";

  // The window is two thirds of the reference size, so the point is (1500, 810) in canvas units,
  // clear of the four controls. What is counted is a search that finds nothing.
  testing::AllocationScope allocations;
  for (int i = 0; i < 10; ++i)
    At(Vec2(1000.0f, 540.0f), Vec2(1280.0f, 720.0f));
  EXPECT_EQ(allocations.count(), 0u) << "a pointer moving every frame costs no allocation";
}

TEST_F(HitTest, ADisabledButtonTakesNoClickNorPassesItOn) {
  // A lies beneath B at this point and could be clicked, so a click falling through the disabled
  // button would show up as a_.
  b_->setInteractable(false);
  const PointerTarget target = At(Vec2(1000.0f, 540.0f));
  EXPECT_EQ(target.object, &b_->gameObject()) << "it still covers what lies below";
  EXPECT_EQ(target.button, nullptr);
  EXPECT_EQ(At(Vec2(900.0f, 540.0f)).button, a_);
  b_->setEnabled(false);
  EXPECT_EQ(At(Vec2(1000.0f, 540.0f)).object, &b_->gameObject()) << "its image still covers";
  EXPECT_EQ(At(Vec2(1000.0f, 540.0f)).button, nullptr);
}

TEST_F(HitTest, HiddenWidgetsAndHiddenParentsTakeNothing) {
  b_->gameObject().SetActive(false);
  EXPECT_EQ(At(Vec2(1000.0f, 540.0f)).button, a_);
  b_->gameObject().SetActive(true);
  group_->SetActive(false);
  EXPECT_EQ(At(Vec2(1000.0f, 540.0f)).button, a_);
  // Only B covers x 1100, so nothing is left once its group is hidden; at 1000 A takes over.
  EXPECT_EQ(At(Vec2(1100.0f, 540.0f)).object, nullptr);
  hud_->gameObject().SetActive(false);
  EXPECT_EQ(At(Vec2(900.0f, 540.0f)).object, nullptr);
}

TEST_F(HitTest, WhatLiesOnAButtonClicksIt) {
  // With the flag set the text is the object that is hit, and the button is found on its parent.
  // The other tests leave it unset, and there the hit object is the button's own.
  label_->raycastTarget = true;
  const PointerTarget target = At(Vec2(1000.0f, 540.0f));
  EXPECT_EQ(target.object, &label_->gameObject());
  EXPECT_EQ(target.button, b_);
}

TEST_F(HitTest, AnImageCoversWhatLiesBelowUnlessToldToLetPointersThrough) {
  // Centred and 1000 across, the veil covers x 460..1460 and is added last, so it lies over A and
  // B. It has no button of its own or above it, hence the null below.
  Image& veil = AddWidget(hud_->gameObject(), "Veil", Vec2(0.5f), Vec2(0.0f), Vec2(1000.0f))
                    .AddComponent<Image>();
  EXPECT_EQ(At(Vec2(900.0f, 540.0f)).object, &veil.gameObject());
  EXPECT_EQ(At(Vec2(900.0f, 540.0f)).button, nullptr);
  veil.raycastTarget = false;
  EXPECT_EQ(At(Vec2(900.0f, 540.0f)).button, a_);
}

TEST_F(HitTest, AHigherCanvasIsAboveWhereverItStandsInTheHierarchy) {
  // Made after the scene was built, so it stands after the HUD: give it a lower order first.
  GameObject& pause_panel = engine_.scene()->CreateObject("PausePanel");
  Canvas& canvas = pause_panel.AddComponent<Canvas>();
  // Resume covers x 810..1110 and y 490..590, so at (1000, 540) it competes with both A and B.
  Button& resume = AddButton(pause_panel, "Resume", Vec2(0.5f), Vec2(0.0f), Vec2(300.0f, 100.0f));
  canvas.sortOrder = -1;
  EXPECT_EQ(At(Vec2(1000.0f, 540.0f)).button, b_);
  canvas.sortOrder = 1;
  EXPECT_EQ(At(Vec2(1000.0f, 540.0f)).button, &resume);
  EXPECT_EQ(At(Vec2(1000.0f, 540.0f)).canvas, &canvas);
  // The HUD still has its default order, 0, so this makes the two equal.
  canvas.sortOrder = 0;
  EXPECT_EQ(At(Vec2(1000.0f, 540.0f)).button, &resume) << "equal orders: the later canvas";
  hud_->sortOrder = 2;
  EXPECT_EQ(At(Vec2(1000.0f, 540.0f)).button, b_);
}

TEST_F(HitTest, TouchControlsAreFoundLikeButtons) {
  // The stick's centre sits 150 right of the left edge and 150 above the bottom.
  const PointerTarget target = At(Vec2(150.0f, 930.0f));
  EXPECT_EQ(target.pointer, stick_);
  EXPECT_EQ(target.button, nullptr);
  // True although no button was found: a pointer handler counts as a control too.
  EXPECT_TRUE(target.hitsControl());
}

TEST_F(HitTest, AnchorsHoldControlsToTheEdgesOfAnyWindow) {
  struct Case {
    Vec2 window;
    Vec2 point;
    bool hits;
  };
  // In the 2400 wide window the scale is 1 and the button moves with the right edge to 2300..2400,
  // so 1850 now misses. At 1280 by 720 it shrinks to 66.7 pixels, so 1200 falls short of its left
  // edge.
  const Case cases[] = {
      {kReference, Vec2(1850.0f, 540.0f), true},
      {Vec2(2400.0f, 1080.0f), Vec2(1850.0f, 540.0f), false},
      {Vec2(2400.0f, 1080.0f), Vec2(2350.0f, 540.0f), true},
      {Vec2(1280.0f, 720.0f), Vec2(1250.0f, 360.0f), true},  // 1213.3 … 1280 wide
      {Vec2(1280.0f, 720.0f), Vec2(1200.0f, 360.0f), false},
  };
  for (const Case& c : cases) {
    // Comparing with pause_ first means that a miss may be nothing at all or some other control;
    // just a hit on this button counts.
    EXPECT_EQ(At(c.point, c.window).button == pause_, c.hits)
        << c.window.x << "x" << c.window.y << " at " << c.point.x << "," << c.point.y;
  }
}

}  // namespace
}  // namespace fo
