// The command line: numbers refused as what they are, with their limits in plain words, and a
// script's "#! ARGS" first line, under whatever the command line itself says.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/CommandLine.h"

namespace fo {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// What one parse gave. Missing options mean that no run follows, and the exit code then tells a
// refusal (2) from a run that ended as asked (0).
struct Parsed {
  std::optional<LaunchOptions> options;
  int exitCode = 0;
  std::string errors;
};

// Calls the parser as main would, with the program's name as the first word, and collects what it
// writes to standard error.
Parsed Parse(const std::vector<std::string>& args) {
  std::vector<std::string> words = {"fieldops"};
  words.insert(words.end(), args.begin(), args.end());
  // The pointers lead into the strings of words, so that list must be complete before the first is
  // taken: a later insertion could move the strings. They stay good for the call because words
  // outlives it.
  std::vector<char*> argv;
  for (std::string& word : words)
    argv.push_back(word.data());
  Parsed parsed;
  ::testing::internal::CaptureStderr();
  parsed.options = ParseCommandLine(static_cast<int>(argv.size()), argv.data(), parsed.exitCode);
  // Ends the capture before any check runs, so a failed expectation is not swallowed by it.
  parsed.errors = ::testing::internal::GetCapturedStderr();
  return parsed;
}

TEST(CommandLine, NumbersAreRefusedAsWhatTheyAreWithPlainLimits) {
  struct Case {
    const char* option;
    const char* value;
    const char* message;
  };
  // Messages are matched as fragments, so a short one such as "(infinite)" pins the reason alone.
  // The line end after "-1" does more: it proves that no remark in brackets follows a value that
  // is a plain number but out of range.
  for (const Case& c : {
           Case{"--frame-dt", "nan",
                "--frame-dt must be a number between 0.0001 and 1, got \"nan\" "
                "(not a number)"},
           Case{"--frame-dt", "abc",
                "--frame-dt must be a number between 0.0001 and 1, got \"abc\" "
                "(not a number)"},
           Case{"--frame-dt", "inf", "(infinite)"},
           Case{"--frame-dt", "2", "--frame-dt must be a number between 0.0001 and 1, got \"2\""},
           Case{"--seconds", "nan",
                "--seconds must be a number from 0, got \"nan\" (not a number)"},
           Case{"--seconds", "-1", "--seconds must be a number from 0, got \"-1\"\n"},
           Case{"--seconds", "infinity", "(infinite)"},
           Case{"--seed", "1.5", "--seed must be a whole number between 0 and 4294967295"},
           Case{"--seed", "-3", "--seed must be a whole number between 0 and 4294967295"},
       }) {
    const Parsed parsed = Parse({c.option, c.value});
    EXPECT_FALSE(parsed.options) << c.option << " " << c.value;
    EXPECT_EQ(parsed.exitCode, 2) << c.option << " " << c.value;
    EXPECT_THAT(parsed.errors, HasSubstr(c.message)) << c.option << " " << c.value;
    // Keeps a refusal short; a long listing of the options printed along with it would fail here.
    EXPECT_LT(parsed.errors.size(), 200u) << parsed.errors;
  }
  // The seed is 2 to the power of 32 less 1, the largest one accepted, so the upper limit itself
  // belongs to the range.
  const Parsed good = Parse({"--frame-dt", "0.02", "--seconds", "1.5", "--seed", "4294967295"});
  ASSERT_TRUE(good.options) << good.errors;
  EXPECT_DOUBLE_EQ(good.options->frameDuration, 0.02);
  EXPECT_DOUBLE_EQ(good.options->seconds, 1.5);
  EXPECT_EQ(good.options->seed, 4294967295u);
}

// The campaign is a headless run of its own, on a scratch store: it takes no display, script,
// scene or mission, and the table goes only with it; the bot plays it.
TEST(CommandLine, CampaignStandsAloneAndBringsTheBot) {
  // The last pair has a table without a campaign. Its refusal must name --campaign too, as the
  // option that is lacking, which is why one check serves the four pairs.
  for (const std::vector<std::string>& words : std::vector<std::vector<std::string>>{
           {"--campaign", "--offscreen"},
           {"--campaign", "--scene", "menu"},
           {"--campaign", "--mission", "3"},
           {"--table", "stars.md"},
       }) {
    const Parsed parsed = Parse(words);
    EXPECT_FALSE(parsed.options) << words[0] << " " << words[1];
    EXPECT_EQ(parsed.exitCode, 2);
    EXPECT_THAT(parsed.errors, HasSubstr("--campaign"));
  }
  const Parsed campaign = Parse({"--campaign", "--table", "stars.md", "--seed", "4"});
  ASSERT_TRUE(campaign.options) << campaign.errors;
  // Neither --headless nor --bot was given: the campaign sets both by itself.
  EXPECT_EQ(campaign.options->display, DisplayMode::kHeadless);
  EXPECT_TRUE(campaign.options->campaign);
  EXPECT_TRUE(campaign.options->bot);
  EXPECT_EQ(campaign.options->table, "stars.md");
  // The reverse does not hold: a bot alone keeps the ordinary window and makes no campaign.
  const Parsed watched = Parse({"--bot", "--mission", "2"});
  ASSERT_TRUE(watched.options) << watched.errors;
  EXPECT_EQ(watched.options->display, DisplayMode::kWindow);
  EXPECT_TRUE(watched.options->bot);
  EXPECT_FALSE(watched.options->campaign);
}

// The graphics quality is one of four words, left to the settings unless said; anything else is
// refused before the run, with the words it could have been.
TEST(CommandLine, QualityIsOneOfFourWords) {
  const Parsed unsaid = Parse({});
  ASSERT_TRUE(unsaid.options) << unsaid.errors;
  // Unsaid stays an empty optional, distinct from the word "auto", so the caller can tell a choice
  // on the command line from none and leave it to the settings.
  EXPECT_EQ(unsaid.options->quality, std::nullopt);
  EXPECT_EQ(unsaid.options->frameLog, "");
  for (GraphicsQuality quality : kGraphicsQualities) {
    // Goes from value to name and back, so a quality added to the list is covered here without a
    // new case.
    const Parsed parsed = Parse({"--quality", std::string(GraphicsQualityName(quality))});
    ASSERT_TRUE(parsed.options) << parsed.errors;
    EXPECT_EQ(parsed.options->quality, quality);
  }
  // "Low" shows that case matters, and the empty word that an option given with nothing in it is
  // refused rather than read as unsaid.
  for (const char* word : {"ultra", "Low", ""}) {
    const Parsed parsed = Parse({"--quality", word});
    EXPECT_FALSE(parsed.options) << word;
    EXPECT_EQ(parsed.exitCode, 2) << word;
    EXPECT_THAT(parsed.errors, HasSubstr("--quality")) << word;
    EXPECT_THAT(parsed.errors, HasSubstr("low,medium,high,auto")) << word;
  }
}

// --version prints the project's version and ends the run at once, with status 0, whatever else
// is asked for.
TEST(CommandLine, VersionIsTheProjectsAndEndsTheRun) {
  ::testing::internal::CaptureStdout();
  // The option stands between two others to show that its place does not matter. Standard output
  // is captured here because Parse takes only standard error.
  const Parsed parsed = Parse({"--headless", "--version", "--seed", "3"});
  const std::string printed = ::testing::internal::GetCapturedStdout();
  EXPECT_FALSE(parsed.options);
  EXPECT_EQ(parsed.exitCode, 0);
  // The version is joined to its neighbours as adjacent literals, so the macro must expand to a
  // string literal.
  EXPECT_EQ(printed, "fieldops " FIELDOPS_PROJECT_VERSION "\n");
  EXPECT_EQ(parsed.errors, "");
}

// Gives a test one script file in the temporary directory, removed afterwards.
class ScriptHeaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process number keeps test processes that run side by side from writing over one
    // another's file.
    path_ = fs::temp_directory_path() / ("fo_header_" + std::to_string(getpid()) + ".script");
  }
  // Removing a file that is already gone is no error, so a test may delete it itself.
  void TearDown() override { fs::remove(path_); }
  // Replaces the file's contents and returns its path, the same one on every call, so an earlier
  // script must be parsed before the next is written. Binary mode keeps the bytes as given, and
  // the temporary stream has closed the file by the time the path is returned.
  std::string Script(const std::string& text) {
    std::ofstream(path_, std::ios::binary) << text;
    return path_.string();
  }
  fs::path path_;
};

TEST_F(ScriptHeaderTest, TheFirstLineAddsOptionsAndTheCommandLineWins) {
  // The three leading bytes are the UTF-8 byte order mark, which must not hide the "#!" behind it.
  const std::string script =
      Script("\xEF\xBB\xBF#! --scene mission --seed 7 --offscreen --verbose\nframes 1\n");
  const Parsed plain = Parse({"--script", script});
  ASSERT_TRUE(plain.options) << plain.errors;
  EXPECT_EQ(plain.options->scene, "mission");
  EXPECT_EQ(plain.options->seed, 7u);
  EXPECT_EQ(plain.options->display, DisplayMode::kOffscreen);
  EXPECT_TRUE(plain.options->verbose);

  // One option stands before --script and one after it, and both win over the header. The seed,
  // which the command line leaves alone, still comes from the script.
  const Parsed overridden = Parse({"--headless", "--script", script, "--scene", "menu"});
  ASSERT_TRUE(overridden.options) << overridden.errors;
  EXPECT_EQ(overridden.options->scene, "menu");
  EXPECT_EQ(overridden.options->seed, 7u);
  EXPECT_EQ(overridden.options->display, DisplayMode::kHeadless) << "one display, the given one";
}

TEST_F(ScriptHeaderTest, TheFirstLineMayChooseTheQualityAndAFrameLog) {
  const std::string script = Script("#! --offscreen --quality low --frame-log frames.txt\n");
  const Parsed plain = Parse({"--script", script});
  ASSERT_TRUE(plain.options) << plain.errors;
  EXPECT_EQ(plain.options->quality, GraphicsQuality::Low);
  EXPECT_EQ(plain.options->frameLog, "frames.txt");
  const Parsed overridden =
      Parse({"--script", script, "--quality", "high", "--frame-log", "mine.txt"});
  ASSERT_TRUE(overridden.options) << overridden.errors;
  EXPECT_EQ(overridden.options->quality, GraphicsQuality::High);
  EXPECT_EQ(overridden.options->frameLog, "mine.txt");
  // Writes over the script used above, which is safe to do as both parses of it are finished.
  const Parsed refused = Parse({"--script", Script("#! --quality best\n")});
  EXPECT_FALSE(refused.options);
  EXPECT_THAT(refused.errors, HasSubstr(path_.string() + ":1: "));
}

TEST_F(ScriptHeaderTest, ABadFirstLineIsReportedWithItsPlace) {
  struct Case {
    const char* header;
    const char* message;
  };
  // Covers options that are wrong anywhere, such as a bad number or an open quote, and options
  // that are valid on the command line but have no place in a script: another script, the version,
  // a campaign.
  for (const Case& c : {
           Case{"#! --frame-dt nan\n", "--frame-dt must be a number"},
           Case{"#! --bogus\n", "not expected: --bogus"},
           Case{"#! --scene \"menu\n", "unterminated"},
           Case{"#! --script other\n", "not expected: other --script"},
           Case{"#! --version\n", "not expected: --version"},
           // A campaign is a run of its own: taken from a script, it was dropped without a word.
           Case{"#! --campaign\n", "--campaign and --table cannot come from a script"},
           Case{"#! --table stars.md\n", "--campaign and --table cannot come from a script"},
           Case{"#! --prefs \"\"\n", "--prefs needs the path of a file, got an empty one"},
           Case{"#! --config \"\"\n", "--config needs the path of a file, got an empty one"},
       }) {
    const Parsed parsed = Parse({"--headless", "--script", Script(c.header)});
    EXPECT_FALSE(parsed.options) << c.header;
    EXPECT_EQ(parsed.exitCode, 2) << c.header;
    EXPECT_THAT(parsed.errors, HasSubstr(path_.string() + ":1: ")) << c.header;
    EXPECT_THAT(parsed.errors, HasSubstr(c.message)) << c.header;
  }
}

// The script is read once, with its first line, and its text handed on: a pipe
// (--script /dev/stdin) gives its bytes only once (tests/app: app.piped_script_runs).
TEST_F(ScriptHeaderTest, TheScriptIsReadOnceAndItsTextHandedOn) {
  const std::string text = "#! --scene menu\nexpect-scene menu\n";
  const Parsed parsed = Parse({"--headless", "--script", Script(text)});
  ASSERT_TRUE(parsed.options) << parsed.errors;
  // The text is handed on whole, with its "#!" line still in it, so line numbers counted in it
  // match the file.
  EXPECT_EQ(parsed.options->scriptText, text);
  EXPECT_EQ(parsed.options->scene, "menu");

  // With the file gone the parse itself must fail, before any run starts.
  fs::remove(path_);
  const Parsed gone = Parse({"--headless", "--script", path_.string()});
  EXPECT_FALSE(gone.options);
  EXPECT_EQ(gone.exitCode, 2);
}

// An empty store path saved nothing and said nothing.
TEST(CommandLine, AnEmptyStorePathIsRefused) {
  const Parsed parsed = Parse({"--headless", "--prefs", ""});
  EXPECT_FALSE(parsed.options);
  EXPECT_EQ(parsed.exitCode, 2);
  // A fault on the command line itself carries the program's name, where one from a script's
  // header carries the file and line.
  EXPECT_THAT(parsed.errors, HasSubstr("fieldops: --prefs needs the path of a file"));
  const Parsed named = Parse({"--headless", "--prefs", "progress.db"});
  ASSERT_TRUE(named.options) << named.errors;
  EXPECT_EQ(named.options->prefsPath, "progress.db");
}

// The same for the settings file: an empty one would read as the player's own.
TEST(CommandLine, AnEmptySettingsPathIsRefused) {
  const Parsed parsed = Parse({"--headless", "--config", ""});
  EXPECT_FALSE(parsed.options);
  EXPECT_EQ(parsed.exitCode, 2);
  EXPECT_THAT(parsed.errors, HasSubstr("fieldops: --config needs the path of a file"));
  // A path that is not empty comes through as it was written.
  const Parsed named = Parse({"--headless", "--config", "mine.conf"});
  ASSERT_TRUE(named.options) << named.errors;
  EXPECT_EQ(named.options->settingsPath, "mine.conf");
}

}  // namespace
}  // namespace fo
