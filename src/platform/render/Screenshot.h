// Screenshots: a frame's pixels to a PNG file, and the test of a frame that shows nothing.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace fo {

struct FramePixels {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  // rows from the top
};

// Writes the pixels as a PNG (opaque: the alpha channel is dropped); false, with the reason in
// `error`, when the file cannot be written.
bool WritePng(const std::string& path, const FramePixels& frame, std::string& error);

// Blank: no pixels, or every pixel of one colour — nothing drawn over the clear.
bool IsBlank(const FramePixels& frame);

}  // namespace fo
