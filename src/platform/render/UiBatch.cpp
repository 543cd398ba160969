/*
 * Collects the shown canvases, sorts them, and lets the layout walk hand each widget to
 * DrawWidget, which adds quads for its parts. Every quad ends in Corners, which appends four
 * vertices and decides whether the current draw goes on or a new one starts. The lists are only
 * appended to, so the order of calls is the painting order and later quads lie over earlier ones.
 * Begin has to come before a frame's first quads; Build calls it itself and so drops view quads
 * added earlier.
 */
#include "platform/render/UiBatch.h"

#include <algorithm>
#include <cmath>

#include "platform/render/RawImage.h"

namespace fo {
namespace {

// Whether a button or slider that is not interactable holds the widget, up to its canvas (a
// chosen choice is not greyed: it is the one in force).
bool IsGreyed(const GameObject& widget) {
  // Starts at the widget itself, so a disabled button greys its own image. The canvas is tested
  // last in each step: a button on the canvas's own object still counts, one above it does not.
  for (const GameObject* object = &widget; object != nullptr; object = object->parent()) {
    if (const Button* button = object->GetEnabledComponent<Button>()) {
      // A chosen button does not end the walk: a disabled button or slider further up still greys
      // the widget.
      if (!button->interactable && !button->disabledIsChosen) return true;
    }
    if (const Slider* slider = object->GetEnabledComponent<Slider>()) {
      if (!slider->interactable) return true;
    }
    if (object->GetEnabledComponent<Canvas>() != nullptr) return false;
  }
  return false;
}

// Clamped first, so 1.2 becomes 255 instead of wrapping round; 0.5 rounds to 128.
std::uint8_t ToByte(float channel) {
  return static_cast<std::uint8_t>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
}

// The slider's fill and knob, in a look of the platform's own.
constexpr Vec4 kSliderFill{0.95f, 0.95f, 0.92f, 0.85f};
constexpr Vec4 kSliderKnob{1.0f, 1.0f, 1.0f, 1.0f};

}  // namespace

std::uint32_t PackColor(Vec4 color) {
  // Each byte is widened before its shift, since 255 << 24 would not fit a signed int. Opaque red
  // becomes 0xFF0000FF.
  return static_cast<std::uint32_t>(ToByte(color.x)) |
         static_cast<std::uint32_t>(ToByte(color.y)) << 8 |
         static_cast<std::uint32_t>(ToByte(color.z)) << 16 |
         static_cast<std::uint32_t>(ToByte(color.w)) << 24;
}

Vec4 PressedColor(Vec4 color) {
  return Vec4(Vec3(color) * 0.78f, color.w);
}

Vec4 GreyedColor(Vec4 color) {
  // The weights add up to 1, so white has luminance 1 and ends at 0.72, while black is lifted to
  // 0.12. Alpha falls to 0.8 of itself.
  const float luminance = 0.299f * color.x + 0.587f * color.y + 0.114f * color.z;
  return Vec4(Vec3(luminance * 0.6f + 0.12f), color.w * 0.8f);
}

void UiBatch::Corners(const std::array<Vec2, 4>& corners, const std::array<Vec2, 4>& uvs,
                      const AtlasRegion& region, Vec4 color, UiShade shade) {
  // The draw is opened before the vertices go in, because quadCount() is derived from them and
  // must still give the new quad's index. Quads on pages 0, 0, 1, 0 make three draws, starting at
  // quads 0, 2 and 3.
  if (draws_.empty() || draws_.back().page != region.page) {
    draws_.push_back(UiDraw{region.page, quadCount(), 0});
  }
  const std::uint32_t packed = PackColor(color);
  const float mode = static_cast<float>(shade);
  for (std::size_t i = 0; i < corners.size(); ++i)
    vertices_.push_back({corners[i], uvs[i], packed, mode});
  ++draws_.back().quadCount;
}

void UiBatch::Quad(const Rect& screen, const AtlasRegion& region, Vec4 color, UiShade shade) {
  // Quads that would show nothing are dropped before they can cause a page change; an image filled
  // to 0 ends here with no width.
  if (color.w <= 0.0f || screen.size().x <= 0.0f || screen.size().y <= 0.0f) return;
  // Positions and texture coordinates both run top-left, top-right, bottom-right, bottom-left; the
  // two lists must stay in step.
  Corners(
      {screen.min, Vec2(screen.max.x, screen.min.y), screen.max, Vec2(screen.min.x, screen.max.y)},
      {region.uvMin, Vec2(region.uvMax.x, region.uvMin.y), region.uvMax,
       Vec2(region.uvMin.x, region.uvMax.y)},
      region, color, shade);
}

void UiBatch::Begin() {
  vertices_.clear();
  draws_.clear();
}

void UiBatch::AddViewQuads(const std::vector<ViewQuad>& quads, Vec2 windowSize, UiAtlas& atlas) {
  const AtlasRegion white = atlas.White();
  // All four corners sample the middle of the white region, so filtering at its edge cannot mix in
  // neighbouring texels.
  const Vec2 middle = (white.uvMin + white.uvMax) * 0.5f;
  for (const ViewQuad& quad : quads) {
    if (quad.color.w <= 0.0f) continue;
    std::array<Vec2, 4> corners;
    for (std::size_t i = 0; i < corners.size(); ++i) {
      // View units have y up, the window y down: in an 800 × 600 window, (0.25, 0.25) lands at
      // (200, 450).
      corners[i] = Vec2(quad.corners[i].x, 1.0f - quad.corners[i].y) * windowSize;
    }
    Corners(corners, {middle, middle, middle, middle}, white, quad.color, UiShade::kPicture);
  }
}

void UiBatch::Build(const Scene& scene, Vec2 windowSize, UiAtlas& atlas, const Font* font) {
  Begin();
  AddInterface(scene, windowSize, atlas, font);
}

void UiBatch::AddInterface(const Scene& scene, Vec2 windowSize, UiAtlas& atlas, const Font* font) {
  canvases_.clear();
  for (std::size_t i = 0; i < scene.rootCount(); ++i)
    CollectCanvases(*scene.root(i));
  // Insertion sort: stable like std::stable_sort, without its scratch allocation; a scene has
  // a handful of canvases.
  for (std::size_t i = 1; i < canvases_.size(); ++i) {
    // The strict comparison keeps canvases of equal sortOrder in the order they were collected.
    for (std::size_t j = i; j > 0 && canvases_[j]->sortOrder < canvases_[j - 1]->sortOrder; --j)
      std::swap(canvases_[j], canvases_[j - 1]);
  }
  for (const Canvas* canvas : canvases_) {
    LayOutCanvas(*canvas, windowSize, [&](GameObject& object, const UiLayout& layout) {
      DrawWidget(object, layout, atlas, font);
    });
  }
}

// Hidden objects are passed over with everything below them: a mission's sleeping enemy groups
// hold thousands of objects and no canvas.
void UiBatch::CollectCanvases(const GameObject& object) {
  if (!object.activeInHierarchy()) return;
  // Added before its children, so a nested canvas of equal sortOrder is drawn over this one.
  if (const Canvas* canvas = object.GetEnabledComponent<Canvas>()) canvases_.push_back(canvas);
  for (std::size_t i = 0; i < object.childCount(); ++i)
    CollectCanvases(*object.child(i));
}

void UiBatch::DrawWidget(GameObject& object, const UiLayout& layout, UiAtlas& atlas,
                         const Font* font) {
  const Image* image = object.GetEnabledComponent<Image>();
  const RawImage* raw = object.GetEnabledComponent<RawImage>();
  const Slider* slider = object.GetEnabledComponent<Slider>();
  const Text* label = font != nullptr ? object.GetEnabledComponent<Text>() : nullptr;
  // Objects that draw nothing leave here, before IsGreyed climbs their parents.
  if (image == nullptr && raw == nullptr && slider == nullptr && label == nullptr) return;
  const bool greyed = IsGreyed(object);
  const Rect screen = layout.screen();
  if (raw != nullptr && raw->texture) {
    // Without a region the raw image draws nothing, unlike an image, which falls back to white.
    if (const std::optional<AtlasRegion> region = atlas.TextureRegion(raw->texture)) {
      Quad(screen, *region, greyed ? GreyedColor(raw->color) : raw->color,
           raw->circular ? UiShade::kDisc : UiShade::kPicture);
    }
  }
  if (image != nullptr) {
    std::optional<AtlasRegion> region;
    if (image->sprite) region = atlas.SpriteRegion(*image->sprite);
    AtlasRegion drawn = region ? *region : atlas.White();
    Rect rect = screen;
    if (image->fillHorizontal) {
      const float fill = std::clamp(image->fillAmount, 0.0f, 1.0f);
      // The rectangle and its texture coordinates are cut by the same fraction, so the picture is
      // cropped and not squeezed: at 0.25, a 200 pixel wide image shows its left quarter in 50
      // pixels.
      rect.max.x = rect.min.x + rect.size().x * fill;
      drawn.uvMax.x = drawn.uvMin.x + (drawn.uvMax.x - drawn.uvMin.x) * fill;
    }
    Vec4 colour = greyed ? GreyedColor(image->color) : image->color;
    if (pressed_ != nullptr && !greyed) {
      // Looks only at the object's own button, so images on objects below a pressed button keep
      // their colour.
      const Button* button = object.GetEnabledComponent<Button>();
      if (button != nullptr && pressed_->IsPressed(*button)) colour = PressedColor(colour);
    }
    Quad(rect, drawn, colour, UiShade::kPicture);
  }
  if (slider != nullptr) DrawSlider(*slider, screen, greyed, atlas);
  if (label != nullptr) DrawLabel(*label, layout, greyed, atlas, *font);
}

void UiBatch::DrawSlider(const Slider& slider, const Rect& screen, bool greyed, UiAtlas& atlas) {
  const float span = slider.maxValue - slider.minValue;
  // An empty range puts the knob at the left end instead of dividing by zero. A range of 10 to 20
  // with value 15 gives 0.5, and so does the reversed range.
  const float fraction =
      span != 0.0f ? std::clamp((slider.value - slider.minValue) / span, 0.0f, 1.0f) : 0.0f;
  const float height = screen.size().y;
  // For a slider 20 pixels high the inset is 6, leaving a bar 8 high, and the knob below is 26
  // across. The knob is centred on the bar's end, so it reaches 13 pixels past the slider's side
  // at either extreme.
  const float inset = height * 0.3f;
  const float knob_x = screen.min.x + screen.size().x * fraction;
  const Rect fill{{screen.min.x, screen.min.y + inset}, {knob_x, screen.max.y - inset}};
  Quad(fill, atlas.White(), greyed ? GreyedColor(kSliderFill) : kSliderFill, UiShade::kPicture);
  const float knob = height * 1.3f;
  const Rect handle{{knob_x - knob * 0.5f, screen.center().y - knob * 0.5f},
                    {knob_x + knob * 0.5f, screen.center().y + knob * 0.5f}};
  Quad(handle, atlas.Knob(), greyed ? GreyedColor(kSliderKnob) : kSliderKnob, UiShade::kPicture);
}

void UiBatch::DrawLabel(const Text& label, const UiLayout& layout, bool greyed, UiAtlas& atlas,
                        const Font& font) {
  if (label.text.empty()) return;
  const TextStyle style{.fontSize = static_cast<float>(label.fontSize),
                        .alignment = label.alignment,
                        .color = label.color,
                        .rect = layout.local};
  for (const PlacedGlyph& placed : text_.LayOut(font, label.text, style)) {
    const std::optional<AtlasRegion> region = atlas.GlyphRegion(*placed.glyph);
    // A glyph without a region leaves a gap, as the others are already placed.
    if (!region) continue;
    // The layout is in the label's own units, so each rectangle is mapped to window pixels here.
    // The colour is the glyph's, not the label's, because markup may have changed it.
    Quad(layout.toScreen.Map(placed.rect), *region,
         greyed ? GreyedColor(placed.color) : placed.color, UiShade::kDistanceGlyph);
  }
}

}  // namespace fo
