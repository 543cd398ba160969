/*
 * Turns frames into PNG files and back, judges where a script may write one, and compares frames.
 * Both writers check the frame's size, encode the whole PNG in memory and only then open the file,
 * so a failed encoding leaves the disk untouched. They do not judge the path themselves: a caller
 * acting for a script has to ask ScreenshotPathProblem first. Frames read back have four channels
 * a pixel, the layout that the blank test and the comparison step through.
 */
#include "platform/render/Screenshot.h"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/core/InputText.h"

namespace fo {
namespace {

namespace fs = std::filesystem;

std::string Quoted(const std::string& path) {
  return "\"" + Excerpt(path) + "\"";
}

bool HasPixels(const FramePixels& frame, std::string& error) {
  // Widened before multiplying, so a large frame does not overflow int. A 2 × 2 frame must hold
  // exactly 16 bytes.
  const std::size_t pixels = static_cast<std::size_t>(frame.width) * frame.height;
  if (frame.width > 0 && frame.height > 0 && frame.rgba.size() == pixels * 4) return true;
  error = "there is no frame to write";
  return false;
}

// The encoder's output callback: `context` is the vector handed to stbi_write_png_to_func, and
// appending keeps the bytes in order however many pieces they come in.
void Append(void* context, void* data, int size) {
  auto& bytes = *static_cast<std::vector<std::uint8_t>*>(context);
  const auto* begin = static_cast<const std::uint8_t*>(data);
  bytes.insert(bytes.end(), begin, begin + size);
}

// Every byte reaches the file, or false with the system's reason: stdio keeps a write's error
// until the buffer is flushed, and a full disk often shows only then, or at the close.
bool WriteAll(const std::string& path, const std::vector<std::uint8_t>& bytes, std::string& why) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) {
    why = std::strerror(errno);
    return false;
  }
  const bool written =
      std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size() && std::fflush(file) == 0;
  // Read before fclose, which may set errno anew.
  if (!written) why = std::strerror(errno);
  // Closed after a failed write too, so the handle is not leaked; the close gives the reason only
  // when the write itself went well.
  const bool closed = std::fclose(file) == 0;
  if (written && !closed) why = std::strerror(errno);
  return written && closed;
}

// Rows of `channels` bytes a pixel, into a PNG at `path` (its folders made as needed).
bool WriteChannels(const std::string& path, const FramePixels& frame, int channels,
                   const std::uint8_t* data, std::string& error) {
  std::vector<std::uint8_t> png;
  if (stbi_write_png_to_func(Append, &png, frame.width, frame.height, channels, data,
                             frame.width * channels) == 0) {
    error = "cannot encode the frame as a PNG";
    return false;
  }
  const fs::path target(path);
  std::error_code ignored;
  // A failure here needs no report of its own: opening the file then fails and gives the reason.
  if (target.has_parent_path()) fs::create_directories(target.parent_path(), ignored);
  std::string why;
  if (!WriteAll(path, png, why)) {
    // Half a PNG is worse than none; a device (/dev/full) is left alone.
    if (fs::is_regular_file(target, ignored)) fs::remove(target, ignored);
    error = "cannot write " + Quoted(path) + " (" + why + ")";
    return false;
  }
  return true;
}

}  // namespace

bool WritePng(const std::string& path, const FramePixels& frame, std::string& error) {
  if (!HasPixels(frame, error)) return false;
  const std::size_t pixels = static_cast<std::size_t>(frame.width) * frame.height;
  // Packs four bytes a pixel into three: pixel 2 moves from bytes 8 to 10 to bytes 6 to 8.
  std::vector<std::uint8_t> rgb(pixels * 3);
  for (std::size_t i = 0; i < pixels; ++i)
    std::memcpy(&rgb[i * 3], &frame.rgba[i * 4], 3);
  return WriteChannels(path, frame, 3, rgb.data(), error);
}

bool WriteRgbaPng(const std::string& path, const FramePixels& frame, std::string& error) {
  return HasPixels(frame, error) && WriteChannels(path, frame, 4, frame.rgba.data(), error);
}

std::string ScreenshotPathProblem(const std::string& path, std::span<const fs::path> guarded) {
  const fs::path wanted(path);
  if (path.empty()) return "needs the name of a file";
  const std::string inside = " (a screenshot goes to a relative path within the working directory)";
  if (wanted.is_absolute()) return Quoted(path) + " is an absolute path" + inside;
  // Compares whole path components, so "a/../b.png" is refused while "a..b.png" passes.
  if (std::ranges::find(wanted, fs::path("..")) != wanted.end()) {
    return Quoted(path) + " climbs out with \"..\"" + inside;
  }
  std::error_code failed;
  const fs::path base = fs::weakly_canonical(fs::current_path(failed), failed);
  // The weak form accepts a file that does not exist yet, and still follows the links in the part
  // of the path that does.
  const fs::path target = fs::weakly_canonical(base / wanted, failed);
  if (failed) return "cannot follow " + Quoted(path) + " (" + failed.message() + ")";
  // Compared component by component: with a base of /work/game, the target /work/game2/a.png
  // differs at "game2", where a comparison of plain text would see a matching prefix. A target
  // equal to the base, as "." gives, is refused as well.
  const auto [in_base, in_target] = std::ranges::mismatch(base, target);
  if (in_base != base.end() || in_target == target.end()) {
    return Quoted(path) + " leads out of the working directory through a symbolic link" + inside;
  }
  for (const fs::path& file : guarded) {
    for (const char* companion : {"", "-wal", "-shm", "-journal"}) {
      std::error_code unknown;
      // A relative guarded path is taken from the working directory; an absolute one replaces
      // `base` in the join. The empty companion stands for the file itself.
      const fs::path own = fs::weakly_canonical(base / (file.string() + companion), unknown);
      if (!unknown && own == target) {
        return Quoted(path) + " is a file of the open preference store, which a screenshot " +
               "must not overwrite";
      }
    }
  }
  return {};
}

bool IsBlank(const FramePixels& frame) {
  if (frame.rgba.size() < 4) return true;
  const std::uint8_t* first = frame.rgba.data();
  for (std::size_t i = 4; i + 3 < frame.rgba.size(); i += 4) {
    // Matching the first pixel is enough for all to match one another. Alpha is left out.
    if (std::memcmp(first, &frame.rgba[i], 3) != 0) return false;
  }
  return true;
}

bool ReadPng(const std::string& path, FramePixels& frame, std::string& error) {
  int width = 0;
  int height = 0;
  int channels = 0;
  // The 4 asks for RGBA whatever the file holds; `channels` receives the file's own count and is
  // not used.
  stbi_uc* pixels = stbi_load(path.c_str(), &width, &height, &channels, 4);
  if (pixels == nullptr) {
    error = "cannot read " + Quoted(path) + " as a PNG (" + stbi_failure_reason() + ")";
    return false;
  }
  // The frame is changed only from here on, so a failed read leaves it as it was.
  frame.width = width;
  frame.height = height;
  frame.rgba.assign(pixels, pixels + static_cast<std::size_t>(width) * height * 4);
  stbi_image_free(pixels);
  return true;
}

bool ReadPngSize(const std::string& path, int& width, int& height, std::string& error) {
  int channels = 0;
  if (stbi_info(path.c_str(), &width, &height, &channels) == 0) {
    error = "cannot read " + Quoted(path) + " as a PNG (" + stbi_failure_reason() + ")";
    return false;
  }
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
        // The bytes are subtracted as ints, so the difference keeps its sign until abs. 100
        // against 124 counts as equal, 100 against 125 as changed.
        if (std::abs(a.rgba[at + c] - b.rgba[at + c]) > kPixelTolerance) {
          ++changed;
          // One differing channel settles it, so a pixel is counted once.
          break;
        }
      }
    }
  }
  // The area is above zero by the check at the top; 5 changed pixels in a 10 × 10 rectangle give
  // 0.05.
  return static_cast<double>(changed) / (static_cast<double>(w) * h);
}

}  // namespace fo
