// A game killed at any moment loses no acknowledged preference: a writer process is started on
// one store again and again and killed with SIGKILL at a random moment (while it starts, while it
// opens the store, between and during writes and checkpoints). After each kill the store must
// open as it is, not set aside as damaged and without a log line, and hold every value written up
// to the last write the writer acknowledged (or a newer one the writer made after it).
//
// Most kills fall within a writer's first few dozen writes, where a run costs least, so that the
// test kills hundreds of times: enough for a store that could be torn by a kill (its journal
// turned off, say) to be caught every time. FIELDOPS_TEST_SEED=N replays the kills of a failed
// run, whose seed the failure prints.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "NumberedWrites.h"
#include "WriterProcess.h"
#include "platform/prefs/PreferenceStore.h"

namespace fo {
namespace {

namespace fs = std::filesystem;
namespace writes = numbered_writes;
using ::testing::IsEmpty;
using Clock = std::chrono::steady_clock;
using Writer = fo::support::WriterProcess;

constexpr int kRuns = 600;

// The seed FIELDOPS_TEST_SEED gives, or a fresh one; nothing when the variable is no number.
std::optional<unsigned> Seed() {
  const char* text = std::getenv("FIELDOPS_TEST_SEED");
  if (text == nullptr || *text == '\0') return std::random_device{}();
  char* end = nullptr;
  errno = 0;
  const unsigned long value = std::strtoul(text, &end, 10);
  if (errno != 0 || *end != '\0' || value > 0xFFFFFFFFul) return std::nullopt;
  return static_cast<unsigned>(value);
}

class KilledWriterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    directory_ = fs::temp_directory_path() / ("fo_prefs_killed_" + std::to_string(getpid()));
    fs::remove_all(directory_);
    fs::create_directories(directory_);
    path_ = directory_ / "preferences.db";
  }
  void TearDown() override { fs::remove_all(directory_); }

  std::vector<std::string> OtherFiles() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(directory_)) {
      const std::string name = entry.path().filename().string();
      if (name != "preferences.db" && name != "preferences.db-wal" &&
          name != "preferences.db-shm") {
        names.push_back(name);
      }
    }
    return names;
  }

  fs::path directory_;
  fs::path path_;
};

TEST_F(KilledWriterTest, AKilledWriterLosesNoAcknowledgedValue) {
  const std::optional<unsigned> seed = Seed();
  ASSERT_TRUE(seed.has_value()) << "FIELDOPS_TEST_SEED is not a number: "
                                << std::getenv("FIELDOPS_TEST_SEED");
  SCOPED_TRACE("seed " + std::to_string(*seed) + " (FIELDOPS_TEST_SEED=" + std::to_string(*seed) +
               " replays this run)");
  std::mt19937 random(*seed);
  // A tenth of the kills while the writer starts and opens the store; most among its first
  // writes; a tenth later on, up to several hundred writes in, past checkpoints of the log.
  std::discrete_distribution<int> moment({1, 8, 1});
  std::uniform_int_distribution<int> start_microseconds(0, 20000);
  std::uniform_int_distribution<int> early_writes(1, 30);
  std::uniform_int_distribution<int> late_writes(31, 600);
  std::uniform_int_distribution<int> extra_microseconds(0, 1000);

  std::map<std::string, int> expected;  // by key: the newest value known to be stored
  for (int run = 1; run <= kRuns; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    Writer writer({path_.string(), std::to_string(run)});
    ASSERT_TRUE(writer.started()) << FIELDOPS_PREFERENCE_WRITER;
    const auto start = Clock::now();
    const int when = moment(random);
    if (when == 0) {
      std::this_thread::sleep_for(std::chrono::microseconds(start_microseconds(random)));
    } else {
      const int before = when == 1 ? early_writes(random) : late_writes(random);
      writer.ReadUntil(before, start + std::chrono::seconds(20));
      std::this_thread::sleep_for(std::chrono::microseconds(extra_microseconds(random)));
    }
    ASSERT_TRUE(writer.Kill()) << "the writer ended before it was killed";

    int acknowledged = 0;
    for (const std::string& line : writer.Lines()) {
      ASSERT_EQ(line, std::to_string(acknowledged + 1)) << "the writer said something else";
      ++acknowledged;
      expected[writes::KeyOf(acknowledged)] = writes::Value(run, acknowledged);
    }

    std::vector<std::string> log;
    PreferenceStore store(path_, [&log](std::string_view line) { log.emplace_back(line); });
    ASSERT_TRUE(store.hasDatabase());
    ASSERT_THAT(log, IsEmpty());
    ASSERT_THAT(OtherFiles(), IsEmpty()) << "the store was set aside";
    for (const bool text : {false, true}) {
      for (int index = 0; index < writes::kKeys; ++index) {
        const std::string key = writes::Key(text, index);
        std::optional<int> stored = store.GetInt(key, 0);
        if (text) {
          const std::string_view value = store.GetText(key, "");
          stored = value.empty() ? 0 : writes::ValueOfText(value);
        }
        ASSERT_TRUE(stored.has_value()) << key << " holds a damaged text";
        const int known = expected.contains(key) ? expected[key] : 0;
        // A write after the last acknowledged one may have gone in before the kill.
        const int number = *stored - writes::Value(run, 0);
        const bool newer =
            number > acknowledged && number < writes::kPerRun && writes::KeyOf(number) == key;
        ASSERT_TRUE(*stored == known || newer)
            << key << " holds " << *stored << " instead of " << known << " after " << acknowledged
            << " acknowledged writes";
        if (newer) expected[key] = *stored;
      }
    }
  }
}

}  // namespace
}  // namespace fo
