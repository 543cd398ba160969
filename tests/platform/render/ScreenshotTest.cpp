// Screenshots read back as written, and regions of two frames compared pixel by pixel, with a
// tolerance for the small differences filtering makes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/render/Screenshot.h"

namespace fo {
namespace {

// Fills all four bytes of each pixel with the level, alpha included, so Grey(16, 8, 60) is not
// opaque: its alpha is 60.
FramePixels Grey(int width, int height, std::uint8_t level) {
  FramePixels frame;
  frame.width = width;
  frame.height = height;
  frame.rgba.assign(static_cast<std::size_t>(width) * height * 4, level);
  return frame;
}

// Overwrites the red byte only and leaves green, blue and alpha alone. Rows are stored one after
// another, four bytes a pixel: in a frame 40 wide, (10, 10) starts at byte (10 * 40 + 10) * 4 =
// 1640. Nothing is clipped, so the rectangle must lie within the frame.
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
  // A difference of exactly the tolerance still counts as unchanged. The sum has to fit in a byte,
  // or the red value would wrap round.
  Paint(after, 30, 20, 5, 5, 100 + kPixelTolerance);  // within the tolerance: not a change
  struct Case {
    int x, y, w, h;
    double share;
  };
  // The first patch covers 10 * 5 = 50 of the frame's 40 * 30 = 1200 pixels. The last region spans
  // columns 5 to 14 and the patch starts at column 10, so half of it changed.
  for (const Case& c :
       {Case{10, 10, 10, 5, 1.0}, Case{0, 0, 40, 30, 50.0 / 1200.0}, Case{0, 0, 10, 10, 0.0},
        Case{30, 20, 5, 5, 0.0}, Case{5, 10, 10, 5, 0.5}}) {
    const auto share = ChangedFraction(before, after, c.x, c.y, c.w, c.h);
    ASSERT_TRUE(share.has_value());
    EXPECT_NEAR(*share, c.share, 1e-9) << c.x << " " << c.y << " " << c.w << " " << c.h;
  }
  // Columns 35 to 44 run past the width of 40. The region is refused rather than cut to fit, which
  // would give a share of some other region.
  EXPECT_FALSE(ChangedFraction(before, after, 35, 0, 10, 10)) << "out of the frame";
  EXPECT_FALSE(ChangedFraction(before, Grey(20, 30, 100), 0, 0, 5, 5)) << "frames of two sizes";
  EXPECT_FALSE(ChangedFraction(before, after, 0, 0, 0, 5)) << "an empty region";
}

TEST(Screenshot, APngReadsBackAsItWasWritten) {
  // The process id keeps test processes that run at the same time from writing to one another's
  // file.
  const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                     ("fo_screenshot_test_" + std::to_string(::getpid()) + ".png");
  FramePixels frame = Grey(16, 8, 60);
  Paint(frame, 2, 3, 4, 2, 200);
  std::string error;
  ASSERT_TRUE(WritePng(path.string(), frame, error)) << error;
  FramePixels read;
  ASSERT_TRUE(ReadPng(path.string(), read, error)) << error;
  // The frame's alpha is 60 and WritePng stores an opaque picture, so a share of exactly 0 also
  // needs the comparison to leave alpha out.
  EXPECT_EQ(*ChangedFraction(frame, read, 0, 0, 16, 8), 0.0);
  std::filesystem::remove(path);
  EXPECT_FALSE(ReadPng(path.string(), read, error));
  EXPECT_NE(error.find("cannot read"), std::string::npos) << error;
}

// A write that does not reach the disk in full is a failure, not a success with nothing
// written: /dev/full fails every write, as a full disk does.
TEST(Screenshot, AWriteThatDoesNotReachTheDiskFails) {
  std::string error;
  // Opening /dev/full succeeds and the error comes with the writing. Buffered output may report it
  // only when flushed or closed, so success can't be claimed before that.
  EXPECT_FALSE(WritePng("/dev/full", Grey(64, 64, 90), error));
  EXPECT_NE(error.find("cannot write \"/dev/full\" (No space left on device)"), std::string::npos)
      << error;
  const std::string long_name = "/nonexistent/" + std::string(5000, 'n') + ".png";
  EXPECT_FALSE(WritePng(long_name, Grey(4, 4, 90), error));
  EXPECT_LT(error.size(), 300u) << "the name is quoted as an excerpt";
}

// A picture's size comes from its header, before anything is decoded: a file of a few bytes
// can claim a picture of gigabytes.
TEST(Screenshot, APngSizeIsReadFromItsHeaderAlone) {
  const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                     ("fo_screenshot_size_" + std::to_string(::getpid()) + ".png");
  std::string error;
  ASSERT_TRUE(WritePng(path.string(), Grey(16, 8, 60), error)) << error;
  int width = 0;
  int height = 0;
  ASSERT_TRUE(ReadPngSize(path.string(), width, height, error)) << error;
  EXPECT_EQ(width, 16);
  EXPECT_EQ(height, 8);
  {
    std::fstream png(path, std::ios::in | std::ios::out | std::ios::binary);
    // The offset is the 8-byte PNG signature plus the header chunk's 4-byte length and 4-byte
    // type.
    png.seekp(16);  // the header chunk's width and height, big-endian
    // The length is given because the text contains zero bytes. Each number is 0x00004000, or
    // 16384. The chunk's checksum and the pixel data still belong to the 16 by 8 picture, so
    // reading the size must depend on neither.
    png.write("\x00\x00\x40\x00\x00\x00\x40\x00", 8);
  }
  ASSERT_TRUE(ReadPngSize(path.string(), width, height, error)) << error;
  EXPECT_EQ(width, 16384);
  EXPECT_EQ(height, 16384);
  std::filesystem::remove(path);
  EXPECT_FALSE(ReadPngSize(path.string(), width, height, error));
}

// Where a script's screenshot may go: below the working directory, never the store.
TEST(Screenshot, AScriptWritesScreenshotsOnlyWithinTheWorkingDirectory) {
  namespace fs = std::filesystem;
  // The store is guarded by its path alone; the test creates no such file. The names SQLite gives
  // its companions, with -wal and -shm added, have to be refused along with it.
  const fs::path store = fs::current_path() / "progress.db";
  const fs::path guarded[] = {store};
  struct Case {
    std::string path;
    const char* problem;  // empty: allowed
  };
  const fs::path outside = fs::temp_directory_path() / "x.png";
  const std::string link = "fo_screenshot_link_" + std::to_string(::getpid());
  // Clears a link left by an earlier run with the same process id, since creating one over an
  // existing name would throw.
  fs::remove(link);
  // A path through this link is relative and has no "..", so only resolving the link shows that it
  // leads outside.
  fs::create_directory_symlink("/", link);
  for (const Case& c : {
           // The docs row would end up inside the working directory once normalised and is refused
           // all the same: a ".." is enough. The guarded rows show that a leading "./" does not
           // hide the store.
           Case{"shots/mission.png", ""},
           Case{"mission.png", ""},
           Case{"./docs/../docs.png", "climbs out with \"..\""},
           Case{"../../x.png", "climbs out with \"..\""},
           Case{outside.string(), "is an absolute path"},
           Case{link + "/tmp/x.png", "leads out of the working directory through a symbolic link"},
           Case{"progress.db", "is a file of the open preference store"},
           Case{"./progress.db-wal", "is a file of the open preference store"},
           Case{"progress.db-shm", "is a file of the open preference store"},
           Case{"", "needs the name of a file"},
       }) {
    const std::string problem = ScreenshotPathProblem(c.path, guarded);
    // Allowed paths need a branch of their own: searching for an empty text succeeds in any
    // message, so the check below would accept a refusal.
    if (*c.problem == '\0') {
      EXPECT_EQ(problem, "") << c.path;
    } else {
      EXPECT_NE(problem.find(c.problem), std::string::npos) << c.path << ": " << problem;
    }
  }
  // Removes the link itself and not the directory it points to.
  fs::remove(link);
  const std::string problem = ScreenshotPathProblem("../" + std::string(5000, 'n'), guarded);
  EXPECT_LT(problem.size(), 300u) << "the name is quoted as an excerpt";
}

// Icons keep their transparency; screenshots are opaque.
TEST(Screenshot, AnRgbaPngKeepsItsAlphaAndAScreenshotDropsIt) {
  const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                     ("fo_rgba_png_test_" + std::to_string(::getpid()) + ".png");
  FramePixels frame = Grey(4, 2, 90);
  // Alpha runs from 0 to 7 * 36 = 252 over the 4 * 2 pixels, so each has its own value and all fit
  // in a byte.
  for (std::size_t i = 0; i < 8; ++i)
    frame.rgba[i * 4 + 3] = static_cast<std::uint8_t>(i * 36);
  std::string error;
  FramePixels read;
  ASSERT_TRUE(WriteRgbaPng(path.string(), frame, error)) << error;
  ASSERT_TRUE(ReadPng(path.string(), read, error)) << error;
  // Every byte must match, even in the first pixel, whose alpha is 0. Colours may therefore not be
  // multiplied by alpha or cleared where nothing shows.
  EXPECT_EQ(read.rgba, frame.rgba);
  ASSERT_TRUE(WritePng(path.string(), frame, error)) << error;
  ASSERT_TRUE(ReadPng(path.string(), read, error)) << error;
  // This pixel's alpha was 0 in the frame, so 255 can't have been carried over from it.
  EXPECT_EQ(read.rgba[3], 255);
  std::filesystem::remove(path);
  EXPECT_FALSE(WriteRgbaPng(path.string(), FramePixels{}, error));
}

}  // namespace
}  // namespace fo
