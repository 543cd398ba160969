// The interface as the GPU gets it: which quads, in which order and colour, in how many draws.
#include <gtest/gtest.h>

#include <map>

#include "platform/core/CoreTestSupport.h"
#include "platform/render/UiBatch.h"
#include "platform/ui/AllocationCounter.h"
#include "platform/ui/UiTestSupport.h"

namespace fo {
namespace {

using testing::AddWidget;
using testing::LoadTestScene;

// Sprites land on the page their test gives them; everything else on page 0.
class FakeAtlas final : public UiAtlas {
 public:
  // Each kind of region starts at a different texture coordinate (0, 0.5, 0.2 and 0.7), so a test
  // can tell from a vertex's uv which one the batch used.
  AtlasRegion White() override { return {0, Vec2(0.0f), Vec2(0.01f)}; }
  AtlasRegion Knob() override { return {0, Vec2(0.5f), Vec2(0.6f)}; }
  // A width of 0 marks a sprite without pixels. It has no region, and the batch then falls back to
  // White.
  std::optional<AtlasRegion> SpriteRegion(const Sprite& sprite) override {
    if (sprite.width == 0) return std::nullopt;
    const auto page = pages.find(sprite.name);
    return AtlasRegion{page == pages.end() ? 0 : page->second, Vec2(0.2f), Vec2(0.4f)};
  }
  // Glyphs share page 0 with plain rectangles, so text alone does not split a draw.
  std::optional<AtlasRegion> GlyphRegion(const Glyph&) override {
    return AtlasRegion{0, Vec2(0.7f), Vec2(0.8f)};
  }
  std::map<std::string, int> pages;
};

// At this window size one canvas unit is one pixel, so expected rectangles can be read straight
// from the widgets' numbers.
constexpr Vec2 kReference(1920.0f, 1080.0f);

// Red is in the lowest byte and alpha in the highest. The shift binds tighter than the mask, so
// each byte is moved down first and then cut out.
Vec4 ColorOf(const UiVertex& vertex) {
  return Vec4(static_cast<float>(vertex.color & 0xFF), static_cast<float>(vertex.color >> 8 & 0xFF),
              static_cast<float>(vertex.color >> 16 & 0xFF),
              static_cast<float>(vertex.color >> 24 & 0xFF)) /
         255.0f;
}

// A quad is four vertices in a row, and the first and third are opposite corners. For widgets
// these are the minimum and maximum; quads from AddViewQuads have y the other way round, so this
// does not suit them.
Rect RectOf(const UiBatch& batch, std::size_t quad) {
  return Rect{batch.vertices()[quad * 4].position, batch.vertices()[quad * 4 + 2].position};
}

// The scene gives every test the same start: quad 0 is the background and quad 1 the pause button.
// So vertices()[4] is the button's first vertex, and vertices()[8] belongs to whatever a test adds
// on top of it.
class UiBatchTest : public ::testing::Test {
 protected:
  UiBatchTest() {
    LoadTestScene(engine_, [this](Scene& scene) {
      GameObject& hud = scene.CreateObject("HUD");
      hud.AddComponent<Canvas>();
      background_ =
          &AddWidget(hud, "Background", Vec2(0.5f), Vec2(0.0f), kReference).AddComponent<Image>();
      background_->color = Vec4(0.1f, 0.2f, 0.1f, 1.0f);
      // Anchored to the upper right corner: the right edge is at 1920 - 20 = 1900, the left at
      // 1800, and y runs from 20 to 100.
      GameObject& pause =
          AddWidget(hud, "Pause", Vec2(1.0f, 0.0f), Vec2(-20.0f, 20.0f), Vec2(100.0f, 80.0f));
      pause_ = &pause.AddComponent<Image>();
      pause_->color = Vec4(0.8f, 0.55f, 0.12f, 1.0f);
      button_ = &pause.AddComponent<Button>();
    });
  }

  // Returns the fixture's one batch, so the next call overwrites what an earlier reference shows.
  // Tests that compare two builds copy the colour or rectangle out first.
  UiBatch& Build(Vec2 window = kReference) {
    batch_.Build(*engine_.scene(), window, atlas_, nullptr);
    return batch_;
  }

  Engine engine_;
  FakeAtlas atlas_;
  UiBatch batch_;
  // The scene owns these components; the pointers hold only while engine_ keeps it loaded.
  Image* background_ = nullptr;
  Image* pause_ = nullptr;
  Button* button_ = nullptr;
};

TEST_F(UiBatchTest, WidgetsAreQuadsInDrawingOrderInOneDraw) {
  const UiBatch& batch = Build();
  ASSERT_EQ(batch.quadCount(), 2u);
  ASSERT_EQ(batch.draws().size(), 1u);
  EXPECT_EQ(batch.draws()[0].quadCount, 2u);
  EXPECT_EQ(RectOf(batch, 0), (Rect{{0.0f, 0.0f}, {1920.0f, 1080.0f}})) << "background first";
  EXPECT_EQ(RectOf(batch, 1), (Rect{{1800.0f, 20.0f}, {1900.0f, 100.0f}})) << "pause over it";
}

TEST_F(UiBatchTest, AnchoredWidgetsKeepTheirEdgeAtEverySizeAndAspect) {
  // Height-matched canvas: a wider window widens the canvas, a taller one scales it.
  const Rect wide = RectOf(Build(Vec2(2560.0f, 1080.0f)), 1);
  // The canvas is now 2560 wide at scale 1, so the button moves to 2560 - 20 - 100 = 2440 and
  // keeps its size.
  EXPECT_EQ(wide, (Rect{{2440.0f, 20.0f}, {2540.0f, 100.0f}}));
  const Rect small = RectOf(Build(Vec2(1280.0f, 720.0f)), 1);
  // The scale is 2/3, so the margin of 20 becomes about 13.3 pixels and the width of 100 about
  // 66.7.
  const float scale = 720.0f / 1080.0f;
  EXPECT_NEAR(small.max.x, 1280.0f - 20.0f * scale, 1e-3f);
  EXPECT_NEAR(small.min.y, 20.0f * scale, 1e-3f);
  EXPECT_NEAR(small.size().x, 100.0f * scale, 1e-3f);
}

TEST_F(UiBatchTest, AButtonThatCannotBePressedIsGreyed) {
  const Vec4 live = ColorOf(Build().vertices()[4]);
  EXPECT_NEAR(live.x, 0.8f, 0.01f);
  button_->setInteractable(false);
  const Vec4 greyed = ColorOf(Build().vertices()[4]);
  // Equal channels mean grey. The tolerance leaves room for rounding to 8 bits, where one step is
  // about 0.004.
  EXPECT_NEAR(greyed.x, greyed.y, 0.01f) << "grey: no colour left";
  EXPECT_NEAR(greyed.y, greyed.z, 0.01f);
  EXPECT_LT(greyed.x, live.x);
  EXPECT_NEAR(ColorOf(Build().vertices()[0]).y, 0.2f, 0.01f) << "the background is not greyed";
}

// One of a row of choices (on/off): the one in force takes no click and is drawn as chosen, in
// its own colours, not greyed.
TEST_F(UiBatchTest, AChoiceInForceIsDrawnInItsOwnColoursNotGreyed) {
  // This flag alone separates a chosen button from a greyed one; both are not interactable.
  button_->disabledIsChosen = true;
  button_->setInteractable(false);
  const Vec4 chosen = ColorOf(Build().vertices()[4]);
  EXPECT_NEAR(chosen.x, 0.8f, 0.01f);
  EXPECT_GT(chosen.x, chosen.z + 0.1f) << "its colour kept";
  GameObject& caption = pause_->gameObject().AddChild("Icon");
  caption.AddComponent<Image>().color = Vec4(1.0f, 0.0f, 0.0f, 1.0f);
  EXPECT_NEAR(ColorOf(Build().vertices()[8]).x, 1.0f, 0.01f) << "and what lies on it";
}

TEST_F(UiBatchTest, AButtonHeldDownIsDrawnDarker) {
  struct Holding final : PressedButtons {
    const Button* held = nullptr;
    bool IsPressed(const Button& button) const override { return &button == held; }
  } holding;
  // The batch keeps the pointer and asks again on each build, which is why setting held later
  // takes effect. The object is local and dies before the fixture's batch, so nothing may build
  // after the test body.
  batch_.setPressedButtons(&holding);
  const float up = ColorOf(Build().vertices()[4]).x;
  holding.held = button_;
  EXPECT_LT(ColorOf(Build().vertices()[4]).x, up - 0.1f);
  button_->setInteractable(false);
  // The button is still reported as held here, so being disabled has to win over being pressed.
  EXPECT_NEAR(ColorOf(Build().vertices()[4]).x, GreyedColor(pause_->color).x, 0.01f)
      << "a greyed button shows no press";
}

TEST_F(UiBatchTest, WhatLiesOnADisabledButtonIsGreyedWithIt) {
  // A child is drawn after its parent, as quad 2, and takes the disabled state from the button
  // above it although it has no Button itself.
  GameObject& caption = pause_->gameObject().AddChild("Icon");
  caption.AddComponent<Image>().color = Vec4(1.0f, 0.0f, 0.0f, 1.0f);
  button_->setInteractable(false);
  const Vec4 icon = ColorOf(Build().vertices()[8]);
  EXPECT_NEAR(icon.x, icon.y, 0.01f);
}

TEST_F(UiBatchTest, HorizontalFillDrawsTheLeftPartOfThePicture) {
  pause_->fillHorizontal = true;
  pause_->fillAmount = 0.25f;
  const UiBatch& batch = Build();
  // A quarter of the width of 100 is 25, counted from the left edge at 1800.
  EXPECT_EQ(RectOf(batch, 1), (Rect{{1800.0f, 20.0f}, {1825.0f, 100.0f}}));
  // An amount of 0 leaves the quad out altogether instead of adding one without width.
  pause_->fillAmount = 0.0f;
  EXPECT_EQ(Build().quadCount(), 1u) << "an empty bar draws nothing";
  pause_->fillAmount = 7.0f;
  EXPECT_EQ(RectOf(Build(), 1).max.x, 1900.0f) << "clamped to the whole";
}

TEST_F(UiBatchTest, AScaledRectangleIsDrawnScaled) {
  // The heads-up display's health bar shrinks by its rectangle's horizontal scale.
  UiRect* rect = pause_->gameObject().GetComponent<UiRect>();
  // With the pivot on the left, the position gives the left edge: 1920 - 120 = 1800. Halving the
  // scale then moves only the right edge, to 1850.
  rect->pivot = Vec2(0.0f, 0.5f);
  rect->anchoredPosition = Vec2(-120.0f, 60.0f);
  rect->scale = Vec3(0.5f, 1.0f, 1.0f);
  const Rect drawn = RectOf(Build(), 1);
  EXPECT_NEAR(drawn.size().x, 50.0f, 1e-3f);
  EXPECT_NEAR(drawn.min.x, 1800.0f, 1e-3f) << "scaled about its left-hand pivot";
}

TEST_F(UiBatchTest, ASpriteWithoutPixelsIsAPlainRectangle) {
  SpriteLibrary sprites;
  // Load gives a sprite even though nothing is registered under the name. Register later fills
  // that same sprite, so the image shows it without being set again.
  pause_->setSprite(sprites.Load("Graphics/Nowhere"));
  EXPECT_EQ(Build().vertices()[4].uv, Vec2(0.0f)) << "the white texels";
  sprites.Register("Graphics/Nowhere", 1, 1, {255, 255, 255, 255});
  EXPECT_EQ(Build().vertices()[4].uv, Vec2(0.2f)) << "the sprite's own region, once it has pixels";
}

TEST_F(UiBatchTest, APageChangeStartsADraw) {
  SpriteLibrary sprites;
  sprites.Register("Graphics/Big", 1, 1, {255, 255, 255, 255});
  // Pages are looked up by the sprite's name, which is the last part of the path it was registered
  // under.
  atlas_.pages["Big"] = 1;
  pause_->setSprite(sprites.Load("Graphics/Big"));
  const UiBatch& batch = Build();
  ASSERT_EQ(batch.draws().size(), 2u);
  EXPECT_EQ(batch.draws()[1].page, 1);
  // The background stays in the first draw on page 0, and the second starts at quad 1.
  EXPECT_EQ(batch.draws()[1].firstQuad, 1u);
}

TEST_F(UiBatchTest, CanvasesDrawInSortOrderAndHiddenOnesNotAtAll) {
  GameObject& popup = engine_.scene()->CreateObject("Popup");
  Canvas& canvas = popup.AddComponent<Canvas>();
  // The popup was created after the HUD, so only its sort order can bring it to the front of the
  // batch.
  canvas.sortOrder = -1;
  AddWidget(popup, "Card", Vec2(0.5f), Vec2(0.0f), Vec2(10.0f)).AddComponent<Image>();
  EXPECT_EQ(RectOf(Build(), 0).size(), Vec2(10.0f)) << "a lower order is drawn first";
  canvas.sortOrder = 1;
  // The HUD's two widgets come first again, which makes the card quad 2.
  EXPECT_EQ(RectOf(Build(), 2).size(), Vec2(10.0f)) << "a higher one last, on top";
  popup.SetActive(false);
  EXPECT_EQ(Build().quadCount(), 2u);
  pause_->gameObject().SetActive(false);
  // An inactive object and a disabled component are separate ways to hide a widget, and each must
  // remove its quad.
  background_->setEnabled(false);
  EXPECT_EQ(Build().quadCount(), 0u);
}

TEST_F(UiBatchTest, TheSliderShowsItsValueAsFillAndKnob) {
  Slider& slider = pause_->gameObject().AddComponent<Slider>();
  slider.value = 0.5f;
  const UiBatch& batch = Build();
  ASSERT_EQ(batch.quadCount(), 4u) << "background, track, fill, knob";
  // Half of the width of 100, from the left edge at 1800, ends at 1850.
  EXPECT_NEAR(RectOf(batch, 2).max.x, 1850.0f, 1e-3f) << "filled to the middle";
  EXPECT_NEAR(RectOf(batch, 3).center().x, 1850.0f, 1e-3f) << "the knob at the value";
}

TEST_F(UiBatchTest, AfterRenderQuadsAreInViewUnitsFromTheLowerLeft) {
  // Corners run from the lower left round to the upper left. The batch's y grows downwards, so a
  // view height of 0 lands at 100 and 0.5 at 50.
  std::vector<ViewQuad> quads{{{Vec2(0.0f), Vec2(1.0f, 0.0f), Vec2(1.0f, 0.5f), Vec2(0.0f, 0.5f)},
                               Vec4(0.0f, 0.0f, 0.0f, 0.5f)}};
  batch_.Begin();
  batch_.AddViewQuads(quads, Vec2(200.0f, 100.0f), atlas_);
  ASSERT_EQ(batch_.quadCount(), 1u);
  EXPECT_EQ(batch_.vertices()[0].position, Vec2(0.0f, 100.0f)) << "(0, 0) is the bottom-left";
  EXPECT_EQ(batch_.vertices()[2].position, Vec2(200.0f, 50.0f));
}

TEST_F(UiBatchTest, RebuildingAFrameAllocatesNothing) {
  GameObject& label =
      AddWidget(pause_->gameObject(), "Label", Vec2(0.5f), Vec2(0.0f), Vec2(100.0f));
  // Tags produce no quads, which leaves the three characters 5, / and 5.
  label.AddComponent<Text>().text = "<color=#00FF00FF>5</color>/5";
  std::string error;
  const std::unique_ptr<Font> font = Font::LoadDefault(error);
  ASSERT_NE(font, nullptr) << error;
  // This build comes before the counting starts, so that buffers can grow to the frame's size. The
  // five after it must manage with what is already there.
  batch_.Build(*engine_.scene(), kReference, atlas_, font.get());
  EXPECT_EQ(batch_.quadCount(), 5u) << "two images and three glyphs";
  testing::AllocationScope allocations;
  for (int i = 0; i < 5; ++i)
    batch_.Build(*engine_.scene(), kReference, atlas_, font.get());
  EXPECT_EQ(allocations.count(), 0u);
}

}  // namespace
}  // namespace fo
