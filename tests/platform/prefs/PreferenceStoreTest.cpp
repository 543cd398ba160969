// The preference store against real files: persistence across reopening and across a crash,
// typed reads, literal keys, corrupt files set aside, failing writes and unusable locations.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "StoreFiles.h"
#include "platform/prefs/PreferenceStore.h"

namespace fo {
namespace {

namespace fs = std::filesystem;
using support::RawDatabase;
using support::ReadFile;
using support::SetImmutable;
using support::WriteFile;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::SizeIs;

// Runs the store on real files under the fixture's directory. Most tests write through one store,
// close it by leaving a block, and read through a second one, so that values must come from the
// file rather than from the first store's memory. Log lines gather in log_, so its expected size
// counts the messages of every logging store opened so far in a test. RawDatabase opens the same
// file without the store, to inspect it or to hold its lock.
class PreferenceStoreTest : public support::StoreFileTest {};

TEST_F(PreferenceStoreTest, ValuesSurviveClosingAndReopening) {
  // At 5000 bytes this is longer than one page of 4096 bytes, SQLite's default size, so the value
  // does not fit in a single page.
  const std::string longText(5000, 'x');
  {
    PreferenceStore store(path_, Logger());
    EXPECT_TRUE(store.hasDatabase());
    store.SetInt("Gold", 1250);
    store.SetInt("Cash", -3);
    store.SetInt("Max", std::numeric_limits<int>::max());
    store.SetInt("Min", std::numeric_limits<int>::min());
    store.SetReal("Sensitivity", 0.35f);
    // 1e-38f lies below the smallest normal float, about 1.18e-38, so it also shows that subnormal
    // values are not flushed to zero.
    store.SetReal("Tiny", 1e-38f);
    store.SetReal("Infinite", std::numeric_limits<float>::infinity());
    // SQLite turns a NaN bound as a real into NULL, so this value comes back only if the store
    // treats it specially.
    store.SetReal("NotANumber", std::numeric_limits<float>::quiet_NaN());
    store.SetText("Music", "Off");
    store.SetText("Empty", "");
    // The literal is split because a hex escape takes every hex digit that follows: without the
    // break, the "e" would become part of \x9f.
    store.SetText("Unicode",
                  "Gr\xc3\xbc\xc3\x9f"
                  "e \xe2\x98\x85");
    store.SetText("Long", longText);
    store.SetText("", "empty key");
    // The last set wins, including a change of type.
    store.SetInt("UnlockedLevels", 5);
    store.SetInt("UnlockedLevels", 6);
    store.SetInt("Changed", 1);
    store.SetText("Changed", "now text");
  }
  PreferenceStore store(path_, Logger());
  EXPECT_EQ(store.GetInt("Gold", 0), 1250);
  EXPECT_EQ(store.GetInt("Cash", 0), -3);
  EXPECT_EQ(store.GetInt("Max", 0), std::numeric_limits<int>::max());
  EXPECT_EQ(store.GetInt("Min", 0), std::numeric_limits<int>::min());
  // Exact equality is right here: a float widened to a double and narrowed again keeps its value.
  EXPECT_EQ(store.GetReal("Sensitivity", 0.5f), 0.35f);
  EXPECT_EQ(store.GetReal("Tiny", 0.5f), 1e-38f);
  EXPECT_EQ(store.GetReal("Infinite", 0.5f), std::numeric_limits<float>::infinity());
  // NaN is unequal to itself, so EXPECT_EQ could not pass here.
  EXPECT_TRUE(std::isnan(store.GetReal("NotANumber", 0.5f)));
  EXPECT_EQ(store.GetText("Music", "On"), "Off");
  // The default differs from the stored empty text, so an empty value taken for a missing one
  // would show.
  EXPECT_EQ(store.GetText("Empty", "default"), "");
  EXPECT_EQ(store.GetText("Unicode", ""),
            "Gr\xc3\xbc\xc3\x9f"
            "e \xe2\x98\x85");
  EXPECT_EQ(store.GetText("Long", ""), longText);
  EXPECT_EQ(store.GetText("", ""), "empty key");
  EXPECT_EQ(store.GetInt("UnlockedLevels", 1), 6);
  EXPECT_EQ(store.GetText("Changed", ""), "now text");
  // A key has one value of one type. The text replaced the integer 1, so reading an integer yields
  // the default and not the old number.
  EXPECT_EQ(store.GetInt("Changed", -1), -1);
  EXPECT_EQ(store.GetInt("NeverWritten", 7), 7);
  EXPECT_THAT(log_, IsEmpty());
}

TEST_F(PreferenceStoreTest, EverySetIsCommittedBeforeItReturns) {
  PreferenceStore store(path_, Logger());
  store.SetInt("Gold", 40);
  // Another connection sees the value while the store is still open.
  RawDatabase other(path_);
  // The raw connection reads the file itself, so a value held only in the store's memory would not
  // be found.
  EXPECT_EQ(other.IntValue("Gold"), 40);

  // A process that dies right after a set, without closing anything, loses nothing.
  EXPECT_EXIT(
      {
        PreferenceStore crashing(path_);
        crashing.SetInt("Cash", 500);
        std::_Exit(0);
      },
      ::testing::ExitedWithCode(0), "");
  // EXPECT_EXIT ran its block in a child process, and _Exit ends that without running destructors.
  // The 500 can therefore only have been saved by SetInt itself, not by closing the store.
  EXPECT_EQ(other.IntValue("Cash"), 500);
  PreferenceStore reopened(path_, Logger());
  EXPECT_EQ(reopened.GetInt("Cash", 0), 500);
  EXPECT_THAT(log_, IsEmpty());
}

TEST_F(PreferenceStoreTest, AReadOfAnotherTypeYieldsTheDefault) {
  PreferenceStore store(path_, Logger());
  store.SetInt("Gold", 10);
  store.SetReal("Sensitivity", 0.75f);
  store.SetText("Sound", "Off");

  // The defaults are chosen so that a conversion would show: 10 read as a real would give 10.0,
  // and 0.75 or "Off" cast to an integer by SQLite would give 0, none of which equals -1.
  EXPECT_EQ(store.GetReal("Gold", -1.0f), -1.0f);
  EXPECT_EQ(store.GetText("Gold", "none"), "none");
  EXPECT_EQ(store.GetInt("Sensitivity", -1), -1);
  EXPECT_EQ(store.GetText("Sensitivity", "none"), "none");
  EXPECT_EQ(store.GetInt("Sound", -1), -1);
  EXPECT_EQ(store.GetReal("Sound", -1.0f), -1.0f);

  // The type is stored with the value, so it holds after reopening too.
  PreferenceStore reopened(path_, Logger());
  EXPECT_EQ(reopened.GetReal("Gold", -1.0f), -1.0f);
  EXPECT_EQ(reopened.GetInt("Gold", -1), 10);
  EXPECT_EQ(reopened.GetText("Sensitivity", "none"), "none");
  EXPECT_EQ(reopened.GetReal("Sensitivity", -1.0f), 0.75f);
}

TEST_F(PreferenceStoreTest, KeysAreExactAndReachTheFileLiterally) {
  // Each key catches one kind of mistake: case folding, trimming of the trailing space, quotes or
  // SQL spliced into a statement, a parameter name, pattern wildcards. The key with the NUL gives
  // its length, 4 + 1 + 3 = 8, since a plain C string would end after "with".
  const std::vector<std::string> keys = {
      "Gold",
      "gold",
      "Gold ",
      "Robert'); DROP TABLE preferences; --",
      "\" OR \"1\"=\"1",
      "'",
      "?1",
      "%_*",
      std::string("with\0nul", 8),
      "Stars12",
  };
  {
    PreferenceStore store(path_, Logger());
    for (std::size_t i = 0; i < keys.size(); ++i)
      store.SetInt(keys[i], static_cast<int>(i));
    store.SetText("Text", "'); DELETE FROM preferences; --");
  }
  PreferenceStore store(path_, Logger());
  for (std::size_t i = 0; i < keys.size(); ++i) {
    // The value is the key's index, so two keys that were merged or mixed up give a wrong number
    // for at least one of them.
    EXPECT_EQ(store.GetInt(keys[i], -1), static_cast<int>(i)) << keys[i];
  }
  EXPECT_EQ(store.GetInt("GOLD", -1), -1);
  // "Stars1" is a prefix of the stored "Stars12" and must not match it.
  EXPECT_EQ(store.GetInt("Stars1", -1), -1);
  EXPECT_EQ(store.GetText("Text", ""), "'); DELETE FROM preferences; --");

  std::vector<std::string> expected = keys;
  expected.push_back("Text");
  std::sort(expected.begin(), expected.end());
  // Comparing the whole list also finds rows that should not exist and keys cut off at the NUL.
  // The order counts as well, so expected is sorted bytewise first.
  EXPECT_EQ(RawDatabase(path_).Keys(), expected);
  EXPECT_THAT(log_, IsEmpty());
}

// Contents that no store of ours can be, written where the store opens.
struct CorruptCase {
  const char* what;
  // Leaves a bad file at the path; it must run before the store under test opens there.
  void (*make)(const fs::path& path);
};

// GoogleTest finds this by argument-dependent lookup and uses it in failure messages; otherwise it
// would print the raw bytes of the struct.
void PrintTo(const CorruptCase& c, std::ostream* out) {
  *out << c.what;
}

// The bytes are the same in each run and start 13, 252 (7919 + 13 = 7932, and 7932 & 0xff = 252),
// which is not SQLite's header text. The largest product, 8191 * 7919, still fits an int.
void Garbage(const fs::path& path) {
  std::string bytes;
  for (int i = 0; i < 8192; ++i)
    bytes += static_cast<char>((i * 7919 + 13) & 0xff);
  WriteFile(path, bytes);
}

// The first 16 bytes, the NUL included, are a valid SQLite signature, but the file ends after 56
// bytes while the database header takes 100. Checking the signature alone would not catch it.
void TruncatedHeader(const fs::path& path) {
  WriteFile(path, std::string("SQLite format 3\0", 16) + std::string(40, '\x01'));
}

// Page 1, with the header and the schema, stays intact, and the two pages after it are
// overwritten. The damage therefore shows only when more than the header is checked. The block
// closes the store first, so that the bytes read back are those of a finished file.
void DamagedPages(const fs::path& path) {
  {
    PreferenceStore store(path);
    for (int i = 0; i < 500; ++i)
      store.SetInt("Key" + std::to_string(i), i);
  }
  std::string bytes = ReadFile(path);
  // Keeps the loop below inside the string, and proves that 500 keys really fill more than three
  // pages. A failure returns from this function only.
  ASSERT_GT(bytes.size(), 3 * 4096u);
  for (std::size_t i = 4096; i < 3 * 4096; ++i)
    bytes[i] = static_cast<char>(0xA5);
  WriteFile(path, bytes);
}

// An undamaged SQLite file that lacks the store's mark and table, so it has to be rejected for
// what it holds and not for broken pages.
void ForeignDatabase(const fs::path& path) {
  RawDatabase other(path);
  other.Exec("CREATE TABLE scores(name TEXT, points INTEGER); INSERT INTO scores VALUES('a', 1)");
}

void WrongLayout(const fs::path& path) {
  RawDatabase other(path);
  // The store's own mark (0x464F5053, "FOPS") on a table of another shape.
  other.Exec("PRAGMA application_id = 1179603027; CREATE TABLE preferences(name TEXT)");
}

// The base fixture is already a GoogleTest Test, so only WithParamInterface is added;
// TestWithParam would bring in a second Test base.
class CorruptStoreTest : public PreferenceStoreTest,
                         public ::testing::WithParamInterface<CorruptCase> {};

TEST_P(CorruptStoreTest, IsMovedAsideWithOneLineAndReplacedByAFreshStore) {
  GetParam().make(path_);
  // Read before the store opens, because opening moves this file away and puts a new one in its
  // place.
  const std::string original = ReadFile(path_);
  {
    PreferenceStore store(path_, Logger());
    // An ASSERT, since log_[0] below needs the entry to exist.
    ASSERT_THAT(log_, SizeIs(1));
    EXPECT_THAT(log_[0], HasSubstr("moved it to"));
    EXPECT_EQ(log_[0].find_first_of("\r\n"), std::string::npos) << "one line: " << log_[0];
    EXPECT_TRUE(store.hasDatabase());
    // DamagedPages stored 1 under "Key1", so this shows that nothing was carried over from the bad
    // file into the new one.
    EXPECT_EQ(store.GetInt("Key1", -1), -1);
    store.SetInt("Gold", 25);
    EXPECT_EQ(store.GetInt("Gold", 0), 25);
  }
  const std::vector<fs::path> aside = AsideFiles();
  ASSERT_THAT(aside, SizeIs(1));
  EXPECT_THAT(log_[0], HasSubstr(aside[0].string()));
  // Compared as a whole: a byte dump of a database would drown the report.
  EXPECT_TRUE(ReadFile(aside[0]) == original) << "the file set aside was changed";

  // The replacement must be a sound store: opening it again adds no second log line.
  PreferenceStore reopened(path_, Logger());
  EXPECT_EQ(reopened.GetInt("Gold", 0), 25);
  EXPECT_THAT(log_, SizeIs(1));
}

// The lambda turns `what` into the test's name suffix, so each `what` must be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(PreferenceStore, CorruptStoreTest,
                         ::testing::Values(CorruptCase{"Garbage", &Garbage},
                                           CorruptCase{"TruncatedHeader", &TruncatedHeader},
                                           CorruptCase{"DamagedPages", &DamagedPages},
                                           CorruptCase{"ForeignDatabase", &ForeignDatabase},
                                           CorruptCase{"WrongLayout", &WrongLayout}),
                         [](const auto& testCase) { return std::string(testCase.param.what); });

TEST_F(PreferenceStoreTest, ASecondCorruptFileDoesNotOverwriteTheFirst) {
  WriteFile(path_, std::string(4096, 'a'));
  { PreferenceStore store(path_, Logger()); }
  WriteFile(path_, std::string(4096, 'b'));
  { PreferenceStore store(path_, Logger()); }
  EXPECT_THAT(log_, SizeIs(2));
  const std::vector<fs::path> aside = AsideFiles();
  ASSERT_THAT(aside, SizeIs(2));
  // The contents differ, so an overwritten file would show, and they are sorted because the order
  // of the names set aside need not be the order of the writes.
  std::vector<std::string> contents = {ReadFile(aside[0]), ReadFile(aside[1])};
  std::sort(contents.begin(), contents.end());
  EXPECT_TRUE(contents[0] == std::string(4096, 'a'));
  EXPECT_TRUE(contents[1] == std::string(4096, 'b'));
}

TEST_F(PreferenceStoreTest, AnEmptyFileBecomesAStoreWithoutComplaint) {
  // SQLite takes a file of zero length for a new, empty database, so this is no corruption and
  // nothing is moved.
  WriteFile(path_, "");
  {
    PreferenceStore store(path_, Logger());
    store.SetText("Sound", "Off");
  }
  PreferenceStore store(path_, Logger());
  EXPECT_EQ(store.GetText("Sound", "On"), "Off");
  EXPECT_THAT(log_, IsEmpty());
  EXPECT_THAT(AsideFiles(), IsEmpty());
}

TEST_F(PreferenceStoreTest, AFailingWriteIsLoggedAndTheValueStaysVisible) {
  // A short wait for the lock, so that the writes below fail soon.
  PreferenceStore store(path_, Logger(), std::chrono::milliseconds(50));
  store.SetInt("Gold", 1);
  {
    // Another process holding the write lock makes every write fail, whoever runs the test.
    RawDatabase other(path_);
    // In WAL mode this keeps other writers out but not readers, so the saved value can still be
    // read below.
    other.Exec("BEGIN EXCLUSIVE");
    store.SetInt("Cash", 500);
    store.SetInt("Gold", 2);
    ASSERT_THAT(log_, SizeIs(1)) << "said once";
    // The single line names "Cash", the first set that failed; the failure of "Gold" adds to
    // failedSaves but starts no new episode.
    EXPECT_THAT(log_[0], HasSubstr("\"Cash\""));
    EXPECT_THAT(log_[0], HasSubstr("locked"));
    EXPECT_EQ(store.GetInt("Cash", 0), 500);
    EXPECT_EQ(store.GetInt("Gold", 0), 2);
    const SaveStatus status = store.saveStatus();
    EXPECT_EQ(status.trouble, SaveTrouble::kInUse);
    EXPECT_EQ(status.episodes, 1u);
    EXPECT_EQ(status.failedSaves, 2u);
    std::string error;
    EXPECT_EQ(store.SavedInt("Gold", 0, error), 1) << "the file holds what was saved";
    // The lock must be released before the next set, which is expected to succeed.
    other.Exec("ROLLBACK");
  }
  // The next write saves what waited with it.
  store.SetText("Sound", "Off");
  ASSERT_THAT(log_, SizeIs(2));
  EXPECT_THAT(log_[1], HasSubstr("saving again"));
  EXPECT_EQ(store.saveStatus().trouble, SaveTrouble::kNone);
  // The count covers the store's whole life: the later success clears the trouble but not the 2
  // failures.
  EXPECT_EQ(store.saveStatus().failedSaves, 2u);

  PreferenceStore reopened(path_);
  EXPECT_EQ(reopened.GetInt("Gold", 0), 2);
  EXPECT_EQ(reopened.GetInt("Cash", 0), 500);
  EXPECT_EQ(reopened.GetText("Sound", "On"), "Off");
}

// The browser copies the store's file on after each change: the hook must follow exactly the
// sets that reached the file, never one that failed or one kept in memory only.
TEST_F(PreferenceStoreTest, TheAfterCommitHookFollowsEachCommittedSetOnly) {
  PreferenceStore store(path_, Logger());
  std::vector<int> goldSeenOnFile;
  // The hook opens a store of its own on the file, so it records what has been committed and not
  // what the calling store holds in memory.
  store.setAfterCommit([&] { goldSeenOnFile.push_back(PreferenceStore(path_).GetInt("Gold", 0)); });
  store.SetInt("Gold", 1);
  store.SetReal("Sensitivity", 0.75f);
  {
    RawDatabase other(path_);
    other.Exec("BEGIN EXCLUSIVE");
    store.SetInt("Gold", 2);  // fails: no commit, no call
    other.Exec("ROLLBACK");
  }
  store.SetInt("Gold", 3);
  // The first set gives 1, the real leaves Gold at 1, the failed set adds nothing, and the last
  // gives 3. A call for the failed set would make a fourth entry, and so would a separate call for
  // the waiting change.
  EXPECT_THAT(goldSeenOnFile, ::testing::ElementsAre(1, 1, 3));

  PreferenceStore memory(":memory:");
  int calls = 0;
  memory.setAfterCommit([&] { ++calls; });
  memory.SetText("Music", "Off");
  EXPECT_EQ(calls, 1) << "an in-memory database commits as well";

  WriteFile(directory_ / "blocker", "");
  PreferenceStore nowhere(directory_ / "blocker" / "preferences.db");
  nowhere.setAfterCommit([&] { ++calls; });
  nowhere.SetInt("Gold", 4);
  EXPECT_EQ(calls, 1) << "values kept for the run only are never committed";
}

TEST_F(PreferenceStoreTest, WithoutAUsableLocationValuesLastForTheRun) {
  // A regular file where the directory should be: no store can be created, root or not.
  WriteFile(directory_ / "blocker", "");
  PreferenceStore store(directory_ / "blocker" / "fieldops" / "preferences.db", Logger());
  ASSERT_THAT(log_, SizeIs(1));
  EXPECT_THAT(log_[0], HasSubstr("in memory"));
  // Unlike ":memory:", which counts as a database, this fallback has none, although sets and gets
  // work alike.
  EXPECT_FALSE(store.hasDatabase());
  store.SetInt("Gold", 9);
  store.SetText("Music", "Off");
  EXPECT_EQ(store.GetInt("Gold", 0), 9);
  EXPECT_EQ(store.GetText("Music", "On"), "Off");
  EXPECT_THAT(log_, SizeIs(1));
}

TEST_F(PreferenceStoreTest, AReadOnlyFileIsReadAndChangesLastForTheRun) {
  { PreferenceStore(path_).SetInt("Gold", 30); }
  // Replaces the whole permission set, so nobody keeps a write bit.
  fs::permissions(path_, fs::perms::owner_read);
  // File permissions do not bind root; the immutable flag does.
  if (geteuid() == 0 && !SetImmutable(path_, true)) {
    GTEST_SKIP() << "this file system has no immutable flag";
  }
  {
    PreferenceStore store(path_, Logger());
    EXPECT_EQ(store.GetInt("Gold", 0), 30);
    ASSERT_THAT(log_, SizeIs(1));
    EXPECT_THAT(log_[0], HasSubstr("read-only"));
    store.SetInt("Gold", 31);
    EXPECT_EQ(store.GetInt("Gold", 0), 31);
    // Opening has already told of the read-only file, so the set that cannot be saved logs nothing
    // more.
    EXPECT_THAT(log_, SizeIs(1));
  }
  EXPECT_THAT(AsideFiles(), IsEmpty());
  std::vector<std::string> files;
  for (const auto& entry : fs::directory_iterator(directory_))
    files.push_back(entry.path().filename().string());
  EXPECT_THAT(files, ::testing::ElementsAre("preferences.db")) << "no -wal or -shm left beside it";
  // The flag goes first, because the mode of an immutable file cannot be changed. Both are undone
  // so that the file can be written and removed again.
  SetImmutable(path_, false);
  fs::permissions(path_, fs::perms::owner_read | fs::perms::owner_write);
  // The 31 lasted only as long as its store; the file still holds 30.
  EXPECT_EQ(PreferenceStore(path_).GetInt("Gold", 0), 30);
}

TEST_F(PreferenceStoreTest, OpeningCreatesTheMissingDirectories) {
  // Neither "a" nor "b" exists yet. The temporary store closes at the end of the statement, before
  // the file is checked.
  const fs::path nested = directory_ / "a" / "b" / "preferences.db";
  { PreferenceStore(nested, Logger()).SetInt("LevelId", 4); }
  EXPECT_TRUE(fs::is_regular_file(nested));
  EXPECT_EQ(PreferenceStore(nested).GetInt("LevelId", 1), 4);
  EXPECT_THAT(log_, IsEmpty());
}

TEST_F(PreferenceStoreTest, AnInMemoryStoreKeepsNoFile) {
  const fs::path before = fs::current_path();
  PreferenceStore store(":memory:", Logger());
  EXPECT_TRUE(store.hasDatabase());
  store.SetInt("Gold", 3);
  store.SetReal("Sensitivity", 0.25f);
  EXPECT_EQ(store.GetInt("Gold", 0), 3);
  EXPECT_EQ(store.GetReal("Sensitivity", 0.5f), 0.25f);
  // A relative path would land in the working directory, so this is where a file would appear if
  // the name were taken literally.
  EXPECT_FALSE(fs::exists(before / ":memory:"));
  EXPECT_THAT(log_, IsEmpty());
}

// Sets or, given a null value, unsets one environment variable for a scope and puts the earlier
// state back at its end. The environment belongs to the whole process, so other threads must not
// use it meanwhile.
class ScopedEnvironment {
 public:
  ScopedEnvironment(const char* name, const char* value) : name_(name) {
    // The text is copied because setenv may invalidate the pointer that getenv returned.
    if (const char* old = std::getenv(name)) old_ = old;
    if (value != nullptr) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ~ScopedEnvironment() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }
  // A copy would restore the variable a second time, possibly after someone else had set it anew.
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

 private:
  // Only the pointer is kept, so the name must outlive the object; the callers pass literals.
  const char* name_;
  // Empty means the variable was not set, which differs from one set to an empty text: the
  // destructor unsets the first and restores the second.
  std::optional<std::string> old_;
};

TEST(DefaultPreferencePath, FollowsXdgDataHomeElseHome) {
  struct Case {
    const char* dataHome;
    const char* home;
    const char* expected;
  };
  // An empty or relative XDG_DATA_HOME counts as unset and falls back to HOME, as the XDG base
  // directory rules ask.
  const Case cases[] = {
      {"/data", "/home/ann", "/data/fieldops/preferences.db"},
      {"/data/", "/home/ann", "/data/fieldops/preferences.db"},
      {nullptr, "/home/ann", "/home/ann/.local/share/fieldops/preferences.db"},
      {"", "/home/ann", "/home/ann/.local/share/fieldops/preferences.db"},
      {"relative/data", "/home/ann", "/home/ann/.local/share/fieldops/preferences.db"},
  };
  for (const Case& c : cases) {
    // Both guards end with each round of the loop, so every case starts from the original
    // environment.
    ScopedEnvironment dataHome("XDG_DATA_HOME", c.dataHome);
    ScopedEnvironment home("HOME", c.home);
    // Normalizing folds repeated slashes, so "/data/" and "/data" may lead to differently spelled
    // but equal paths.
    EXPECT_EQ(DefaultPreferencePath().lexically_normal(), fs::path(c.expected))
        << (c.dataHome != nullptr ? c.dataHome : "(unset)");
  }
}

}  // namespace
}  // namespace fo
