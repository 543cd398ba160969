#include "platform/render/Screenshot.h"

#include <stb/stb_image_write.h>

#include <cstring>
#include <filesystem>

namespace fo {

bool WritePng(const std::string& path, const FramePixels& frame, std::string& error) {
  const std::size_t pixels = static_cast<std::size_t>(frame.width) * frame.height;
  if (frame.width <= 0 || frame.height <= 0 || frame.rgba.size() != pixels * 4) {
    error = "there is no frame to write";
    return false;
  }
  std::vector<std::uint8_t> rgb(pixels * 3);
  for (std::size_t i = 0; i < pixels; ++i)
    std::memcpy(&rgb[i * 3], &frame.rgba[i * 4], 3);
  const std::filesystem::path target(path);
  std::error_code ignored;
  if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), ignored);
  if (stbi_write_png(path.c_str(), frame.width, frame.height, 3, rgb.data(), frame.width * 3) ==
      0) {
    error = "cannot write " + path;
    return false;
  }
  return true;
}

bool IsBlank(const FramePixels& frame) {
  if (frame.rgba.size() < 4) return true;
  const std::uint8_t* first = frame.rgba.data();
  for (std::size_t i = 4; i + 3 < frame.rgba.size(); i += 4) {
    if (std::memcmp(first, &frame.rgba[i], 3) != 0) return false;
  }
  return true;
}

}  // namespace fo
