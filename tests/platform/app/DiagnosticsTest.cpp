// What a run leaves for whoever looks into a problem: its log file, written through and kept
// small, the last few runs' and no more; SIGTERM and SIGINT as a request to stop; a crash's
// report with a backtrace. Signals and crashes are tried in child processes (death tests).
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/app/Application.h"
#include "platform/app/CrashReport.h"
#include "platform/app/RunLog.h"
#include "platform/app/StopSignals.h"
#include "platform/core/Log.h"

namespace fo {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::MatchesRegex;

// Opens the file anew each time, so it sees only what the writer has already passed on, not what
// sits in a buffer. A missing file reads as an empty string.
std::string Read(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<std::string> Names(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  // A directory is listed in no fixed order, while ElementsAre compares position by position.
  std::sort(names.begin(), names.end());
  return names;
}

// The process id in the name keeps test programs running side by side apart. The constructor
// removes leftovers but does not create the folder, so RunLog::Open has to make it unless a test
// calls Touch first.
struct DiagnosticsTest : ::testing::Test {
  fs::path folder =
      fs::temp_directory_path() / ("fieldops-diagnostics-" + std::to_string(getpid()));
  DiagnosticsTest() { fs::remove_all(folder); }
  ~DiagnosticsTest() override { fs::remove_all(folder); }
  void Touch(const std::string& name) {
    fs::create_directories(folder);
    std::ofstream(folder / name) << "an older run\n";
  }
};

TEST_F(DiagnosticsTest, ARunKeepsTheNewestFewRunLogsAndLeavesOtherFilesAlone) {
  for (int day = 1; day <= 7; ++day)
    Touch("fieldops-2027010" + std::to_string(day) + "-120000-77.log");
  Touch("notes.txt");
  // Has the prefix and the ending of a run log but no time between them, so it is neither deleted
  // nor counted as a run.
  Touch("fieldops-.log");
  std::string error;
  const auto log = RunLog::Open(folder, "fieldops-20270108-090000-78.log", error);
  ASSERT_TRUE(log) << error;
  // Seven old logs and the new one make eight. Five are kept, the new one included, so those of
  // the 1st to the 3rd go. "fieldops-.log" sorts first because a dot comes before the digits.
  EXPECT_THAT(Names(folder),
              ElementsAre("fieldops-.log", "fieldops-20270104-120000-77.log",
                          "fieldops-20270105-120000-77.log", "fieldops-20270106-120000-77.log",
                          "fieldops-20270107-120000-77.log", "fieldops-20270108-090000-78.log",
                          "notes.txt"));
  // Ties the list above to the constant: changing the number of kept runs stops the build here
  // until the list is changed too.
  static_assert(RunLog::kKeptRuns == 5);
}

// Each line is in the file as soon as it is written (a crash loses none), after its time.
TEST_F(DiagnosticsTest, LinesAreInTheFileAtOnceWithTheirTime) {
  std::string error;
  // Neither "made" nor "here" exists yet, so Open must create the whole path.
  const auto log = RunLog::Open(folder / "made" / "here", "fieldops-1.log", error);
  ASSERT_TRUE(log) << error;
  log->Write("window: SDL video driver x11");
  log->Write("");
  // Read while the log is still open. The pattern must match the entire text, so the empty line
  // has to appear as well, with its time and a space.
  EXPECT_THAT(
      Read(log->path()),
      MatchesRegex(" +[0-9]+\\.[0-9]{3} window: SDL video driver x11\n +[0-9]+\\.[0-9]{3} \n"));
}

TEST_F(DiagnosticsTest, AFullFileSaysSoAndTakesNoMore) {
  std::string error;
  const auto log = RunLog::Open(folder, "fieldops-1.log", error);
  ASSERT_TRUE(log) << error;
  const std::string line(1000, 'x');
  for (int i = 0; i < 2000; ++i)
    log->Write(line);
  const std::string text = Read(log->path());
  // The 100 bytes above the limit leave room for the closing note. The 2000 below allow for the
  // line that no longer fitted, a little over 1000 bytes with its time.
  EXPECT_LE(text.size(), RunLog::kMaxBytes + 100);
  EXPECT_GT(text.size(), RunLog::kMaxBytes - 2000);
  EXPECT_THAT(text, ::testing::EndsWith("(the file is full: later lines are not kept here)\n"));
}

TEST_F(DiagnosticsTest, AFolderThatCannotBeWrittenIsSaidSo) {
  // An ordinary file stands where the folder should be. That fails for every user, whereas missing
  // permissions would not stop root.
  Touch("blocker");
  std::string error;
  EXPECT_FALSE(RunLog::Open(folder / "blocker", "fieldops-1.log", error));
  EXPECT_THAT(error, HasSubstr("cannot write " + (folder / "blocker").string()));
}

TEST(RunLogFolder, IsTheStateFolderOfTheUser) {
  struct Case {
    std::optional<std::string> state, home;
    std::string folder;
  };
  const char* savedState = std::getenv("XDG_STATE_HOME");
  const char* savedHome = std::getenv("HOME");
  // Copied into strings before the first change, because setenv and unsetenv may invalidate the
  // pointers getenv returned.
  const std::optional<std::string> keptState =
      savedState ? std::optional<std::string>(savedState) : std::nullopt;
  const std::optional<std::string> keptHome =
      savedHome ? std::optional<std::string>(savedHome) : std::nullopt;
  const auto put = [](const char* name, const std::optional<std::string>& value) {
    if (value) {
      ::setenv(name, value->c_str(), 1);
    } else {
      ::unsetenv(name);
    }
  };
  // An absolute XDG_STATE_HOME wins, a relative one is ignored like an unset one, and with neither
  // variable set the folder is an empty path.
  for (const Case& c :
       {Case{"/s", "/h", "/s/fieldops"}, Case{std::nullopt, "/h", "/h/.local/state/fieldops"},
        Case{"relative", "/h", "/h/.local/state/fieldops"}, Case{std::nullopt, std::nullopt, ""}}) {
    put("XDG_STATE_HOME", c.state);
    put("HOME", c.home);
    EXPECT_EQ(DefaultRunLogFolder(), fs::path(c.folder)) << c.state.value_or("-");
  }
  // The environment belongs to the whole process, so later tests would otherwise see the last
  // case's values.
  put("XDG_STATE_HOME", keptState);
  put("HOME", keptHome);
  EXPECT_THAT(NewRunLogName(), MatchesRegex("fieldops-20[0-9]{6}-[0-9]{6}-[0-9]+\\.log"));
}

// A death test's child: ends with status 0 when `check` holds.
bool Died(int status) {
  // Takes the raw wait status and accepts either a fatal signal or a non-zero exit, so a crash
  // handler may end the process in either way.
  return WIFSIGNALED(status) || (WIFEXITED(status) && WEXITSTATUS(status) != 0);
}

// Each case runs in a child because the installed handlers would stay in the test process, and the
// second signal has to kill for real.
TEST(StopSignals, TheFirstAsksToStopAndTheSecondEndsTheProcess) {
  for (const int signal : {SIGTERM, SIGINT}) {
    EXPECT_EXIT(
        {
          InstallStopSignals();
          Log log;
          Application app(log);
          const bool before = app.quitRequested();
          std::raise(signal);
          std::exit(!before && StopSignal() == signal && app.quitRequested() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "")
        << SignalName(signal);
    // The exit with 0 is reached only if the second signal fails to kill. KilledBySignal wants
    // death by the signal itself, so a handler that merely exits would not pass.
    EXPECT_EXIT(
        {
          InstallStopSignals();
          std::raise(signal);
          std::raise(signal);
          std::exit(0);
        },
        ::testing::KilledBySignal(signal), "")
        << SignalName(signal);
  }
}

void ThrowNobodyCatches() {
  throw std::runtime_error("the map ran out of ground");
}
// An exception leaving a noexcept function calls std::terminate. Without it the test framework
// could catch the exception first, and the crash path would not run.
void CallWithoutExceptions() noexcept {
  ThrowNobodyCatches();
}

struct CrashReportTest : DiagnosticsTest {
  fs::path report = folder / "fieldops-crash.log";
  // The base constructor has just removed the folder, and Install's fopen does not create one.
  CrashReportTest() { fs::create_directories(folder); }
  // In the child: the report goes to the file, as in a run.
  void Install() {
    std::FILE* file = std::fopen(report.c_str(), "w");
    // The file is left open on purpose: the crash handler writes through this descriptor, which
    // fclose would close.
    InstallCrashReport("fieldops-test", fileno(file), report.string());
  }
};

// What a crash writes: its signal, then a backtrace (a frame a line, with its address).
TEST_F(CrashReportTest, AFatalSignalWritesABacktraceAndSaysWhere) {
  // The message is matched against the child's standard error. The child dies without running the
  // fixture's destructor, so the report is still there for the parent to read.
  EXPECT_EXIT(
      {
        Install();
        std::raise(SIGSEGV);
      },
      Died, "fieldops-test: crashed \\(SIGSEGV\\); a backtrace is in " + report.string());
  const std::string text = Read(report);
  EXPECT_THAT(text, ::testing::StartsWith("crash: SIGSEGV; backtrace:\n"));
  EXPECT_THAT(text, MatchesRegex("(.*\\[0x[0-9a-f]+\\]\n){3,}.*")) << text;
}

TEST_F(CrashReportTest, AnExceptionNobodyCaughtIsNamedBeforeTheBacktrace) {
  EXPECT_EXIT(
      {
        Install();
        CallWithoutExceptions();
      },
      Died, "fieldops-test: an exception nobody caught: the map ran out of ground");
  const std::string text = Read(report);
  // The exception's text goes to the report as well as to standard error, ahead of the SIGABRT
  // that std::terminate leads to.
  EXPECT_THAT(text, ::testing::StartsWith("fieldops-test: an exception nobody caught: the map ran "
                                          "out of ground\ncrash: SIGABRT; backtrace:\n"));
}

// A descriptor of -1 means there is no report file, so the backtrace comes out on standard error
// before the closing line, which says "above" in place of a path.
TEST_F(CrashReportTest, WithoutAFileTheBacktraceGoesToStandardError) {
  EXPECT_EXIT(
      {
        InstallCrashReport("fieldops-test", -1, "");
        std::raise(SIGFPE);
      },
      Died,
      "crash: SIGFPE; backtrace:\n(.*\n)*fieldops-test: crashed \\(SIGFPE\\); the backtrace is "
      "above");
}

}  // namespace
}  // namespace fo
