// Screenshots read back as written, and regions of two frames compared pixel by pixel, with a
// tolerance for the small differences filtering makes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "platform/render/Screenshot.h"

namespace fo {
namespace {

FramePixels Grey(int width, int height, std::uint8_t level) {
  FramePixels frame;
  frame.width = width;
  frame.height = height;
  frame.rgba.assign(static_cast<std::size_t>(width) * height * 4, level);
  return frame;
}

void Paint(FramePixels& frame, int x, int y, int w, int h, std::uint8_t red) {
  for (int row = y; row < y + h; ++row) {
    for (int column = x; column < x + w; ++column)
      frame.rgba[(static_cast<std::size_t>(row) * frame.width + column) * 4] = red;
  }
}

TEST(Screenshot, RegionsCompareByTheShareOfPixelsThatChanged) {
  const FramePixels before = Grey(40, 30, 100);
  FramePixels after = before;
  Paint(after, 10, 10, 10, 5, 250);                   // a soldier stepped in
  Paint(after, 30, 20, 5, 5, 100 + kPixelTolerance);  // within the tolerance: not a change
  struct Case {
    int x, y, w, h;
    double share;
  };
  for (const Case& c :
       {Case{10, 10, 10, 5, 1.0}, Case{0, 0, 40, 30, 50.0 / 1200.0}, Case{0, 0, 10, 10, 0.0},
        Case{30, 20, 5, 5, 0.0}, Case{5, 10, 10, 5, 0.5}}) {
    const auto share = ChangedFraction(before, after, c.x, c.y, c.w, c.h);
    ASSERT_TRUE(share.has_value());
    EXPECT_NEAR(*share, c.share, 1e-9) << c.x << " " << c.y << " " << c.w << " " << c.h;
  }
  EXPECT_FALSE(ChangedFraction(before, after, 35, 0, 10, 10)) << "out of the frame";
  EXPECT_FALSE(ChangedFraction(before, Grey(20, 30, 100), 0, 0, 5, 5)) << "frames of two sizes";
  EXPECT_FALSE(ChangedFraction(before, after, 0, 0, 0, 5)) << "an empty region";
}

TEST(Screenshot, APngReadsBackAsItWasWritten) {
  const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                     ("fo_screenshot_test_" + std::to_string(::getpid()) + ".png");
  FramePixels frame = Grey(16, 8, 60);
  Paint(frame, 2, 3, 4, 2, 200);
  std::string error;
  ASSERT_TRUE(WritePng(path.string(), frame, error)) << error;
  FramePixels read;
  ASSERT_TRUE(ReadPng(path.string(), read, error)) << error;
  EXPECT_EQ(*ChangedFraction(frame, read, 0, 0, 16, 8), 0.0);
  std::filesystem::remove(path);
  EXPECT_FALSE(ReadPng(path.string(), read, error));
  EXPECT_NE(error.find("cannot read"), std::string::npos) << error;
}

// Icons keep their transparency; screenshots are opaque.
TEST(Screenshot, AnRgbaPngKeepsItsAlphaAndAScreenshotDropsIt) {
  const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                     ("fo_rgba_png_test_" + std::to_string(::getpid()) + ".png");
  FramePixels frame = Grey(4, 2, 90);
  for (std::size_t i = 0; i < 8; ++i)
    frame.rgba[i * 4 + 3] = static_cast<std::uint8_t>(i * 36);
  std::string error;
  FramePixels read;
  ASSERT_TRUE(WriteRgbaPng(path.string(), frame, error)) << error;
  ASSERT_TRUE(ReadPng(path.string(), read, error)) << error;
  EXPECT_EQ(read.rgba, frame.rgba);
  ASSERT_TRUE(WritePng(path.string(), frame, error)) << error;
  ASSERT_TRUE(ReadPng(path.string(), read, error)) << error;
  EXPECT_EQ(read.rgba[3], 255);
  std::filesystem::remove(path);
  EXPECT_FALSE(WriteRgbaPng(path.string(), FramePixels{}, error));
}

}  // namespace
}  // namespace fo
