// Rectangles from anchors, and how a canvas meets windows of other sizes.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/CoreTestSupport.h"
#include "platform/ui/Ui.h"

namespace fo {
namespace {

using testing::LoadTestScene;

// Checks how anchored rectangles turn into window pixels: first a UiRect alone in a fixed parent,
// then the canvas's scale factor, then a small heads-up display that needs both. The fixture
// builds that display afresh for each of its tests, and y grows downwards throughout. One test
// asks ScreenRectOf about objects one at a time; the last checks that the LayOutCanvas walk hands
// its callback the same rectangles.
void ExpectRect(const std::optional<Rect>& actual, Rect expected, const std::string& what) {
  // A fatal assertion returns from this helper only, so an empty optional is not dereferenced and
  // the caller goes on to its next case.
  ASSERT_TRUE(actual.has_value()) << what;
  constexpr float kTolerance = 1e-3f;
  EXPECT_NEAR(actual->min.x, expected.min.x, kTolerance) << what;
  EXPECT_NEAR(actual->min.y, expected.min.y, kTolerance) << what;
  EXPECT_NEAR(actual->max.x, expected.max.x, kTolerance) << what;
  EXPECT_NEAR(actual->max.y, expected.max.y, kTolerance) << what;
}

// Multiplies both corners, so the rectangle shrinks towards the window's origin and its distance
// from the edges scales along with its size.
Rect Scaled(Rect rect, float factor) {
  return Rect{rect.min * factor, rect.max * factor};
}

TEST(UiRect, ResolvesFromAnchorsPivotPositionAndSize) {
  const Rect parent{Vec2(100.0f, 200.0f), Vec2(300.0f, 600.0f)};  // 200 × 400
  UiRect rect_at_point;
  // The anchor (0, 1) is the parent's corner (100, 600); the position moves it to (110, 580). With
  // the pivot at the rectangle's own bottom left, 50 × 40 units extend right and up from there,
  // giving y from 540 to 580.
  rect_at_point.AnchorAt(Vec2(0.0f, 1.0f), Vec2(10.0f, -20.0f), Vec2(50.0f, 40.0f));
  rect_at_point.pivot = Vec2(0.0f, 1.0f);  // its bottom-left corner sits 10 right, 20 up
  EXPECT_EQ(rect_at_point.ResolveIn(parent), (Rect{Vec2(110.0f, 540.0f), Vec2(160.0f, 580.0f)}));

  UiRect stretched;
  // The margins run left, top, right, bottom: 100 + 10, 200 + 20, 300 - 30 and 600 - 40.
  stretched.Stretch(10.0f, 20.0f, 30.0f, 40.0f);
  EXPECT_EQ(stretched.ResolveIn(parent), (Rect{Vec2(110.0f, 220.0f), Vec2(270.0f, 560.0f)}));
  stretched.pivot = Vec2(0.0f, 1.0f);
  // Stretch is called again after the pivot changes, so what is checked is margins set under the
  // new pivot, not a pivot moved afterwards.
  stretched.Stretch(10.0f, 20.0f, 30.0f, 40.0f);
  EXPECT_EQ(stretched.ResolveIn(parent), (Rect{Vec2(110.0f, 220.0f), Vec2(270.0f, 560.0f)}))
      << "margins hold whatever the pivot";

  UiRect bar;  // a health bar scaled to 25% about its left edge
  bar.AnchorAt(Vec2(0.0f), Vec2(0.0f, 10.0f), Vec2(200.0f, 20.0f));
  bar.pivot = Vec2(0.0f, 0.5f);
  bar.scale = Vec3(0.25f, 1.0f, 1.0f);
  // UnscaledIn leaves the scale out and gives the full 200 units. ResolveIn shrinks them about the
  // pivot, here the left edge, so x = 100 stays put and the right edge comes in to 150.
  EXPECT_EQ(bar.UnscaledIn(parent), (Rect{Vec2(100.0f, 200.0f), Vec2(300.0f, 220.0f)}));
  EXPECT_EQ(bar.ResolveIn(parent), (Rect{Vec2(100.0f, 200.0f), Vec2(150.0f, 220.0f)}));
  bar.scale = Vec3(0.0f, 1.0f, 1.0f);
  EXPECT_EQ(bar.ResolveIn(parent).size().x, 0.0f);
}

TEST(Canvas, ScalesByWidthHeightOrABlendOfTheTwo) {
  struct Case {
    float match;
    Vec2 window;
    float scale;
  };
  // The expected scales follow from a 1920 × 1080 reference: match 1 compares heights, match 0
  // widths (2400 / 1920 = 1.25). The halfway blend is geometric, not an average: ratios 2 and 1
  // give √2 rather than 1.5, and 2 and 0.5 cancel to 1. A window without area gets scale 1.
  const Case cases[] = {
      {1.0f, Vec2(1920.0f, 1080.0f), 1.0f}, {1.0f, Vec2(1280.0f, 720.0f), 2.0f / 3.0f},
      {1.0f, Vec2(2400.0f, 1080.0f), 1.0f}, {0.0f, Vec2(2400.0f, 1080.0f), 1.25f},
      {0.0f, Vec2(3840.0f, 1080.0f), 2.0f}, {0.5f, Vec2(3840.0f, 1080.0f), std::sqrt(2.0f)},
      {0.5f, Vec2(3840.0f, 540.0f), 1.0f},  {1.0f, Vec2(0.0f, 0.0f), 1.0f},
  };
  for (const Case& c : cases) {
    Canvas canvas;
    canvas.matchWidthOrHeight = c.match;
    EXPECT_NEAR(canvas.ScaleFor(c.window), c.scale, 1e-5f)
        << "match " << c.match << " window " << c.window.x << "x" << c.window.y;
  }
  // An untouched canvas follows the height. Had it matched the width, the scale of 1.25 would make
  // its size 1920 × 864.
  Canvas canvas;
  EXPECT_EQ(canvas.SizeOn(Vec2(2400.0f, 1080.0f)), Vec2(2400.0f, 1080.0f))
      << "a wider window widens the canvas";
}

// A heads-up display laid out for 1920 × 1080, seen in three windows.
class HudLayout : public ::testing::Test {
 protected:
  HudLayout() {
    LoadTestScene(engine_, [this](Scene& scene) {
      GameObject& canvas = scene.CreateObject("Canvas");
      canvas.AddComponent<Canvas>();

      pause_ = &canvas.AddChild("Pause");
      auto& corner = pause_->AddComponent<UiRect>();
      corner.AnchorAt(Vec2(1.0f), Vec2(-20.0f), Vec2(200.0f, 100.0f));
      corner.pivot = Vec2(1.0f);

      title_ = &canvas.AddChild("Title");
      // No pivot is set here, and the expected rectangle lies evenly around the anchored point:
      // 960 ± 200 across and 440 ± 40 down.
      title_->AddComponent<UiRect>().AnchorAt(Vec2(0.5f), Vec2(0.0f, -100.0f), Vec2(400.0f, 80.0f));

      panel_ = &canvas.AddChild("MainPanel");
      panel_->AddComponent<UiRect>().Stretch(10.0f, 20.0f, 30.0f, 40.0f);
      icon_ = &panel_->AddChild("Icon");
      auto& icon = icon_->AddComponent<UiRect>();
      icon.AnchorAt(Vec2(0.0f), Vec2(5.0f), Vec2(50.0f));
      icon.pivot = Vec2(0.0f);
      plain_ = &panel_->AddChild("Plain");  // no UiRect: covers its parent

      bar_ = &canvas.AddChild("healthImage");
      auto& bar = bar_->AddComponent<UiRect>();
      bar.AnchorAt(Vec2(0.0f), Vec2(100.0f, 50.0f), Vec2(300.0f, 20.0f));
      bar.pivot = Vec2(0.0f, 0.5f);
      bar.scale = Vec3(0.5f, 1.0f, 1.0f);
      mark_ = &bar_->AddChild("EndMark");  // at the bar's right end, shrunk with the bar
      // Anchored at the bar's unscaled right end, x = 400, which the bar's half scale about x =
      // 100 brings to 250. The mark's own 10 units shrink to 5, hence 247.5 to 252.5.
      mark_->AddComponent<UiRect>().AnchorAt(Vec2(1.0f, 0.5f), Vec2(0.0f), Vec2(10.0f));

      loose_ = &scene.CreateObject("NotOnACanvas");
      loose_->AddComponent<UiRect>();
    });
  }

  Engine engine_;
  GameObject* pause_ = nullptr;
  GameObject* title_ = nullptr;
  GameObject* panel_ = nullptr;
  GameObject* icon_ = nullptr;
  GameObject* plain_ = nullptr;
  GameObject* bar_ = nullptr;
  GameObject* mark_ = nullptr;
  GameObject* loose_ = nullptr;
};

TEST_F(HudLayout, RectanglesFollowTheWindow) {
  struct Case {
    const GameObject* object;
    Rect reference;  // in a 1920 × 1080 window
    Rect wide;       // in a 2400 × 1080 window
  };
  const Case cases[] = {
      {pause_, {{1700, 960}, {1900, 1060}}, {{2180, 960}, {2380, 1060}}},
      {title_, {{760, 400}, {1160, 480}}, {{1000, 400}, {1400, 480}}},
      {panel_, {{10, 20}, {1890, 1040}}, {{10, 20}, {2370, 1040}}},
      {icon_, {{15, 25}, {65, 75}}, {{15, 25}, {65, 75}}},
      {plain_, {{10, 20}, {1890, 1040}}, {{10, 20}, {2370, 1040}}},
      {bar_, {{100, 40}, {250, 60}}, {{100, 40}, {250, 60}}},
      {mark_, {{247.5f, 45}, {252.5f, 55}}, {{247.5f, 45}, {252.5f, 55}}},
  };
  for (const Case& c : cases) {
    const GameObject& object = *c.object;
    ExpectRect(ScreenRectOf(object, Vec2(1920.0f, 1080.0f)), c.reference, object.name() + " 1920");
    ExpectRect(ScreenRectOf(object, Vec2(2400.0f, 1080.0f)), c.wide, object.name() + " 2400");
    // Same shape as the reference window, two thirds of its pixels.
    ExpectRect(ScreenRectOf(object, Vec2(1280.0f, 720.0f)), Scaled(c.reference, 2.0f / 3.0f),
               object.name() + " 1280");
  }
  // An object with a UiRect but no canvas above it has no place on the screen, so the result is
  // empty rather than a rectangle of zeros.
  EXPECT_FALSE(ScreenRectOf(*loose_, Vec2(1920.0f, 1080.0f)).has_value());
}

TEST_F(HudLayout, TheWalkVisitsShownObjectsInDrawingOrder) {
  std::vector<std::string> seen;
  // Hiding Plain shows that the walk skips inactive objects; it is missing from the expected list
  // below.
  plain_->SetActive(false);
  const Canvas& canvas = *engine_.scene()->FindComponent<Canvas>();
  LayOutCanvas(canvas, Vec2(1920.0f, 1080.0f), [&](GameObject& object, const UiLayout& layout) {
    seen.push_back(object.name());
    EXPECT_EQ(layout.screen(), *ScreenRectOf(object, Vec2(1920.0f, 1080.0f))) << object.name();
  });
  // The canvas itself comes first, then each parent before its children and siblings in the order
  // they were added.
  EXPECT_EQ(seen, (std::vector<std::string>{"Canvas", "Pause", "Title", "MainPanel", "Icon",
                                            "healthImage", "EndMark"}));
}

}  // namespace
}  // namespace fo
