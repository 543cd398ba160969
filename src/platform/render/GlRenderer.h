// The OpenGL renderer: draws a scene's cameras (the world, WorldRenderer.h) and its user
// interface into a frame buffer of its own, which is then shown in the window and read back for
// screenshots. Drawing into our own frame buffer is the decision here: a screenshot taken
// between frames reads exactly the last frame, whatever the window's buffer swap did to its
// back buffer, and offscreen runs need no window surface at all.
//
// The graphics quality the player wishes is resolved here against the driver (GraphicsPreset.h)
// and applied between frames. Below full render scale the world is drawn into a smaller frame
// buffer of its own and stretched over the frame, the interface then drawn at full size.
//
// Needs a current OpenGL 3.3 core (or OpenGL ES 3.0) context for its whole life, and uses
// nothing beyond what both offer. The interface takes a handful of draws: one per atlas page
// used. Steady-state frames allocate nothing: the vertex buffer is
// refilled in place and only grows.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/render/AtlasPacker.h"
#include "platform/render/Camera.h"
#include "platform/render/Font.h"
#include "platform/render/GlTarget.h"
#include "platform/render/GraphicsPreset.h"
#include "platform/render/RenderList.h"
#include "platform/render/Screenshot.h"
#include "platform/render/UiBatch.h"
#include "platform/render/WorldRenderer.h"

namespace fo {

class Log;
class Scene;

class GlRenderer final : public UiAtlas {
 public:
  static constexpr int kPageSize = 2048;  // the smallest maximum texture size ES 3.0 promises
  static constexpr int kMaxPages = 4;

  // Builds shaders, buffers and the font's glyphs, drawing at the quality wished (logged once,
  // resolved); nothing (and why in `error`) when the context lacks what it needs. A missing font
  // is not fatal: labels are then not drawn (one log line).
  static std::unique_ptr<GlRenderer> Create(Log& log, GraphicsQuality wish, std::string& error);
  ~GlRenderer() override;

  // The frame, in order: the cameras' pictures, then the after-render quads and the interface.
  // The picture is width × height pixels.
  void DrawWorld(const Scene* scene, int width, int height);
  void DrawOverlays(const Scene* scene);
  // Copies the frame to the default frame buffer (the window of windowWidth × windowHeight
  // pixels), scaled into the rectangle at x, y (from the top-left) of width × height, and clears
  // the rest of the window to black.
  void Present(int x, int y, int width, int height, int windowWidth, int windowHeight);
  // The last frame drawn.
  bool ReadFrame(FramePixels& frame) const;
  // Waits until the GPU has finished every command given so far. A run that shows no frames
  // (offscreen) calls it once a frame: nothing else bounds the queue of a software driver.
  void Finish();
  // Lets go of what the scene that has just gone was the only one to use, and takes up the
  // textures of the one that has come (WorldRenderer::PrepareTextures).
  void SceneChanged(const Scene& scene);

  // Draws at the quality wished from the next frame on (call between frames). Nothing to do
  // while the wish stays; a new one is resolved, logged and applied, its programs compiled the
  // first time (WorldRenderer::SetPreset). A preset that cannot be built is logged and the one
  // in effect stays.
  void ApplyQuality(GraphicsQuality wish);
  const GraphicsPreset& preset() const { return world_->preset(); }
  std::size_t mipmapGenerations() const { return world_->mipmapGenerations(); }

  // The buttons to draw held down (UiBatch.h); null for none.
  void setPressedButtons(const PressedButtons* pressed) { batch_.setPressedButtons(pressed); }

  const std::string& description() const { return description_; }  // GL version and renderer
  std::size_t lastDrawCount() const { return lastDrawCount_; }
  const WorldFrameStats& worldStats() const { return world_->stats(); }

  // UiAtlas.
  AtlasRegion White() override { return white_; }
  AtlasRegion Knob() override { return knob_; }
  std::optional<AtlasRegion> SpriteRegion(const Sprite& sprite) override;
  std::optional<AtlasRegion> GlyphRegion(const Glyph& glyph) override;
  std::optional<AtlasRegion> TextureRegion(const std::shared_ptr<RenderTexture>& texture) override;

 private:
  // Sprites are known by address: the sprite library keeps every sprite for the whole run and
  // outlives the renderer. New pixels registered for a path show as a changed pixel buffer.
  struct SpriteEntry {
    const std::uint8_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    std::optional<AtlasRegion> region;
  };

  explicit GlRenderer(Log& log) : log_(log) {}
  bool Initialise(GraphicsQuality wish, std::string& error);
  void Resize(GlTarget& target, int width, int height);
  void LogQuality();
  void DrawBatch();
  // Uploads width × height RGBA pixels with a 1-pixel border that repeats their edge, so that
  // filtering never reaches a neighbour; nothing when no page has room.
  std::optional<AtlasRegion> Upload(const std::uint8_t* rgba, int width, int height);
  unsigned PageTexture(int page);

  Log& log_;
  std::string description_;
  std::string rendererName_;  // GL_RENDERER
  AtlasPacker packer_{kPageSize, kMaxPages};
  std::vector<unsigned> pages_;
  AtlasRegion white_;
  AtlasRegion knob_;
  std::unique_ptr<Font> font_;
  std::unordered_map<const Glyph*, std::optional<AtlasRegion>> glyphs_;
  std::unordered_map<const Sprite*, SpriteEntry> sprites_;
  std::vector<std::uint8_t> staging_;  // a picture with its border, on its way to a page
  std::unique_ptr<WorldRenderer> world_;
  RenderList list_;
  UiBatch batch_;
  std::size_t lastDrawCount_ = 0;

  unsigned uiProgram_ = 0;
  int uiViewport_ = -1;
  unsigned uiVertexArray_ = 0;
  unsigned uiVertexBuffer_ = 0;
  unsigned uiIndexBuffer_ = 0;
  std::size_t vertexCapacity_ = 0;  // bytes
  std::size_t indexQuads_ = 0;
  GlTarget frame_;        // the whole frame, world and interface
  GlTarget worldTarget_;  // the world below full render scale (none otherwise)
  GraphicsQuality wish_ = GraphicsQuality::Auto;
};

}  // namespace fo
