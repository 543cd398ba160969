// Screenshots: a frame's pixels to a PNG file, and the test of a frame that shows nothing; where
// a script may write one; the size of a PNG read before its pixels.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace fo {

struct FramePixels {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  // rows from the top
};

// Writes the pixels as a PNG (opaque: the alpha channel is dropped), making its folders as
// needed; false, with the reason in `error`, when the file cannot be written in full (a full
// disk, /dev/full), in which case a regular file begun there is removed again.
bool WritePng(const std::string& path, const FramePixels& frame, std::string& error);
// The same with the alpha channel kept (pictures with transparent parts, as icons).
bool WriteRgbaPng(const std::string& path, const FramePixels& frame, std::string& error);

// Why a script may not write a screenshot to `path`, or nothing when it may: it must be a
// relative path without "..", which stays within the working directory also after symbolic
// links are followed, and none of `guarded` or their SQLite companions ("-wal", "-shm",
// "-journal"): the open preference store's file. Names are quoted as excerpts.
std::string ScreenshotPathProblem(const std::string& path,
                                  std::span<const std::filesystem::path> guarded);

// Blank: no pixels, or every pixel of one colour — nothing drawn over the clear.
bool IsBlank(const FramePixels& frame);

// Reads a PNG (as WritePng writes them); false, with the reason in `error`, when it cannot.
bool ReadPng(const std::string& path, FramePixels& frame, std::string& error);
// The width and height a PNG's header gives, without decoding its pixels.
bool ReadPngSize(const std::string& path, int& width, int& height, std::string& error);

// How much of a rectangle of pixels (x, y from the top-left, w × h) differs between two frames
// of one size: the fraction of its pixels with a channel more than kPixelTolerance apart.
// Nothing when the rectangle does not lie within both frames.
inline constexpr int kPixelTolerance = 24;
std::optional<double> ChangedFraction(const FramePixels& a, const FramePixels& b, int x, int y,
                                      int w, int h);

}  // namespace fo
