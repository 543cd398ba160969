// A picture made in code for surfaces (bricks, planks, grass), shared read-only by the materials
// that use it. Data only: the renderer uploads it the first time something drawn uses it, with
// mipmaps, repeating across its edges.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/math/Vector.h"

namespace fo {

struct Texture {
  std::string name;
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  // width × height, row by row from the top, 8 bits a channel
};

// An opaque white picture of that size to paint on.
Texture BlankTexture(std::string name, int width, int height);

// A square picture painted texel by texel: `paint` is given each texel's place, -1 to 1 across
// and down from the middle, and returns its colour (RGBA, 0..1).
Texture PaintTexture(std::string name, int size, const std::function<Vec4(Vec2 at)>& paint);

}  // namespace fo
