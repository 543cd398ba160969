// The save notice on two small scenes over a store in a file, with a disk under it that fails on
// request: told when saving stops (at once, and for six seconds of real time, frozen game or
// not), once for each time it stops, and carried over a scene load rather than told again.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/app/HeadlessRuntime.h"
#include "platform/core/Core.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/ui/Ui.h"
#include "progress/Progress.h"
#include "progress/SaveNotice.h"
#include "support/FailingDisk.h"
#include "support/TestDirectory.h"

namespace fo {
namespace {

using Fault = support::FailingDisk::Fault;

constexpr int kShownFrames = 360;  // six seconds of 1/60 s frames
constexpr int kMargin = 3;         // frames either side of the end, for the sum of frame times

void BuildScene(Scene& scene) {
  GameObject& canvas = scene.CreateObject("SaveNotice");
  canvas.AddComponent<Canvas>();
  SaveNotice& notice = canvas.AddComponent<SaveNotice>();
  GameObject& box = canvas.AddChild("Notice");
  notice.box = box;
  notice.message = &box.AddComponent<Text>();
  box.SetActive(false);
}

struct SaveNoticeTest : ::testing::Test {
  SaveNoticeTest()
      : directory(support::FreshTestDirectory("fo_save_notice_")),
        runtime(RuntimeOptions{.prefsPath = (directory / "preferences.db").string()}) {
    runtime.engine().AddScene("menu", BuildScene);
    runtime.engine().AddScene("mission", BuildScene);
    runtime.engine().LoadScene(0);
    Frames(1);
  }
  ~SaveNoticeTest() override {
    std::error_code ignored;
    std::filesystem::remove_all(directory, ignored);
  }

  void Frames(int count) {
    for (int i = 0; i < count; ++i)
      runtime.engine().RunFrame();
  }
  const SaveNotice& Notice() { return *runtime.engine().scene()->FindComponent<SaveNotice>(); }
  bool Shown() { return Notice().box->activeSelf(); }
  std::string Message() { return Notice().message->text; }
  Progress progress() { return Progress(runtime.prefs()); }

  support::FailingDisk disk;
  std::filesystem::path directory;
  HeadlessRuntime runtime;
};

TEST_F(SaveNoticeTest, IsToldOnceWhenSavingStopsForSixSecondsOfRealTime) {
  progress().SetGold(10);
  Frames(10);
  EXPECT_FALSE(Shown()) << "nothing to tell";

  disk.Fail(Fault::kFull);
  progress().SetGold(4600);
  runtime.engine().setTimeScale(0.0f);  // a result screen freezes the game as it pays out
  Frames(1);
  ASSERT_TRUE(Shown());
  EXPECT_EQ(Message(), "THE DISK IS FULL");
  progress().SetCash(50);  // the same trouble: not a second telling
  Frames(kShownFrames - kMargin);
  EXPECT_TRUE(Shown());
  Frames(2 * kMargin);
  EXPECT_FALSE(Shown());
  progress().SetStars(1, 3);
  Frames(10);
  EXPECT_FALSE(Shown());

  // Saved again, then stopped again: told again.
  disk.Fail(Fault::kNone);
  progress().SetRateUs(1);
  Frames(1);
  EXPECT_FALSE(Shown());
  disk.Fail(Fault::kWriteError);
  progress().SetRateUs(1);
  Frames(1);
  EXPECT_TRUE(Shown());
  EXPECT_EQ(Message(), "THE DISK CANNOT BE WRITTEN");
}

TEST_F(SaveNoticeTest, ASceneLoadCarriesTheNoticeOnUntilItsTimeIsUp) {
  disk.Fail(Fault::kFull);
  progress().SetLevelId(2);
  Frames(60);
  ASSERT_TRUE(Shown());
  runtime.engine().LoadScene(1);
  Frames(2);  // the load at the end of the first, the new notice's first update in the second
  ASSERT_EQ(runtime.engine().sceneIndex(), 1);
  EXPECT_TRUE(Shown());
  EXPECT_EQ(Message(), "THE DISK IS FULL");
  Frames(kShownFrames - 62 - kMargin);
  EXPECT_TRUE(Shown());
  Frames(2 * kMargin);
  EXPECT_FALSE(Shown());
  runtime.engine().LoadScene(0);
  Frames(10);
  EXPECT_FALSE(Shown()) << "told already";
}

// A store that cannot be written from the start is told on the first screen.
TEST(SaveNoticeAtStart, TellsAStoreThatCannotBeWrittenOnTheFirstScreen) {
  const std::filesystem::path directory = support::FreshTestDirectory("fo_save_notice_");
  const std::string path = (directory / "preferences.db").string();
  { PreferenceStore(path).SetInt("Gold", 4500); }
  support::FailingDisk disk;
  disk.Fail(Fault::kFull);
  {
    HeadlessRuntime runtime(RuntimeOptions{.prefsPath = path});
    runtime.engine().AddScene("boot", BuildScene);
    runtime.engine().LoadScene(0);
    runtime.engine().RunFrame();
    const SaveNotice* notice = runtime.engine().scene()->FindComponent<SaveNotice>();
    EXPECT_TRUE(notice->box->activeSelf());
    EXPECT_EQ(notice->message->text, "THE DISK IS FULL");
    EXPECT_EQ(Progress(runtime.prefs()).Gold(), 4500);
  }
  std::filesystem::remove_all(directory);
}

}  // namespace
}  // namespace fo
