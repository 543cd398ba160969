// A game killed at any moment loses no acknowledged preference: a writer process is started on
// one store again and again and killed with SIGKILL at a random moment (while it starts, while it
// opens the store, between and during writes and checkpoints). After each kill the store must
// open as it is, not set aside as damaged and without a log line, and hold every value written up
// to the last write the writer acknowledged (or a newer one the writer made after it).
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "NumberedWrites.h"
#include "platform/prefs/PreferenceStore.h"

extern char** environ;

namespace fo {
namespace {

namespace fs = std::filesystem;
namespace writes = numbered_writes;
using ::testing::IsEmpty;
using Clock = std::chrono::steady_clock;

constexpr int kRuns = 60;

// One run of the writer: started, read from, killed.
class Writer {
 public:
  Writer(const fs::path& store, int run) {
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[1], STDOUT_FILENO);
    const std::string path = store.string();
    const std::string number = std::to_string(run);
    char* arguments[] = {const_cast<char*>(FIELDOPS_PREFERENCE_WRITER),
                         const_cast<char*>(path.c_str()), const_cast<char*>(number.c_str()),
                         nullptr};
    if (posix_spawn(&pid_, FIELDOPS_PREFERENCE_WRITER, &actions, nullptr, arguments, environ) !=
        0) {
      pid_ = -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    close(ends[1]);
    output_ = ends[0];
  }
  ~Writer() {
    if (pid_ > 0) Kill();
    if (output_ >= 0) close(output_);
  }
  Writer(const Writer&) = delete;
  Writer& operator=(const Writer&) = delete;

  bool started() const { return pid_ > 0; }

  // Reads what the writer prints until it has acknowledged `count` writes or `limit` has passed.
  void ReadUntil(int count, Clock::time_point limit) {
    while (std::count(text_.begin(), text_.end(), '\n') < count) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(limit - Clock::now());
      if (left.count() <= 0 || !ReadSome(static_cast<int>(left.count()))) return;
    }
  }

  // SIGKILL, then everything the writer printed before it died. True when the kill ended it.
  bool Kill() {
    kill(pid_, SIGKILL);
    while (ReadSome(-1)) {
    }
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
  }

  // The complete lines printed so far (a line cut short by the kill was never acknowledged).
  std::vector<std::string> Lines() const {
    std::vector<std::string> lines;
    std::istringstream in(text_.substr(0, text_.rfind('\n') + 1));
    for (std::string line; std::getline(in, line);)
      lines.push_back(line);
    return lines;
  }

 private:
  // False at the end of the output or when nothing came within `milliseconds` (-1: no limit).
  bool ReadSome(int milliseconds) {
    pollfd wanted{output_, POLLIN, 0};
    if (poll(&wanted, 1, milliseconds) <= 0) return false;
    char buffer[4096];
    const ssize_t got = read(output_, buffer, sizeof buffer);
    if (got <= 0) return false;
    text_.append(buffer, static_cast<std::size_t>(got));
    return true;
  }

  pid_t pid_ = -1;
  int output_ = -1;
  std::string text_;
};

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
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  // Most kills fall among the writes (up to a couple of thousand in, with several checkpoints of
  // the log); some while the writer starts and opens the store.
  std::uniform_int_distribution<int> writes_before(1, 2000);
  std::uniform_int_distribution<int> extra_microseconds(0, 2000);
  std::uniform_int_distribution<int> start_microseconds(0, 20000);
  std::bernoulli_distribution during_start(0.15);

  std::map<std::string, int> expected;  // by key: the newest value known to be stored
  for (int run = 1; run <= kRuns; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    Writer writer(path_, run);
    ASSERT_TRUE(writer.started()) << FIELDOPS_PREFERENCE_WRITER;
    const auto start = Clock::now();
    if (during_start(random)) {
      std::this_thread::sleep_for(std::chrono::microseconds(start_microseconds(random)));
    } else {
      writer.ReadUntil(writes_before(random), start + std::chrono::seconds(20));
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
