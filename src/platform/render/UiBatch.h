// Turns the user interface of a scene into one list of textured quads for the GPU: every shown
// canvas in drawing order (rising sortOrder, hierarchy order among equals), each widget as its
// LayOutCanvas walk meets it, and for each widget its image, then its slider's fill and knob,
// then its label (a raw image, a camera's picture, in the image's place). A change of atlas page
// starts a new draw, so the interface takes as many draws as page changes: one when everything fits
// on one page.
//
// Widgets under a button or slider that is not interactable are drawn greyed: their colours go
// to grey and dim, so a player sees at once what cannot be pressed. A button held down by a
// pointer draws its image darker. An image whose sprite has no pixels (a path no art was
// registered for) draws as a plain rectangle of its colour.
//
// No GL here: the atlas is asked for regions through UiAtlas, which the GL renderer implements
// (and tests fake). Vertices are in window pixels, y down; Build reuses its storage.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/Font.h"
#include "platform/render/TextLayout.h"
#include "platform/ui/Ui.h"

namespace fo {

// How a quad's texels become colour: a picture as it is, a distance glyph cut at its outline, or
// a picture cut to the disc its quad holds.
enum class UiShade : std::uint8_t { kPicture = 0, kDistanceGlyph = 1, kDisc = 2 };

struct UiVertex {
  Vec2 position;  // window pixels, y down from the top-left
  Vec2 uv;
  std::uint32_t color;  // RGBA, 8 bits each, red in the lowest byte
  float shade;          // a UiShade
};

struct UiDraw {
  int page = 0;
  std::size_t firstQuad = 0;
  std::size_t quadCount = 0;
};

struct AtlasRegion {
  int page = 0;
  Vec2 uvMin{0.0f};
  Vec2 uvMax{0.0f};
};

class UiAtlas {
 public:
  virtual ~UiAtlas() = default;
  virtual AtlasRegion White() = 0;  // texels of plain opaque white
  virtual AtlasRegion Knob() = 0;   // a white disc on transparency
  // Nothing when the sprite has no pixels or they could not be placed.
  virtual std::optional<AtlasRegion> SpriteRegion(const Sprite& sprite) = 0;
  virtual std::optional<AtlasRegion> GlyphRegion(const Glyph& glyph) = 0;
  // A camera's picture as a page of its own; nothing when there is none yet.
  virtual std::optional<AtlasRegion> TextureRegion(const std::shared_ptr<RenderTexture>&) {
    return std::nullopt;
  }
};

// Which buttons a pointer is holding down right now (the input side knows; the batch draws them
// darker, so that a press shows before its release clicks).
class PressedButtons {
 public:
  virtual ~PressedButtons() = default;
  virtual bool IsPressed(const Button& button) const = 0;
};

// A colour as the vertices carry it.
std::uint32_t PackColor(Vec4 color);
// What a greyed widget's colour becomes.
Vec4 GreyedColor(Vec4 color);
// What the image of a button held down becomes.
Vec4 PressedColor(Vec4 color);

class UiBatch {
 public:
  // Starts a new frame's list.
  void Begin();
  // A camera's after-render quads (view units, (0, 0) lower-left) over a window of that size.
  void AddViewQuads(const std::vector<ViewQuad>& quads, Vec2 windowSize, UiAtlas& atlas);
  // Every shown canvas of the scene. `font` may be null: labels are then left out.
  void AddInterface(const Scene& scene, Vec2 windowSize, UiAtlas& atlas, const Font* font);
  // Begin, then AddInterface.
  void Build(const Scene& scene, Vec2 windowSize, UiAtlas& atlas, const Font* font);
  // Null: nothing is drawn pressed.
  void setPressedButtons(const PressedButtons* pressed) { pressed_ = pressed; }

  const std::vector<UiVertex>& vertices() const { return vertices_; }  // 4 a quad
  const std::vector<UiDraw>& draws() const { return draws_; }
  std::size_t quadCount() const { return vertices_.size() / 4; }

 private:
  void CollectCanvases(const GameObject& object);
  void DrawWidget(GameObject& object, const UiLayout& layout, UiAtlas& atlas, const Font* font);
  void DrawSlider(const Slider& slider, const Rect& screen, bool greyed, UiAtlas& atlas);
  void DrawLabel(const Text& label, const UiLayout& layout, bool greyed, UiAtlas& atlas,
                 const Font& font);
  void Quad(const Rect& screen, const AtlasRegion& region, Vec4 color, UiShade shade);
  void Corners(const std::array<Vec2, 4>& corners, const std::array<Vec2, 4>& uvs,
               const AtlasRegion& region, Vec4 color, UiShade shade);

  std::vector<const Canvas*> canvases_;
  std::vector<UiVertex> vertices_;
  std::vector<UiDraw> draws_;
  TextLayout text_;
  const PressedButtons* pressed_ = nullptr;
};

}  // namespace fo
