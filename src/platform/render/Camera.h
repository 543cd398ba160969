// A camera: the view the world is drawn from, and the after-render hook's immediate-mode quads.
//
// A camera draws the objects on the layers of its culling mask, in perspective (a field of view)
// or orthographically (a half-height in metres, for maps), into the frame or, with a target
// texture, into a picture that the interface shows (RawImage.h). Cameras with a target draw
// first; the others draw in rising depth, each over the ones before.
//
// Components that draw over a camera's picture (a screen fade) do it from OnPostRender with
// DrawQuad, in the camera's view units: (0, 0) the lower-left corner, (1, 1) the upper-right
// one, as an orthographic projection of the view gives them. The quads of a frame are drawn
// over that camera's picture and under the user interface; a run without a renderer keeps only
// the current frame's quads, so nothing piles up headless.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Vector.h"

namespace fo {

// A picture a camera draws into, of a fixed size in pixels. Data only: the renderer keeps the
// GPU side for as long as the picture lives.
struct RenderTexture {
  int width = 256;
  int height = 256;
};

// What a camera draws before the world: the plain sky and ground, its background colour, only a
// fresh depth (it draws over the cameras before it), or nothing.
enum class CameraClear : std::uint8_t { kSkybox, kSolidColor, kDepth, kNothing };

std::string FieldText(CameraClear clear);  // "Skybox", "SolidColor", "Depth", "Nothing"
bool ParseFieldText(CameraClear& clear, std::string_view text);

struct ViewQuad {
  std::array<Vec2, 4> corners;  // view units, in drawing order around the quad
  Vec4 color{1.0f};             // alpha-blended over the picture
};

class Camera : public Component {
 public:
  FO_COMPONENT(Camera)

  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  float depth = 0.0f;  // cameras draw in rising depth, each over the ones before
  CameraClear clearFlags = CameraClear::kSkybox;
  Vec4 backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
  int cullingMask = -1;  // bit n set: objects on layer n are drawn (-1: every layer)
  bool orthographic = false;
  float orthographicSize = 5.0f;  // half the view's height in metres, when orthographic
  std::shared_ptr<RenderTexture> targetTexture;  // none: the frame

  void Describe(Fields& fields) override;

  bool Draws(int layer) const { return (static_cast<unsigned>(cullingMask) >> layer & 1u) != 0; }

  // The view for a picture of that width over height; left-handed like the world (z forward).
  Mat4 projectionMatrix(float aspect) const;
  Mat4 worldToCameraMatrix() const;

  // Queues a quad for this frame (corners in view units, z ignored). Call from OnPostRender.
  // Keeps its storage, so a quad a frame allocates nothing once warm.
  void DrawQuad(const std::array<Vec3, 4>& corners, Vec4 color);
  // The quads queued in the current frame.
  const std::vector<ViewQuad>& quadsThisFrame() const;

 private:
  // The queue, emptied first when the frame has moved on since it was last used.
  std::vector<ViewQuad>& CurrentQuads() const;

  mutable std::vector<ViewQuad> quads_;
  mutable std::uint64_t quadsFrame_ = 0;
};

}  // namespace fo
