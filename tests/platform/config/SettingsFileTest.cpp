// The settings file: what each kind of line reads as, what reading reports and where, and
// writing that keeps what a person wrote.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/config/SettingsFile.h"

namespace fo {
namespace {

namespace fs = std::filesystem;

// Runs SettingsFile against real files in a temporary folder: a test writes bytes with WriteFile,
// opens them with Open, then compares the values, the reported problems and the bytes on disk as
// FileText reads them. Lines that SettingsFile logs are gathered in logged_, so a test can also
// count its complaints. The tests after the fixture's own need no folder: one keeps settings in
// memory under an empty path, the other derives the default path from environment variables, which
// it changes for the whole process.
class SettingsFileTest : public ::testing::Test {
 protected:
  SettingsFileTest() {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    // The test's name and the process id together keep tests that run at the same time in separate
    // folders.
    directory_ = fs::temp_directory_path() /
                 ("fo_settings_" + std::string(test->name()) + "_" + std::to_string(getpid()));
    // Process ids are reused, so a folder left by a run that died could carry this very name.
    fs::remove_all(directory_);
    // Only the path is set here. No folder is made, so a test can check that opening creates
    // nothing, or put a plain file where the folder belongs.
    path_ = directory_ / "fieldops" / "settings.conf";
  }
  ~SettingsFileTest() override { fs::remove_all(directory_); }

  // Replaces the whole file. The stream is a temporary that is flushed and closed at the end of
  // its statement, so the text is on disk before a SettingsFile opens it; binary mode and the
  // view's length let "\r" and null bytes through unchanged.
  void WriteFile(std::string_view text) {
    fs::create_directories(path_.parent_path());
    std::ofstream(path_, std::ios::binary) << text;
  }
  // A missing file reads as an empty string, so a comparison with expected text fails rather than
  // throws.
  std::string FileText() const {
    std::ifstream in(path_, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // The log callback captures the fixture, so the returned object must not outlive the test. Each
  // line is copied, since a view may not stay valid after the call.
  SettingsFile Open() {
    return SettingsFile(path_, "Field Ops settings.",
                        [this](std::string_view line) { logged_.emplace_back(line); });
  }

  fs::path directory_;
  fs::path path_;
  std::vector<std::string> logged_;
};

TEST_F(SettingsFileTest, WhatEachLineReadsAs) {
  // 14 + 1100 = 1114 bytes, past the limit of 1024. The string is a local of its own because the
  // table holds only views, which need it alive.
  const std::string long_line = "window.mode = " + std::string(1100, 'x');
  struct Case {
    std::string_view line;
    std::string_view key;  // "" when the line gives no value
    std::string_view value;
    std::string_view problem;  // part of the reason reading reports, "" for none
  };
  // A "#" starts a comment only after white space: "Pad A  # both hands" loses its tail while
  // "Hash#" keeps its last character. The first "=" splits the line, so "= x = y" gives the value
  // "x = y".
  const Case cases[] = {
      {"window.vsync = on", "window.vsync", "on", ""},
      {"window.vsync=off", "window.vsync", "off", ""},
      {"  view.field_of_view   =   90  ", "view.field_of_view", "90", ""},
      {"bind.jump = Space, Pad A  # both hands", "bind.jump", "Space, Pad A", ""},
      {"bind.crouch = Hash#", "bind.crouch", "Hash#", ""},
      {"interface.scale =", "interface.scale", "", ""},
      {"key-with.dots_and-dashes = x = y", "key-with.dots_and-dashes", "x = y", ""},
      {"window.mode = windowed\r", "window.mode", "windowed", ""},
      {"# a comment", "", "", ""},
      {"   # an indented comment = not a value", "", "", ""},
      {"", "", "", ""},
      {" \t ", "", "", ""},
      {"fullscreen", "", "", "not \"key = value\""},
      {"= on", "", "", "is not a key"},
      {"field of view = 90", "", "", "is not a key"},
      {"vsync! = on", "", "", "is not a key"},
      {long_line, "", "", "longer than 1024 bytes"},
  };
  for (const Case& c : cases) {
    WriteFile(std::string(c.line) + "\n");
    const SettingsFile file = Open();
    if (c.key.empty()) {
      EXPECT_TRUE(file.Keys().empty()) << c.line.substr(0, 60);
    } else {
      // Get returns an optional, so the empty value of "interface.scale =" passes only if the key
      // was really read; a missing key would not equal "".
      ASSERT_EQ(file.Get(c.key), c.value) << c.line;
      EXPECT_EQ(file.LineOf(c.key), 1) << c.line;
    }
    if (c.problem.empty()) {
      EXPECT_TRUE(file.problems().empty()) << c.line;
    } else {
      // An ASSERT, because the lines below index the first problem.
      ASSERT_EQ(file.problems().size(), 1u) << c.line.substr(0, 60);
      EXPECT_EQ(file.problems()[0].line, 1);
      EXPECT_NE(file.problems()[0].reason.find(c.problem), std::string::npos)
          << file.problems()[0].reason;
      EXPECT_LE(file.problems()[0].reason.size(), 120u) << "quotes only an excerpt";
    }
  }
}

TEST_F(SettingsFileTest, ProblemsAreOnTheirLinesAndALaterKeyWins) {
  WriteFile(
      "\xEF\xBB\xBF# settings\n"
      "window.mode = fullscreen\n"
      "broken line\n"
      "window.mode = windowed\n"
      "window.vsync = off\n");
  const SettingsFile file = Open();
  EXPECT_EQ(file.Get("window.mode"), "windowed");
  EXPECT_EQ(file.LineOf("window.mode"), 4);
  EXPECT_EQ(file.LineOf("window.vsync"), 5);
  EXPECT_EQ(file.LineOf("missing"), 0);
  EXPECT_FALSE(file.Get("missing").has_value());
  ASSERT_EQ(file.problems().size(), 2u);
  EXPECT_EQ(file.problems()[0].line, 3);
  EXPECT_EQ(file.problems()[1].line, 2);
  EXPECT_NE(file.problems()[1].reason.find("given again on line 4"), std::string::npos);
  EXPECT_EQ(file.Keys(), (std::vector<std::string_view>{"window.mode", "window.vsync"}));
}

TEST_F(SettingsFileTest, AWholeFileThatCannotBeReadGivesNothingAndIsKeptAside) {
  struct Case {
    const char* what;
    std::string text;
    std::string_view reason;
  };
  // The first text is one byte over the limit. The second is 23 characters of a good line plus two
  // bytes; its length of 25 is given because a plain C string would end at the null byte. The good
  // line must not be read either.
  const Case cases[] = {
      {"too large", std::string(SettingsFile::kMaxBytes + 1, '#'), "larger than 65536 bytes"},
      {"binary", std::string("window.mode = windowed\n\0\x01", 25), "not a text file"},
  };
  for (const Case& c : cases) {
    // Clears the file set aside by the case before, which could otherwise satisfy this one.
    fs::remove_all(directory_);
    WriteFile(c.text);
    SettingsFile file = Open();
    EXPECT_TRUE(file.Keys().empty()) << c.what;
    ASSERT_EQ(file.problems().size(), 1u) << c.what;
    // Lines count from 1, so 0 stands for the file as a whole.
    EXPECT_EQ(file.problems()[0].line, 0) << c.what;
    EXPECT_NE(file.problems()[0].reason.find(c.reason), std::string::npos) << c.what;
    file.Set("window.vsync", "off");
    fs::path aside = path_;
    // Appends to the file name, giving "settings.conf.unreadable"; the "/=" operator would name an
    // entry below it.
    aside += ".unreadable";
    std::ifstream kept(aside, std::ios::binary);
    const std::string kept_text((std::istreambuf_iterator<char>(kept)), {});
    EXPECT_EQ(kept_text, c.text) << c.what << ": kept as it was";
    // The new file begins with the header, as if there had been none before.
    EXPECT_EQ(FileText(), "# Field Ops settings.\n\nwindow.vsync = off\n") << c.what;
  }
}

TEST_F(SettingsFileTest, WritingKeepsWhatAPersonWrote) {
  WriteFile(
      "# my settings\n"
      "window.vsync=on   # smooth\n"
      "\n"
      "nonsense\n"
      "view.field_of_view = wide\n"
      "future.setting = 3\n");
  SettingsFile file = Open();
  // Reject takes the value away at once but leaves the file alone; the reason reaches the disk
  // with the next write.
  file.Reject("view.field_of_view", "not a number");
  EXPECT_FALSE(file.Get("view.field_of_view").has_value());
  EXPECT_EQ(file.writes(), 0u) << "reading and rejecting write nothing";
  file.Set("window.vsync", "off", "ignored: the key is in the file");
  // The rejected line no longer counts as a value, so this Set adds the key anew at the end, under
  // its comment.
  file.Set("view.field_of_view", "90", "Degrees, 60 to 100.");
  // The changed line keeps its own comment with the spacing evened out. Lines that gave no usable
  // value become comments holding the reason and the old text, which is why the next reading finds
  // no problem. A key nobody asked about stays as it was.
  EXPECT_EQ(FileText(),
            "# my settings\n"
            "window.vsync = off # smooth\n"
            "\n"
            "# not used (not \"key = value\": \"nonsense\"): nonsense\n"
            "# not used (not a number): view.field_of_view = wide\n"
            "future.setting = 3\n"
            "\n"
            "# Degrees, 60 to 100.\n"
            "view.field_of_view = 90\n");
  // The same value again writes nothing.
  const std::size_t writes = file.writes();
  file.Set("view.field_of_view", "90");
  EXPECT_EQ(file.writes(), writes);

  // What was written reads back the same, without a problem.
  const SettingsFile again = Open();
  EXPECT_TRUE(again.problems().empty());
  EXPECT_EQ(again.Get("window.vsync"), "off");
  EXPECT_EQ(again.Get("view.field_of_view"), "90");
  EXPECT_EQ(again.Get("future.setting"), "3");
  EXPECT_EQ(again.Text(), FileText());
}

TEST_F(SettingsFileTest, ANewFileStartsWithItsHeaderAndNothingIsWrittenUntilASet) {
  {
    // The inner scope runs the destructor too, so neither opening nor closing may create the file.
    SettingsFile file = Open();
    EXPECT_TRUE(file.problems().empty());
  }
  EXPECT_FALSE(fs::exists(path_)) << "opening creates nothing";
  SettingsFile file = Open();
  file.Set("game.difficulty", "hard", "easy, normal or hard.");
  EXPECT_EQ(FileText(),
            "# Field Ops settings.\n"
            "\n"
            "# easy, normal or hard.\n"
            "game.difficulty = hard\n");
  // concat changes the path it is called on, hence the copy of path_.
  EXPECT_FALSE(fs::exists(fs::path(path_).concat(".new"))) << "the temporary file took its place";
}

TEST_F(SettingsFileTest, AFileThatCannotBeWrittenKeepsTheValuesForTheRunAndSaysSoOnce) {
  fs::create_directories(directory_);
  // The settings' folder is a file: nothing can be written below it.
  std::ofstream(directory_ / "fieldops") << "in the way";
  SettingsFile file = Open();
  file.Set("window.vsync", "off");
  file.Set("window.mode", "fullscreen");
  EXPECT_EQ(file.Get("window.vsync"), "off");
  EXPECT_EQ(file.Get("window.mode"), "fullscreen");
  EXPECT_EQ(file.writes(), 0u);
  // Two writes fail but one line is logged.
  ASSERT_EQ(logged_.size(), 1u);
  EXPECT_NE(logged_[0].find("cannot write"), std::string::npos);
}

// A platform that copies the file on (a browser's IndexedDB) hears of each write that reached
// the file, once the file holds it, and of nothing else.
TEST_F(SettingsFileTest, TheHookHearsOfEachWriteOnceTheFileHoldsIt) {
  SettingsFile file = Open();
  std::vector<std::string> seen;
  // The hook reads the file while it is being called. If it ran before the new text was in place,
  // the entry would hold the earlier text, or nothing, and the checks below would fail.
  file.setAfterWrite([&] { seen.push_back(FileText()); });
  file.Set("game.difficulty", "hard");
  file.Set("interface.captions", "on");
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_NE(seen[0].find("game.difficulty = hard\n"), std::string::npos) << seen[0];
  EXPECT_NE(seen[1].find("interface.captions = on\n"), std::string::npos) << seen[1];
  // The settings' folder replaced by a file: the write fails, and nothing is announced.
  fs::remove_all(path_.parent_path());
  std::ofstream(path_.parent_path()) << "in the way";
  file.Set("window.vsync", "off");
  EXPECT_EQ(seen.size(), 2u);

  SettingsFile memory("");
  memory.setAfterWrite([&] { seen.emplace_back("memory"); });
  memory.Set("window.vsync", "off");
  EXPECT_EQ(seen.size(), 2u) << "settings kept in memory write nothing";
}

TEST(SettingsFileMemory, AnEmptyPathReadsAndWritesNothing) {
  SettingsFile file("");
  EXPECT_TRUE(file.inMemory());
  file.Set("window.vsync", "off");
  EXPECT_EQ(file.Get("window.vsync"), "off");
  EXPECT_EQ(file.writes(), 0u);
}

TEST(SettingsFilePath, TheUsersConfigFolder) {
  const char* kept_config = std::getenv("XDG_CONFIG_HOME");
  const char* kept_home = std::getenv("HOME");
  // A later setenv may reuse the storage getenv pointed into, so the values are copied first. From
  // here on the pointers only tell whether a variable was set.
  const std::string config = kept_config != nullptr ? kept_config : "";
  const std::string home = kept_home != nullptr ? kept_home : "";
  setenv("HOME", "/home/player", 1);
  setenv("XDG_CONFIG_HOME", "/etc/xdg-player", 1);
  EXPECT_EQ(DefaultSettingsPath(), fs::path("/etc/xdg-player/fieldops/settings.conf"));
  // The XDG base directory rules accept absolute paths only, so a relative one falls back to
  // .config under HOME, just as an unset one does.
  setenv("XDG_CONFIG_HOME", "relative/place", 1);
  EXPECT_EQ(DefaultSettingsPath(), fs::path("/home/player/.config/fieldops/settings.conf"));
  unsetenv("XDG_CONFIG_HOME");
  EXPECT_EQ(DefaultSettingsPath(), fs::path("/home/player/.config/fieldops/settings.conf"));
  // If it was not set before, the unsetenv above has already left it that way.
  if (kept_config != nullptr) setenv("XDG_CONFIG_HOME", config.c_str(), 1);
  setenv("HOME", home.c_str(), 1);
}

}  // namespace
}  // namespace fo
