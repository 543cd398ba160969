/*
 * Builds RGBA pictures in memory: PaintTexture starts from BlankTexture's opaque white buffer and
 * overwrites each texel with the colour its callback returns.
 */
#include "platform/render/Texture.h"

#include <cmath>

namespace fo {

Texture BlankTexture(std::string name, int width, int height) {
  Texture texture;
  texture.name = std::move(name);
  texture.width = width;
  texture.height = height;
  texture.rgba.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 255);
  return texture;
}

Texture PaintTexture(std::string name, int size, const std::function<Vec4(Vec2 at)>& paint) {
  Texture texture = BlankTexture(std::move(name), size, size);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      // The half samples texel centres: with size 4, x runs from -0.75 to 0.75 and never touches
      // the edges.
      const Vec2 at = (Vec2(static_cast<float>(x), static_cast<float>(y)) + 0.5f) /
                          static_cast<float>(size) * 2.0f -
                      1.0f;
      // Clamped first, so the rounded value fits a byte.
      const Vec4 colour = glm::clamp(paint(at), Vec4(0.0f), Vec4(1.0f));
      std::uint8_t* texel = &texture.rgba[(static_cast<std::size_t>(y) * size + x) * 4];
      for (int c = 0; c < 4; ++c)
        texel[c] = static_cast<std::uint8_t>(std::lround(colour[c] * 255.0f));
    }
  }
  return texture;
}

}  // namespace fo
