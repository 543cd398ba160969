#include "platform/render/Texture.h"

namespace fo {

Texture BlankTexture(std::string name, int width, int height) {
  Texture texture;
  texture.name = std::move(name);
  texture.width = width;
  texture.height = height;
  texture.rgba.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 255);
  return texture;
}

}  // namespace fo
