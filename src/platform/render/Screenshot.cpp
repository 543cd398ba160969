#include "platform/render/Screenshot.h"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace fo {

namespace {

bool HasPixels(const FramePixels& frame, std::string& error) {
  const std::size_t pixels = static_cast<std::size_t>(frame.width) * frame.height;
  if (frame.width > 0 && frame.height > 0 && frame.rgba.size() == pixels * 4) return true;
  error = "there is no frame to write";
  return false;
}

// Rows of `channels` bytes a pixel, into a PNG at `path` (its folders made as needed).
bool WriteChannels(const std::string& path, const FramePixels& frame, int channels,
                   const std::uint8_t* data, std::string& error) {
  const std::filesystem::path target(path);
  std::error_code ignored;
  if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), ignored);
  if (stbi_write_png(path.c_str(), frame.width, frame.height, channels, data,
                     frame.width * channels) == 0) {
    error = "cannot write " + path;
    return false;
  }
  return true;
}

}  // namespace

bool WritePng(const std::string& path, const FramePixels& frame, std::string& error) {
  if (!HasPixels(frame, error)) return false;
  const std::size_t pixels = static_cast<std::size_t>(frame.width) * frame.height;
  std::vector<std::uint8_t> rgb(pixels * 3);
  for (std::size_t i = 0; i < pixels; ++i)
    std::memcpy(&rgb[i * 3], &frame.rgba[i * 4], 3);
  return WriteChannels(path, frame, 3, rgb.data(), error);
}

bool WriteRgbaPng(const std::string& path, const FramePixels& frame, std::string& error) {
  return HasPixels(frame, error) && WriteChannels(path, frame, 4, frame.rgba.data(), error);
}

bool IsBlank(const FramePixels& frame) {
  if (frame.rgba.size() < 4) return true;
  const std::uint8_t* first = frame.rgba.data();
  for (std::size_t i = 4; i + 3 < frame.rgba.size(); i += 4) {
    if (std::memcmp(first, &frame.rgba[i], 3) != 0) return false;
  }
  return true;
}

bool ReadPng(const std::string& path, FramePixels& frame, std::string& error) {
  int width = 0;
  int height = 0;
  int channels = 0;
  stbi_uc* pixels = stbi_load(path.c_str(), &width, &height, &channels, 4);
  if (pixels == nullptr) {
    error = "cannot read " + path + " as a PNG (" + stbi_failure_reason() + ")";
    return false;
  }
  frame.width = width;
  frame.height = height;
  frame.rgba.assign(pixels, pixels + static_cast<std::size_t>(width) * height * 4);
  stbi_image_free(pixels);
  return true;
}

std::optional<double> ChangedFraction(const FramePixels& a, const FramePixels& b, int x, int y,
                                      int w, int h) {
  if (a.width != b.width || a.height != b.height || w <= 0 || h <= 0 || x < 0 || y < 0 ||
      x + w > a.width || y + h > a.height) {
    return std::nullopt;
  }
  long changed = 0;
  for (int row = y; row < y + h; ++row) {
    for (int column = x; column < x + w; ++column) {
      const std::size_t at = (static_cast<std::size_t>(row) * a.width + column) * 4;
      for (int c = 0; c < 3; ++c) {
        if (std::abs(a.rgba[at + c] - b.rgba[at + c]) > kPixelTolerance) {
          ++changed;
          break;
        }
      }
    }
  }
  return static_cast<double>(changed) / (static_cast<double>(w) * h);
}

}  // namespace fo
