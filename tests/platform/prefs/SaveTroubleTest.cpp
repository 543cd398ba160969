// The store when the file cannot take what is set: a full or failing disk at start and during
// play, and a lock that another process holds. A good store is never set aside for it, what the
// file holds stays, what is set stays visible and waits to be saved, and the trouble is told once.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "StoreFiles.h"
#include "platform/prefs/PreferenceStore.h"
#include "support/FailingDisk.h"

namespace fo {
namespace {

using support::FailingDisk;
using support::RawDatabase;
using support::ReadFile;
using support::WriteFile;
using Fault = FailingDisk::Fault;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;
using ::testing::SizeIs;

class SaveTroubleTest : public support::StoreFileTest {
 protected:
  void WriteGoodStore() {
    PreferenceStore store(path_);
    store.SetInt("Gold", 4500);
    store.SetText("Weapon3", "Unlocked");
  }

  FailingDisk disk_;
};

struct StartCase {
  const char* what;
  Fault fault;
  bool readable;  // whether what the file holds can still be read
  SaveTrouble trouble;
};

void PrintTo(const StartCase& c, std::ostream* out) {
  *out << c.what;
}

class TroubleAtStartTest : public SaveTroubleTest,
                           public ::testing::WithParamInterface<StartCase> {};

TEST_P(TroubleAtStartTest, KeepsTheStoreAsItIsForTheRun) {
  WriteGoodStore();
  const std::string original = ReadFile(path_);
  disk_.Fail(GetParam().fault);
  {
    PreferenceStore store(path_, Logger());
    ASSERT_THAT(log_, SizeIs(1));
    EXPECT_THAT(log_[0], Not(HasSubstr("moved it to")));
    EXPECT_THAT(log_[0], HasSubstr("for this run"));
    const SaveStatus status = store.saveStatus();
    EXPECT_EQ(status.trouble, GetParam().trouble);
    EXPECT_EQ(status.episodes, 1u);
    EXPECT_EQ(store.GetInt("Gold", 0), GetParam().readable ? 4500 : 0);
    EXPECT_EQ(store.GetText("Weapon3", "Locked"), GetParam().readable ? "Unlocked" : "Locked");
    std::string error;
    EXPECT_EQ(store.SavedInt("Gold", 0, error),
              GetParam().readable ? std::optional<int>(4500) : std::nullopt);

    store.SetInt("Gold", 4600);
    EXPECT_EQ(store.GetInt("Gold", 0), 4600) << "a change lasts for the run";
    EXPECT_EQ(store.saveStatus().failedSaves, 1u);
    EXPECT_THAT(log_, SizeIs(1));
  }
  disk_.Fail(Fault::kNone);
  EXPECT_THAT(AsideFiles(), IsEmpty());
  EXPECT_TRUE(ReadFile(path_) == original) << "the file was changed";

  // Once the disk works again, so does the store.
  PreferenceStore store(path_, Logger());
  EXPECT_THAT(log_, SizeIs(1));
  EXPECT_EQ(store.GetInt("Gold", 0), 4500);
  EXPECT_EQ(store.saveStatus().trouble, SaveTrouble::kNone);
  store.SetInt("Gold", 4700);
  EXPECT_EQ(PreferenceStore(path_).GetInt("Gold", 0), 4700);
}

INSTANTIATE_TEST_SUITE_P(
    PreferenceStore, TroubleAtStartTest,
    ::testing::Values(StartCase{"FullDisk", Fault::kFull, true, SaveTrouble::kNoRoom},
                      StartCase{"WriteError", Fault::kWriteError, true, SaveTrouble::kDiskError},
                      StartCase{"ReadError", Fault::kReadError, false, SaveTrouble::kDiskError}),
    [](const auto& testCase) { return std::string(testCase.param.what); });

// A first start on a full disk leaves an empty file; later starts on the full disk find it so.
TEST_F(SaveTroubleTest, AStoreThatCouldNotBeCreatedIsNotSetAside) {
  disk_.Fail(Fault::kFull);
  for (int start = 0; start < 2; ++start) {
    PreferenceStore store(path_, Logger());
    EXPECT_FALSE(store.hasDatabase());
    EXPECT_EQ(store.saveStatus().trouble, SaveTrouble::kNoRoom);
    store.SetInt("Gold", 10);
    EXPECT_EQ(store.GetInt("Gold", 0), 10);
  }
  EXPECT_THAT(log_, SizeIs(2));
  EXPECT_THAT(log_[1], HasSubstr("in memory"));
  EXPECT_THAT(AsideFiles(), IsEmpty());

  disk_.Fail(Fault::kNone);
  { PreferenceStore(path_, Logger()).SetInt("Gold", 20); }
  EXPECT_EQ(PreferenceStore(path_).GetInt("Gold", 0), 20);
  EXPECT_THAT(log_, SizeIs(2));
  EXPECT_THAT(AsideFiles(), IsEmpty());
}

struct PlayCase {
  const char* what;
  Fault fault;
  SaveTrouble trouble;
  bool savedByALaterSet;  // else by closing the store
};

void PrintTo(const PlayCase& c, std::ostream* out) {
  *out << c.what;
}

class TroubleDuringPlayTest : public SaveTroubleTest,
                              public ::testing::WithParamInterface<PlayCase> {};

TEST_P(TroubleDuringPlayTest, IsToldOnceAndWhatWaitsIsSavedOnceItCanBe) {
  const PlayCase& c = GetParam();
  {
    PreferenceStore store(path_, Logger());
    store.SetInt("Gold", 100);
    disk_.Fail(c.fault);
    // A win and a purchase while the disk takes nothing.
    store.SetInt("Gold", 4600);
    store.SetInt("UnlockedLevels", 2);
    store.SetText("Weapon3", "Unlocked");
    store.SetInt("Gold", 4100);
    ASSERT_THAT(log_, SizeIs(1)) << "told once";
    EXPECT_THAT(log_[0], HasSubstr("\"Gold\""));
    SaveStatus status = store.saveStatus();
    EXPECT_EQ(status.trouble, c.trouble);
    EXPECT_EQ(status.episodes, 1u);
    EXPECT_EQ(status.failedSaves, 4u);
    EXPECT_THAT(std::string(status.reason), HasSubstr(path_.string()));
    EXPECT_EQ(store.GetInt("Gold", 0), 4100);
    EXPECT_EQ(store.GetText("Weapon3", "Locked"), "Unlocked");
    std::string error;
    EXPECT_EQ(store.SavedInt("Gold", 0, error), 100) << error;
    EXPECT_EQ(store.SavedText("Weapon3", "Locked", error), "Locked") << error;

    disk_.Fail(Fault::kNone);
    if (c.savedByALaterSet) {
      store.SetInt("Stars1", 3);
      ASSERT_THAT(log_, SizeIs(2));
      EXPECT_THAT(log_[1], HasSubstr("saving again"));
      status = store.saveStatus();
      EXPECT_EQ(status.trouble, SaveTrouble::kNone);
      EXPECT_EQ(status.failedSaves, 4u);
      EXPECT_EQ(store.SavedInt("Gold", 0, error), 4100) << error;

      // Saving that stops again is told again.
      disk_.Fail(c.fault);
      store.SetInt("Stars2", 1);
      disk_.Fail(Fault::kNone);
      EXPECT_THAT(log_, SizeIs(3));
      EXPECT_EQ(store.saveStatus().episodes, 2u);
    }
  }
  PreferenceStore reopened(path_);
  EXPECT_EQ(reopened.GetInt("Gold", 0), 4100);
  EXPECT_EQ(reopened.GetInt("UnlockedLevels", 1), 2);
  EXPECT_EQ(reopened.GetText("Weapon3", "Locked"), "Unlocked");
  if (c.savedByALaterSet) {
    EXPECT_EQ(reopened.GetInt("Stars1", 0), 3);
    EXPECT_EQ(reopened.GetInt("Stars2", 0), 1);
  }
  EXPECT_THAT(AsideFiles(), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    PreferenceStore, TroubleDuringPlayTest,
    ::testing::Values(
        PlayCase{"FullDiskThenALaterSet", Fault::kFull, SaveTrouble::kNoRoom, true},
        PlayCase{"FullDiskThenClosing", Fault::kFull, SaveTrouble::kNoRoom, false},
        PlayCase{"WriteErrorThenALaterSet", Fault::kWriteError, SaveTrouble::kDiskError, true},
        PlayCase{"WriteErrorThenClosing", Fault::kWriteError, SaveTrouble::kDiskError, false}),
    [](const auto& testCase) { return std::string(testCase.param.what); });

// What cannot be saved by the end is said as the store closes.
TEST_F(SaveTroubleTest, ChangesStillWaitingAtTheEndAreLogged) {
  {
    PreferenceStore store(path_, Logger());
    disk_.Fail(Fault::kFull);
    store.SetInt("Gold", 7);
    store.SetInt("Cash", 8);
  }
  ASSERT_THAT(log_, SizeIs(2));
  EXPECT_THAT(log_[1], HasSubstr("2 changes could not be saved"));
}

// Another game writes now and then: a set waits for the lock instead of failing.
TEST_F(SaveTroubleTest, ALockHeldForAMomentIsWaitedFor) {
  PreferenceStore store(path_, Logger(), std::chrono::seconds(30));
  store.SetInt("Gold", 1);
  RawDatabase other(path_);
  other.Exec("BEGIN EXCLUSIVE");
  std::thread release([&other] {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    other.Exec("ROLLBACK");
  });
  store.SetInt("Gold", 2);
  release.join();
  EXPECT_THAT(log_, IsEmpty());
  EXPECT_EQ(store.saveStatus().failedSaves, 0u);
  EXPECT_EQ(other.IntValue("Gold"), 2);
}

}  // namespace
}  // namespace fo
