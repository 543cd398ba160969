// Building blocks for the scenes' layouts in code: canvases, panels, labels, images, buttons and
// sliders, each an object with its rectangle. Units are those of the canvas's reference size
// (1920 x 1080), y down from the top-left (see platform/ui/UiRect.h).
#pragma once

#include <memory>
#include <string>

#include "platform/core/Core.h"
#include "platform/ui/Ui.h"

namespace fo::layout {

// Where a widget goes in its parent's rectangle.
struct Place {
  Vec2 anchorMin{0.5f};
  Vec2 anchorMax{0.5f};
  Vec2 pivot{0.5f};
  Vec2 position{0.0f};
  Vec2 size{100.0f};

  // Pinned to one point of the parent (0..1 each way; (0.5, 0.5) is the centre), the widget's
  // own matching point placed there, then moved by `offset`.
  static Place At(Vec2 anchor, Vec2 offset, Vec2 size);
  static Place Centered(Vec2 offset, Vec2 size) { return At({0.5f, 0.5f}, offset, size); }
  // Pinned to the parent's top-left corner: offset and size as a layout sketch gives them.
  static Place TopLeft(Vec2 offset, Vec2 size) { return At({0.0f, 0.0f}, offset, size); }
  // Covers the parent, less a margin on every side.
  static Place Fill(float margin = 0.0f);
};

namespace colours {
inline constexpr Vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Vec4 kClear{0.0f, 0.0f, 0.0f, 0.0f};
inline constexpr Vec4 kShade{0.02f, 0.03f, 0.05f, 0.78f};  // behind modal panels
inline constexpr Vec4 kPanel{0.09f, 0.12f, 0.10f, 0.94f};  // olive-dark panel body
inline constexpr Vec4 kButton{0.80f, 0.55f, 0.12f, 1.0f};  // amber
inline constexpr Vec4 kButtonDark{0.22f, 0.27f, 0.23f, 1.0f};
inline constexpr Vec4 kGold{1.0f, 0.82f, 0.20f, 1.0f};
inline constexpr Vec4 kCash{0.45f, 0.90f, 0.45f, 1.0f};
inline constexpr Vec4 kDanger{0.85f, 0.18f, 0.15f, 1.0f};
inline constexpr Vec4 kMuted{0.70f, 0.74f, 0.70f, 1.0f};
}  // namespace colours

GameObject& AddCanvas(Scene& scene, std::string name, int sortOrder = 0);
void SetPlace(GameObject& object, const layout::Place& place);
// An object with a rectangle and nothing to draw.
GameObject& AddGroup(GameObject& parent, std::string name, const layout::Place& place);
// A plain coloured rectangle (an image without a sprite); it catches pointers.
GameObject& AddPanel(GameObject& parent, std::string name, const layout::Place& place, Vec4 colour);
Text& AddLabel(GameObject& parent, std::string name, std::string text, const layout::Place& place,
               int fontSize, Vec4 colour = colours::kWhite,
               TextAlignment alignment = TextAlignment::kMiddleCenter);
Image& AddImage(GameObject& parent, std::string name, const layout::Place& place,
                std::shared_ptr<const Sprite> sprite, Vec4 colour = colours::kWhite);
// A button whose clicks go to `target`'s OnClick (a ClickHandler), with an optional caption
// label as its child.
Button& AddButton(GameObject& parent, std::string name, const layout::Place& place,
                  Component* target, std::string caption = {}, Vec4 colour = colours::kButton,
                  int captionSize = 40);
Slider& AddSlider(GameObject& parent, std::string name, const layout::Place& place,
                  Component* target, float minValue, float maxValue, float value);

}  // namespace fo::layout
