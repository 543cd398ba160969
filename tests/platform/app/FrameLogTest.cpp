// The frame log: one line per frame with its wall time in milliseconds, the frame's own work
// only (a scene load at its end included, the wait between frames not), and every way of
// failing to write told as such.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/app/FrameLog.h"
#include "platform/core/Core.h"
#include "platform/core/CoreTestSupport.h"

namespace fo {
namespace {

using ::testing::HasSubstr;

double fakeNow = 0.0;
double FakeClock() {
  return fakeNow;
}

// Takes the given seconds of the clock in each update, as a frame's work would.
class Work : public Component {
 public:
  FO_COMPONENT(Work)
  void OnUpdate() override { fakeNow += seconds; }
  double seconds = 0.0;
};

std::filesystem::path Scratch(const std::string& name) {
  return std::filesystem::temp_directory_path() /
         ("fo_frame_log_" + std::to_string(::getpid()) + "_" + name);
}

std::vector<std::string> Lines(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);)
    lines.push_back(line);
  return lines;
}

TEST(FrameLog, EachFrameIsALineOfItsOwnWorkInMilliseconds) {
  const std::filesystem::path path = Scratch("frames.txt");
  std::string error;
  auto log = FrameLog::Open(path, error, &FakeClock);
  ASSERT_TRUE(log) << error;
  Engine engine;
  engine.AddSystem(*log);
  Work* work = nullptr;
  testing::LoadTestScene(
      engine, [&](Scene& scene) { work = &scene.CreateObject("worker").AddComponent<Work>(); });
  // A scene built at the end of a frame is that frame's work too.
  engine.AddScene("heavy", [](Scene& scene) {
    fakeNow += 0.5;
    scene.CreateObject("empty");
  });
  fakeNow = 100.0;
  work->seconds = 0.016;
  engine.RunFrame();
  fakeNow += 3.0;  // between frames: a window holding its rate, not the frame's
  work->seconds = 0.0425;
  engine.RunFrame();
  work->seconds = 0.0;
  engine.LoadScene(engine.FindScene("heavy"));
  engine.RunFrame();
  engine.RunFrame();
  engine.RemoveSystem(*log);
  EXPECT_EQ(log->framesWritten(), 4u);
  ASSERT_TRUE(log->Close(error)) << error;
  EXPECT_EQ(Lines(path), (std::vector<std::string>{"16.000", "42.500", "500.000", "0.000"}));
  std::filesystem::remove(path);
}

TEST(FrameLog, APathThatCannotBeWrittenIsRefusedWithItsReason) {
  const std::filesystem::path folder = Scratch("folder");
  std::filesystem::create_directories(folder);
  struct Case {
    std::filesystem::path path;
    const char* reason;
  };
  for (const Case& c : {Case{folder, "Is a directory"},
                        Case{folder / "missing" / "frames.txt", "No such file or directory"}}) {
    std::string error;
    EXPECT_FALSE(FrameLog::Open(c.path, error)) << c.path;
    EXPECT_THAT(error, HasSubstr(c.path.string()));
    EXPECT_THAT(error, HasSubstr(c.reason));
  }
  std::filesystem::remove_all(folder);
}

// A full disk takes the lines into the file's buffer and refuses them when it is written out:
// the run is told at the end, never left believing the log complete.
TEST(FrameLog, LinesThatCouldNotBeWrittenFailTheClose) {
  std::string error;
  auto log = FrameLog::Open("/dev/full", error, &FakeClock);
  if (!log) GTEST_SKIP() << "no /dev/full here: " << error;
  Engine engine;
  engine.AddSystem(*log);
  testing::LoadTestScene(engine, [](Scene& scene) { scene.CreateObject("empty"); });
  for (int i = 0; i < 3; ++i)
    engine.RunFrame();
  engine.RemoveSystem(*log);
  EXPECT_FALSE(log->Close(error));
  EXPECT_THAT(error, HasSubstr("/dev/full"));
  EXPECT_THAT(error, HasSubstr("No space left on device"));
}

}  // namespace
}  // namespace fo
