// Two games on one store at once, a second window or a script beside a game: each writes its
// progress while the other holds the file's lock now and then. Each waits for the lock, so that
// every write either of them acknowledged is in the file afterwards and neither reports a write
// it could not save.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "NumberedWrites.h"
#include "WriterProcess.h"
#include "platform/prefs/PreferenceStore.h"

namespace fo {
namespace {

namespace fs = std::filesystem;
namespace writes = numbered_writes;
using Writer = fo::support::WriterProcess;

constexpr int kWrites = 1500;

class TwoWriters : public ::testing::TestWithParam<bool> {};

// Started together on a store that is there, or on a file that does not exist yet, which they
// race to create.
TEST_P(TwoWriters, BothWaitForTheLockAndLoseNothing) {
  const fs::path directory =
      fs::temp_directory_path() / ("fo_prefs_two_writers_" + std::to_string(getpid()));
  fs::remove_all(directory);
  fs::create_directories(directory);
  const fs::path path = directory / "preferences.db";
  const std::array<std::string, 2> prefixes = {"A.", "B."};
  if (GetParam()) PreferenceStore(path).SetText("Music", "Off");

  std::vector<std::unique_ptr<Writer>> writers;
  for (std::size_t i = 0; i < prefixes.size(); ++i) {
    writers.push_back(std::make_unique<Writer>(std::vector<std::string>{
        path.string(), std::to_string(i + 1), std::to_string(kWrites), prefixes[i]}));
    ASSERT_TRUE(writers.back()->started()) << FIELDOPS_PREFERENCE_WRITER;
  }
  for (std::size_t i = 0; i < writers.size(); ++i) {
    SCOPED_TRACE("writer " + prefixes[i]);
    EXPECT_EQ(writers[i]->Finish(), 0);
    const std::vector<std::string> lines = writers[i]->Lines();
    for (std::size_t n = 0; n < lines.size(); ++n) {
      ASSERT_EQ(lines[n], std::to_string(n + 1)) << "the writer said something else";
    }
    EXPECT_EQ(lines.size(), static_cast<std::size_t>(kWrites));
  }

  // Each key holds the value of its last write.
  std::map<std::string, int> expected;
  for (std::size_t i = 0; i < prefixes.size(); ++i) {
    for (int write = 1; write <= kWrites; ++write)
      expected[writes::KeyOf(write, prefixes[i])] = writes::Value(static_cast<int>(i) + 1, write);
  }
  PreferenceStore store(path);
  for (const auto& [key, value] : expected) {
    const bool text = key.find("Text") != std::string::npos;
    const std::optional<int> stored =
        text ? writes::ValueOfText(store.GetText(key, "")) : store.GetInt(key, 0);
    EXPECT_EQ(stored, value) << key;
  }
  fs::remove_all(directory);
}

INSTANTIATE_TEST_SUITE_P(PreferenceStore, TwoWriters, ::testing::Bool(), [](const auto& testCase) {
  return std::string(testCase.param ? "OnAStore" : "OnANewFile");
});

}  // namespace
}  // namespace fo
