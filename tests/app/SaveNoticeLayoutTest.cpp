// The save notice in each of the game's scenes: over every other panel, at the top of the screen,
// and letting pointers through to what lies below while it tells the player that the disk is full.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "app/GameSetup.h"
#include "app/LevelData.h"
#include "platform/app/HeadlessRuntime.h"
#include "platform/core/Core.h"
#include "platform/ui/Ui.h"
#include "progress/Progress.h"
#include "progress/SaveNotice.h"
#include "support/FailingDisk.h"

namespace fo {
namespace {

TEST(SaveNoticeLayout, EveryScreenTellsAFullDiskOverEverythingElse) {
  RegisterGameClasses();
  ASSERT_EQ(LoadMissionMap(), "");
  const std::filesystem::path directory = std::filesystem::temp_directory_path() /
                                          ("fo_save_notice_layout_" + std::to_string(getpid()));
  for (const char* name : {"boot", "menu", "mission"}) {
    SCOPED_TRACE(name);
    std::filesystem::remove_all(directory);
    std::filesystem::create_directories(directory);
    support::FailingDisk disk;
    HeadlessRuntime runtime(RuntimeOptions{.prefsPath = (directory / "preferences.db").string()});
    AddGameScenes(runtime.engine());
    runtime.engine().LoadScene(runtime.engine().FindScene(name));
    runtime.engine().RunFrame();
    runtime.engine().RunFrame();
    const Scene& scene = *runtime.engine().scene();
    const SaveNotice* notice = scene.FindComponent<SaveNotice>();
    ASSERT_NE(notice, nullptr);
    EXPECT_FALSE(notice->box->activeSelf());

    disk.Fail(support::FailingDisk::Fault::kFull);
    Progress(runtime.prefs()).SetGold(100);
    runtime.engine().RunFrame();
    ASSERT_TRUE(notice->box->activeInHierarchy());
    EXPECT_EQ(notice->message->text, "THE DISK IS FULL");
    const int order = notice->gameObject().GetComponent<Canvas>()->sortOrder;
    for (const Canvas* canvas : scene.FindComponents<Canvas>()) {
      if (&canvas->gameObject() != &notice->gameObject()) {
        EXPECT_LT(canvas->sortOrder, order) << canvas->gameObject().name();
      }
    }
    // In the middle of the notice, at the top of a 1920 x 1080 window.
    const PointerTarget target = FindPointerTarget(scene, {1920.0f, 1080.0f}, {960.0f, 220.0f});
    EXPECT_NE(target.canvas, notice->gameObject().GetComponent<Canvas>())
        << "the notice takes the pointer";
    disk.Fail(support::FailingDisk::Fault::kNone);
  }
  std::filesystem::remove_all(directory);
}

}  // namespace
}  // namespace fo
