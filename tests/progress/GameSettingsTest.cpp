// The game's settings on the settings file: the values each key takes and refuses (reported
// with file and line, the default used), typed reads and writes, and bindings that round-trip.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/config/SettingsFile.h"
#include "progress/GameSettings.h"

namespace fo {
namespace {

namespace fs = std::filesystem;

// Each test writes a small settings text to a file of its own, runs the game's check over it, and
// compares both the reported lines and the values GameSettings then reads. Checked is the way in:
// it replaces the file, refills reports_ and hands back the SettingsFile, on which a test builds a
// GameSettings. What is set through that GameSettings shows up in the same SettingsFile's text and
// on the disk, so the later tests write values, read them again from either place and compare. A
// refused value has to leave the default standing, while a value out of range given to a setter is
// pulled to the nearest limit.
class GameSettingsTest : public ::testing::Test {
 protected:
  // The test's name and the process id are both in the path, so tests running side by side in
  // separate processes do not overwrite each other's file. The name comes from the running test,
  // which gtest has already set when it constructs the fixture.
  GameSettingsTest() {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    path_ = fs::temp_directory_path() / ("fo_game_settings_" + std::string(test->name()) + "_" +
                                         std::to_string(getpid()) + ".conf");
  }
  ~GameSettingsTest() override { fs::remove(path_); }

  // The file with these lines, checked as the game checks it at start.
  SettingsFile Checked(std::string_view text) {
    // The stream is a temporary, closed at the end of this statement, so the text is on the disk
    // before SettingsFile opens the path on the next line. A named stream would still be holding
    // it in its buffer. Opening it this way also empties what an earlier call left in the file.
    std::ofstream(path_, std::ios::binary) << text;
    SettingsFile file(path_);
    // Cleared on each call, so a loop over many cases, or a second check in one test, sees just
    // the reports of its own text.
    reports_.clear();
    GameSettings::Check(file, [this](const std::string& line) { reports_.push_back(line); });
    return file;
  }

  fs::path path_;
  std::vector<std::string> reports_;
};

// Every case is a file with one setting, run through the same steps; a new key needs just a new
// row in the table.
TEST_F(GameSettingsTest, EachKeyTakesItsValuesAndFallsBackOnItsDefault) {
  struct Case {
    std::string_view line;
    std::string_view problem;  // part of the one report, "" for none
    // What the settings read afterwards, as text.
    std::function<std::string(const GameSettings&)> read;
    // Compared as text, so that one table can hold numbers, switches and names alike.
    std::string_view expected;
  };
  // std::to_string gives a float six decimals and an int none, hence "90.000000" for the field of
  // view but "144" for the frame cap.
  const auto text = [](auto value) { return std::to_string(value); };
  const auto yes = [](bool value) { return std::string(value ? "yes" : "no"); };
  // Most keys have a row that is taken and one that is refused. A refused number falls back on the
  // default and is not clamped: a field of view of 120 reads as 65, not 100, while 100 itself, the
  // upper limit, is taken. Words must match in case too, as "Fullscreen" shows.
  const Case cases[] = {
      {"graphics.quality = medium", "",
       [](const GameSettings& s) { return std::string(GraphicsQualityName(s.Quality())); },
       "medium"},
      {"graphics.quality = ultra", "must be low, medium, high or auto, got \"ultra\"",
       [](const GameSettings& s) { return std::string(GraphicsQualityName(s.Quality())); }, "auto"},
      {"window.mode = fullscreen", "", [&](const GameSettings& s) { return yes(s.Fullscreen()); },
       "yes"},
      {"window.mode = Fullscreen", "must be windowed or fullscreen",
       [&](const GameSettings& s) { return yes(s.Fullscreen()); }, "no"},
      {"window.vsync = off", "", [&](const GameSettings& s) { return yes(s.Vsync()); }, "no"},
      {"window.vsync = 0", "must be on or off",
       [&](const GameSettings& s) { return yes(s.Vsync()); }, "yes"},
      {"window.frame_cap = 144", "", [&](const GameSettings& s) { return text(s.FrameCap()); },
       "144"},
      {"window.frame_cap = 0", "", [&](const GameSettings& s) { return text(s.FrameCap()); }, "0"},
      {"window.frame_cap = 20", "must be 0 or from 30 to 500",
       [&](const GameSettings& s) { return text(s.FrameCap()); }, "0"},
      {"window.frame_cap = 60.5", "whole number",
       [&](const GameSettings& s) { return text(s.FrameCap()); }, "0"},
      {"view.field_of_view = 90", "", [&](const GameSettings& s) { return text(s.FieldOfView()); },
       "90.000000"},
      {"view.field_of_view = 100", "", [&](const GameSettings& s) { return text(s.FieldOfView()); },
       "100.000000"},
      {"view.field_of_view = 120", "between 60 and 100",
       [&](const GameSettings& s) { return text(s.FieldOfView()); }, "65.000000"},
      {"view.field_of_view = nan", "a number",
       [&](const GameSettings& s) { return text(s.FieldOfView()); }, "65.000000"},
      {"mouse.sensitivity = 2.5", "",
       [&](const GameSettings& s) { return text(s.MouseSensitivity()); }, "2.500000"},
      {"mouse.sensitivity = 0", "between 0.1 and 5",
       [&](const GameSettings& s) { return text(s.MouseSensitivity()); }, "1.000000"},
      {"mouse.invert_y = on", "", [&](const GameSettings& s) { return yes(s.InvertMouseY()); },
       "yes"},
      {"gamepad.sensitivity = 0.5", "",
       [&](const GameSettings& s) { return text(s.GamepadSensitivity()); }, "0.500000"},
      {"gamepad.invert_y = on", "", [&](const GameSettings& s) { return yes(s.InvertGamepadY()); },
       "yes"},
      {"interface.scale = 0.8", "", [&](const GameSettings& s) { return text(s.InterfaceScale()); },
       "0.800000"},
      {"interface.scale = 2", "between 0.7 and 1.2",
       [&](const GameSettings& s) { return text(s.InterfaceScale()); }, "1.000000"},
      {"interface.captions = on", "", [&](const GameSettings& s) { return yes(s.Captions()); },
       "yes"},
      {"interface.enemy_marks = contrast", "",
       [](const GameSettings& s) { return std::string(GameSettings::MarksName(s.Marks())); },
       "contrast"},
      {"interface.enemy_marks = blue", "must be red or contrast",
       [](const GameSettings& s) { return std::string(GameSettings::MarksName(s.Marks())); },
       "red"},
      {"game.difficulty = hard", "",
       [](const GameSettings& s) {
         return std::string(GameSettings::DifficultyName(s.GameDifficulty()));
       },
       "hard"},
      {"game.difficulty = nightmare", "must be easy, normal or hard, got \"nightmare\"",
       [](const GameSettings& s) {
         return std::string(GameSettings::DifficultyName(s.GameDifficulty()));
       },
       "normal"},
  };
  for (const Case& c : cases) {
    SettingsFile file = Checked("# line 1\n" + std::string(c.line) + "\n");
    const GameSettings settings(file);
    // Checked for taken and refused values alike, before the two kinds part ways below.
    EXPECT_EQ(c.read(settings), c.expected) << c.line;
    if (c.problem.empty()) {
      EXPECT_TRUE(reports_.empty()) << c.line << ": " << (reports_.empty() ? "" : reports_[0]);
      continue;
    }
    // An ASSERT, since reports_[0] is read next and must exist; a wrong count ends the whole test,
    // not just this case.
    ASSERT_EQ(reports_.size(), 1u) << c.line;
    const std::string& report = reports_[0];
    // rfind with position 0 can match at the very start only, so this asks whether the report
    // begins with the path and line number.
    EXPECT_EQ(report.rfind(path_.string() + ":2: ", 0), 0u) << report;
    EXPECT_NE(report.find(c.problem), std::string::npos) << report;
    EXPECT_NE(report.find("the default"), std::string::npos) << report;
  }
}

// Follows bindings through a whole round: read over the defaults, changed, written back, checked
// and read again.
TEST_F(GameSettingsTest, BindingsOfTheFileOverTheDefaults) {
  SettingsFile file = Checked(
      "bind.jump = Mouse 4\n"
      "pad.jump = none\n"
      "bind.crouch = Pad B\n"
      "bind.fly = F\n"
      "window.vsync\n");
  ASSERT_EQ(reports_.size(), 3u);
  // The line that is no key and value at all comes first, although it is the last of the file; the
  // other two follow in line order.
  EXPECT_EQ(reports_[0],
            path_.string() + ":5: not \"key = value\": \"window.vsync\"; the line is not used");
  EXPECT_NE(reports_[1].find(":3: bind.crouch: \"Pad B\" belongs to the controller"),
            std::string::npos)
      << reports_[1];
  EXPECT_NE(reports_[1].find("the default C, Left Ctrl is used"), std::string::npos) << reports_[1];
  EXPECT_NE(reports_[2].find(":4: \"bind.fly\" is not a setting of this game"), std::string::npos)
      << reports_[2];

  GameSettings settings(file);
  InputBindings bindings;
  // Three outcomes over the defaults: jump takes its key from the file, "none" empties its pad
  // side, and crouch, whose line was refused, keeps both default keys.
  settings.ReadBindings(bindings);
  const std::size_t jump = *InputBindings::FindAction("jump");
  const std::size_t crouch = *InputBindings::FindAction("crouch");
  EXPECT_EQ(bindings.SlotsText(jump, BindingSide::kKeyboardMouse), "Mouse 4");
  EXPECT_EQ(bindings.SlotsText(jump, BindingSide::kPad), "none");
  EXPECT_EQ(bindings.SlotsText(crouch, BindingSide::kKeyboardMouse), "C, Left Ctrl");

  // Written back: only what differs from the file, then read again the same.
  bindings.Bind(crouch, BindingSide::kKeyboardMouse, 1, *ParseInputCode("Right Ctrl"));
  // Undoes the file's "none", which brings back the default, Pad A. The Bind above replaced the
  // second slot, since slots count from 0: "C, Left Ctrl" becomes "C, Right Ctrl".
  bindings.ResetAction(jump, BindingSide::kPad);
  settings.WriteBindings(bindings);
  SettingsFile again = Checked(file.Text());
  // No reports at all means that the three lines refused the first time must not come up again in
  // the written text. The message is evaluated on failure only, so front() is not called on an
  // empty vector.
  EXPECT_TRUE(reports_.empty()) << reports_.front();
  InputBindings reread;
  GameSettings(again).ReadBindings(reread);
  // Every action is compared on both sides, so a binding that writing disturbed by accident shows
  // up too, not just the two changed here.
  for (std::size_t action = 0; action < InputBindings::kActionCount; ++action) {
    for (BindingSide side : {BindingSide::kKeyboardMouse, BindingSide::kPad}) {
      EXPECT_EQ(reread.SlotsOf(action, side), bindings.SlotsOf(action, side))
          << InputBindings::Actions()[action].id;
    }
  }
  // The side is written whole, with the untouched first slot, and replaces the refused "Pad B".
  EXPECT_EQ(again.Get("bind.crouch"), "C, Right Ctrl");
  // Back on its default, yet written out, because the file held another value for this key.
  EXPECT_EQ(again.Get("pad.jump"), "Pad A");
  EXPECT_FALSE(again.Get("bind.reload").has_value()) << "a side the file does not hold stays out";
}

// Setters clamp where the check refuses: 130 becomes 100, 0.05 becomes 0.1 and a frame cap of 10
// becomes 30.
TEST_F(GameSettingsTest, SetsWriteTheFileAndKeepValuesInRange) {
  SettingsFile file = Checked("");
  GameSettings settings(file);
  settings.SetFieldOfView(130.0f);
  settings.SetMouseSensitivity(0.05f);
  settings.SetFrameCap(10);
  settings.SetQuality(GraphicsQuality::Low);
  settings.SetFullscreen(true);
  settings.SetDifficulty(Difficulty::kEasy);
  settings.SetInterfaceScale(0.85f);
  EXPECT_EQ(settings.FieldOfView(), 100.0f);
  EXPECT_EQ(settings.MouseSensitivity(), 0.1f);
  EXPECT_EQ(settings.FrameCap(), 30);
  // 0 lies below the lowest cap of 30 but is a value of its own, so it must not be raised to 30.
  settings.SetFrameCap(0);
  EXPECT_EQ(settings.FrameCap(), 0);

  // A second SettingsFile on the same path, with no save called before it, shows that the setters
  // have already written to the disk.
  SettingsFile reread(path_);
  EXPECT_TRUE(reread.problems().empty());
  EXPECT_EQ(reread.Get("view.field_of_view"), "100");
  // Numbers are written short, not as "0.850000" or with the digits a float adds.
  EXPECT_EQ(reread.Get("interface.scale"), "0.85");
  EXPECT_EQ(reread.Get("graphics.quality"), "low");
  EXPECT_EQ(reread.Get("window.mode"), "fullscreen");
  EXPECT_EQ(reread.Get("game.difficulty"), "easy");
  const std::string text = reread.Text();
  EXPECT_EQ(text.rfind("# Field Ops settings", 0), std::string::npos)
      << "the header is the runtime's to give";
  EXPECT_NE(text.find("# Field of view, vertical degrees, 60 to 100"), std::string::npos) << text;
}

}  // namespace
}  // namespace fo
