// Running scripts against a small scene: clicks, presses, fields, statics, preferences, and the
// messages of failed expectations.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <sstream>

#include "platform/app/HeadlessRuntime.h"
#include "platform/automation/Automation.h"
#include "platform/core/Core.h"
#include "platform/input/Input.h"
#include "platform/math/Math.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/ui/Ui.h"
#include "support/FailingDisk.h"
#include "support/TestDirectory.h"

namespace fo {
namespace {

using ::testing::HasSubstr;

// The component the scripts below act on. It offers an int, a float, a reference to a text and a
// static, so that each of these kinds is read through a script, and it counts clicks on the Add
// button, whose target it is.
class Board : public Component, public ClickHandler {
 public:
  FO_COMPONENT(Board)
  static inline int rounds = 0;
  // rounds belongs to the class and outlives a single fixture, so a test that reads it has to set
  // it first.
  static void DescribeStatics(Fields& fields) { fields("rounds", rounds); }
  // Scripts reach fields by the names given here. A name that is not listed, such as
  // Board.nothing, parses but fails when the line runs.
  void Describe(Fields& fields) override {
    fields("score", score);
    fields("status", status);
    fields("speed", speed);
  }
  void OnClick(GameObject& control) override {
    // The score is raised before the text is joined, so the first click shows "1/5". Clicks from
    // any other control change nothing.
    if (control.name() == "Add") status->setTextJoined(++score, "/", 5);
  }
  int score = 0;
  Ref<Text> status;
  float speed = 0.5f;
};

// Remembers whether the pointer is down on it, so that a script can see press and release arrive
// as Pad.held true and false.
class Pad : public Component, public PointerHandler {
 public:
  FO_COMPONENT(Pad)
  void OnPointerDown() override { held = true; }
  void OnPointerUp() override { held = false; }
  void Describe(Fields& fields) override { fields("held", held); }
  bool held = false;
};

struct RunnerFixture : ::testing::Test {
  // Members are built in the order they are declared at the end, out, runtime, runner, so the
  // runner gets an engine and a stream that already exist. The store is SQLite's in-memory
  // database, which leaves nothing behind for the next test.
  RunnerFixture()
      : runtime(RuntimeOptions{.prefsPath = ":memory:"}), runner(runtime.engine(), out) {
    RegisterUiClasses();
    RegisterComponentClass<Board>();
    RegisterComponentClass<Pad>();
    // The first scene added has index 0, which is the one loaded at the end of this constructor.
    runtime.engine().AddScene("menu", [](Scene& scene) {
      GameObject& canvas = scene.CreateObject("Canvas");
      canvas.AddComponent<Canvas>();
      Board& board = canvas.AddComponent<Board>();
      GameObject& status = canvas.AddChild("Status");
      board.status = &status.AddComponent<Text>();
      board.status->text = "0/5";
      GameObject& add = canvas.AddChild("Add");
      add.AddComponent<Button>().target = &board;
      GameObject& locked = canvas.AddChild("Locked");
      locked.AddComponent<Button>().interactable = false;
      canvas.AddChild("Fire").AddComponent<Pad>();
      // Only the innermost object is inactive: object:Row/0/0 is Leaf and hidden, while
      // object:Row/0 is Cell and still shown.
      canvas.AddChild("Row").AddChild("Cell").AddChild("Leaf").SetActive(false);
      GameObject& marker = scene.CreateObject("Marker");
      // 3 and 4 along two axes put the marker exactly 5 from the origin, and a quarter turn about
      // y points its forward along x. The placement test relies on both.
      marker.transform().setPosition({3.0f, 0.0f, 4.0f});
      marker.transform().setRotation(Euler(0.0f, 90.0f, 0.0f));
    });
    runtime.engine().AddScene("mission", [](Scene&) {});
    // Gives the value of a preference the store does not hold. Keys without an answer here fall
    // back to their type's own, so an unset int Gold reads as 0.
    runner.setPreferenceDefaults(
        [](PrefType type, std::string_view key) -> std::optional<std::string> {
          if (type == PrefType::kText && key == "Sound") return "On";
          return std::nullopt;
        });
    runtime.engine().LoadScene(0);
  }

  // Exit code 2 means that the script was refused before anything ran. The tests that expect 1
  // therefore also show that their lines parsed and failed only while running.
  ScriptOutcome Play(const std::string& text) {
    ScriptError error;
    auto script = ParseScript(text, "t.script", runner.Context(), error);
    if (!script) return {2, error.Message()};
    return runner.Run(*script);
  }

  std::ostringstream out;
  HeadlessRuntime runtime;
  ScriptRunner runner;
};

TEST_F(RunnerFixture, ClicksFieldsAndWidgetsReadAsTheContractSays) {
  const ScriptOutcome outcome = Play(R"(
expect-text Board.status 0/5
click Add
click Add
expect Board.score 2
expect-text object:Status 2/5
expect Board.status 2/5
expect-interactable object:Add
expect-disabled object:Locked
expect-hidden object:Row/0/0
expect-shown object:Row/0
expect-shown Board
expect Board.speed 0.5
expect-near Board.speed 0.52 0.05
expect-match Board.status "[0-9]+/5"
set Board.speed 2.25
expect Board.speed 2.25
set object:Row hidden
expect-hidden object:Row/0
print Board.status
)");
  EXPECT_EQ(outcome.exitCode, 0) << outcome.message;
  // Comparing the whole stream shows that the commands that passed wrote nothing and only print
  // did.
  EXPECT_EQ(out.str(), "t.script:20: Board.status = 2/5\n");
}

TEST_F(RunnerFixture, AFailedExpectationStopsTheRunWithWhereWhatAndWhy) {
  const ScriptOutcome outcome = Play("click Add\nexpect-text Board.status 5/5\nclick Add\n");
  EXPECT_EQ(outcome.exitCode, 1);
  EXPECT_THAT(outcome.message, HasSubstr("t.script:2: expected \"5/5\", got \"1/5\""));
  // The first click made the score 1. A 2 here would mean that the click after the failed line had
  // still run.
  EXPECT_EQ(runtime.engine().scene()->FindComponent<Board>()->score, 1) << "nothing after it runs";

  // All of these are well formed and fail for what they find: a disabled button, names that do not
  // exist, or enemies, ads, a quit and an opened address that this fixture never provides. The
  // pattern .* would match any address, so it fails only because none was opened.
  for (const char* failing :
       {"click Locked", "click Nobody", "expect object:Nowhere shown", "expect Board.nothing 1",
        "hit-enemy 0 head 50", "ads ready yes", "expect-quit", "expect-opened .*"}) {
    const ScriptOutcome result = Play(failing);
    EXPECT_EQ(result.exitCode, 1) << failing;
    EXPECT_THAT(result.message, HasSubstr("t.script:1: ")) << failing;
  }
}

TEST_F(RunnerFixture, FailuresQuoteOnlyAnExcerptOfALongArgument) {
  const std::string long_word(100000, 'y');
  // These long words are valid to the parser and come back in messages written during the run, a
  // different path from the parser's own refusals.
  for (const std::string& failing :
       {"click " + long_word, "expect Board.status " + long_word, "expect-log " + long_word,
        "expect object:" + long_word + " shown", "expect-plays " + long_word + " 1"}) {
    const ScriptOutcome result = Play(failing);
    EXPECT_EQ(result.exitCode, 1) << failing.substr(0, 20);
    EXPECT_LT(result.message.size(), 400u) << result.message.substr(0, 400);
    EXPECT_THAT(result.message, HasSubstr("yyy...")) << result.message.substr(0, 400);
  }
}

// A pattern like (a|b)* recurses per character in the regular expression library: a long value
// would take the stack with it, so it fails the expectation instead.
TEST_F(RunnerFixture, AValueTooLongToMatchFailsTheExpectationInsteadOfTheRun) {
  Board& board = *runtime.engine().scene()->FindComponent<Board>();
  board.status->setText(std::string(100000, 'a'));
  const ScriptOutcome result = Play("expect-match Board.status \"(a|b)*\"");
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_THAT(result.message, HasSubstr("a value of 100000 characters, too long to match"));
  // A value of 1024 characters must still be matched, so kMaxMatchedValue cannot drop below that
  // without failing here.
  board.status->setText(std::string(1024, 'a'));
  EXPECT_EQ(Play("expect-match Board.status \"a+\"").exitCode, 0);
}

// Patterns that kept std::regex busy for minutes or overflowed its stack: each is decided at
// once, and rightly, within the longest value a pattern is matched against.
TEST_F(RunnerFixture, PatternsThatOnceHungOrCrashedTheCheckAreDecidedRightly) {
  std::string nested = "(a)*";  // 28 groups of (a)*, each within the next
  // Starts at 1 because the text already holds the first group; 27 more make 28.
  for (int i = 1; i < 28; ++i)
    nested = "(" + nested + ")*";
  // The same 28 groups side by side: each can take any share of the letters, which gives a
  // backtracking matcher a huge number of ways to try.
  std::string in_a_row;
  for (int i = 0; i < 28; ++i)
    in_a_row += "(a)*";
  const std::string longest(kMaxMatchedValue, 'a');
  struct Case {
    std::string pattern;
    std::string value;
    bool matches;
  };
  // The whole value has to match, otherwise nested would accept the empty start of a value that
  // ends in b. Dropping one a before adding the b keeps the length at kMaxMatchedValue, so the
  // length check does not answer instead. For (a|aa)*b, 40 letters can be split into ones and twos
  // in 165580141 ways, all of which fail without the b.
  for (const Case& c : {
           Case{nested, longest, true},
           Case{nested, longest.substr(1) + "b", false},
           Case{in_a_row, longest, true},
           Case{"(a|aa)*b", std::string(40, 'a'), false},
           Case{"(a|aa)*b", std::string(40, 'a') + "b", true},
           Case{"(a*)*b", longest, false},
           Case{"(a*)*b", longest.substr(1) + "b", true},
       }) {
    Board& board = *runtime.engine().scene()->FindComponent<Board>();
    board.status->setText(c.value);
    const ScriptOutcome result = Play("expect-match Board.status \"" + c.pattern + "\"");
    EXPECT_EQ(result.exitCode, c.matches ? 0 : 1)
        << c.pattern.substr(0, 40) << " on " << c.value.size() << ": " << result.message;
    // Both a mismatch and a value that is too long give exit code 1, so the message has to show
    // that the pattern was really tried.
    if (!c.matches) {
      EXPECT_THAT(result.message, HasSubstr("expected a match of"));
    }
  }
}

TEST_F(RunnerFixture, PressesReachOnScreenControlsOrNamedInputs) {
  // An object named Fire exists, so press reaches its Pad. No object is called Fire1, so that name
  // goes to the input instead, where it shows as pressed once a frame has run.
  EXPECT_EQ(Play("press Fire\nexpect Pad.held true\nrelease Fire\nexpect Pad.held false\n"
                 "press Fire1\nframes 1\n")
                .exitCode,
            0);
  EXPECT_TRUE(runtime.input().GetButtonDown("Fire1"));
}

TEST_F(RunnerFixture, StaticsPreferencesScenesAndTime) {
  Board::rounds = 7;
  // At half speed wait 1 still runs 60 frames, so wait counts unscaled time.
  runtime.engine().setTimeScale(0.5f);
  // load-scene only asks for the change: the scene is still menu on the next line and becomes
  // mission after one frame.
  const ScriptOutcome outcome = Play(R"(
expect Board.rounds 7
expect-pref text Sound On
expect-pref int Gold 0
pref-set int Gold 4500
expect-pref int Gold 4500
pref-set real Sensitivity 0.125
expect-pref real Sensitivity 0.125
expect-timescale 0.5
wait 1
load-scene mission
expect-scene menu
frames 1
expect-scene mission
)");
  EXPECT_EQ(outcome.exitCode, 0) << outcome.message;
  EXPECT_EQ(runtime.prefs().GetInt("Gold", 0), 4500);
  // The 61 is 60 frames from wait 1 and one from frames 1, so the other commands in the script
  // advance no frame.
  EXPECT_EQ(runtime.engine().clock().frame, 61u) << "wait 1 is 60 frames of 1/60 s";
}

TEST_F(RunnerFixture, NpcReferencesReachTheComponentTheGameNamesForTheField) {
  std::vector<std::string> asked;
  Component* board = runtime.engine().scene()->FindComponent<Board>();
  // The resolver picks the component for an NPC number and field. It reports failure by returning
  // null and filling error, and that text has to reach the outcome's message.
  runner.setNpcFieldResolver(
      [&](int npc, std::string_view field, std::string& error) -> Component* {
        asked.push_back(std::to_string(npc) + "." + std::string(field));
        if (npc == 0) return board;
        error = "no enemy " + std::to_string(npc);
        return nullptr;
      });
  EXPECT_EQ(Play("expect npc:0.score 0\nset npc:0.speed 1.5\nexpect Board.speed 1.5\n").exitCode,
            0);
  const ScriptOutcome missing = Play("expect npc:3.score 0\n");
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_THAT(missing.message, HasSubstr("no enemy 3"));
  // One question for each npc reference that ran, in order. Board.speed is missing because class
  // references do not go through the resolver.
  EXPECT_THAT(asked, ::testing::ElementsAre("0.score", "0.speed", "3.score"));
}

TEST_F(RunnerFixture, PlacementsDistancesAndHeldAxes) {
  GameObject* marker = runtime.engine().scene()->Find("Marker");
  // Answers for the player only. References to object:Marker still work because objects are found
  // by name and not through this function.
  runner.setPlacementResolver(
      [&](PlacementSubject subject, int, std::string& error) -> GameObject* {
        if (subject == PlacementSubject::kPlayer) return marker;
        error = "no camera here";
        return nullptr;
      });
  // The distance is 5, so 5.01 and 4.99 enclose it from both sides. The position is compared
  // exactly, while forward and the angles get a tolerance because they come out of a rotation.
  const ScriptOutcome outcome = Play(R"(
expect object:Marker.position "3 0 4"
expect-near object:Marker.forward "1 0 0" 1e-6
expect-near player.eulerAngles "0 90 0" 1e-4
expect-distance object:Marker "0 0 0" < 5.01
expect-distance player "0 0 0" > 4.99
axis Horizontal 0.5
frames 1
)");
  EXPECT_EQ(outcome.exitCode, 0) << outcome.message;
  EXPECT_FLOAT_EQ(runtime.input().GetAxis("Horizontal"), 0.5f);
  // A second run shows that the axis belongs to the input and not to the script that set it. It
  // stays at 0.5 until a script sets it to 0 and a frame passes.
  Play("frames 1\n");
  EXPECT_FLOAT_EQ(runtime.input().GetAxis("Horizontal"), 0.5f) << "held until let go";
  EXPECT_EQ(Play("axis Horizontal 0\nframes 1\n").exitCode, 0);
  EXPECT_FLOAT_EQ(runtime.input().GetAxis("Horizontal"), 0.0f);

  // The comparison is strict, so a distance of exactly 5 is not < 5. Setting a placement gets past
  // the parser and is refused only during the run, hence exit code 1.
  for (const auto& [line, reason] : std::vector<std::pair<const char*, const char*>>{
           {"expect-distance object:Marker \"0 0 0\" < 5", "to be < 5, got 5"},
           {"expect-distance camera player < 1", "no camera here"},
           {"expect-distance object:Nowhere player < 1", "no object Nowhere"},
           {"set object:Marker.position \"0 0 0\"", "a placement, not a field"}}) {
    const ScriptOutcome failed = Play(line);
    EXPECT_EQ(failed.exitCode, 1) << line;
    EXPECT_THAT(failed.message, HasSubstr(reason)) << line;
  }
}

// A run on a store in a file, as the game runs scripts, with a disk under it that can fail.
struct FileStoreRunner : ::testing::Test {
  static std::string StorePath() {
    return (support::FreshTestDirectory("fo_runner_") / "preferences.db").string();
  }

  // The store's path must be set before the runtime opens it, which the order of the members
  // ensures.
  FileStoreRunner()
      : path(StorePath()),
        runtime(RuntimeOptions{.prefsPath = path}),
        runner(runtime.engine(), out) {
    runtime.engine().AddScene("menu", [](Scene&) {});
    runtime.engine().LoadScene(0);
  }
  ~FileStoreRunner() override {
    // With an error code, remove_all reports a failed removal instead of throwing, and an
    // exception leaving a destructor would end the whole test program.
    std::error_code ignored;
    std::filesystem::remove_all(std::filesystem::path(path).parent_path(), ignored);
  }

  ScriptOutcome Play(const std::string& text) {
    ScriptError error;
    auto script = ParseScript(text, "t.script", runner.Context(), error);
    if (!script) return {2, error.Message()};
    return runner.Run(*script);
  }

  // What another process writes into the file behind the game's back.
  void WriteBehind(const char* sql) {
    // Uses a connection of its own, so the runtime's values in memory do not learn of the change.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
  }

  // Declared first so that it is in place before the runtime opens the store and is still there
  // when the runtime closes it.
  support::FailingDisk disk;
  std::string path;
  std::ostringstream out;
  HeadlessRuntime runtime;
  ScriptRunner runner;
};

TEST_F(FileStoreRunner, AChangeThatCannotBeSavedFailsTheRunWhereItWasMade) {
  // Saves 10 while the disk still works, so the file has an older value to differ from once saving
  // fails.
  ASSERT_EQ(Play("pref-set int Gold 10\nexpect-pref int Gold 10\n").exitCode, 0);
  disk.Fail(support::FailingDisk::Fault::kFull);
  const ScriptOutcome outcome = Play("frames 1\npref-set int Gold 4600\nframes 1\n");
  EXPECT_EQ(outcome.exitCode, 1);
  EXPECT_THAT(outcome.message, HasSubstr("t.script:2: progress could not be saved"));
  EXPECT_THAT(outcome.message, HasSubstr("\"Gold\""));
  EXPECT_THAT(outcome.message, HasSubstr("full"));
  // What the game then shows is not what the store holds.
  const ScriptOutcome check = Play("expect-pref int Gold 4600\n");
  EXPECT_EQ(check.exitCode, 1);
  EXPECT_THAT(check.message,
              HasSubstr("expected Gold = \"4600\", got \"10\" in the file (\"4600\" in memory, "
                        "not saved)"));
}

// A change made before the first command (by the frames the game ran before the script) fails
// the first one.
TEST_F(FileStoreRunner, AChangeLostBeforeTheScriptFailsItsFirstCommand) {
  disk.Fail(support::FailingDisk::Fault::kWriteError);
  runtime.prefs().SetInt("LevelId", 3);
  const ScriptOutcome outcome = Play("frames 1\nframes 1\n");
  EXPECT_EQ(outcome.exitCode, 1);
  EXPECT_THAT(outcome.message, HasSubstr("t.script:1: progress could not be saved"));
}

TEST_F(FileStoreRunner, ExpectPrefReadsWhatTheFileHolds) {
  ASSERT_EQ(Play("pref-set int Gold 5\npref-set text Music Off\n").exitCode, 0);
  WriteBehind(
      "INSERT OR REPLACE INTO preferences VALUES('Gold', 'int', 9);"
      "DELETE FROM preferences WHERE key = 'Music';");
  // Music reads as empty because this fixture sets no preference defaults, unlike RunnerFixture.
  EXPECT_EQ(Play("expect-pref int Gold 9\nexpect-pref text Music \"\"\n").exitCode, 0)
      << "the file's value, and the default for a key it no longer holds";
  // The game's own value is still 5, so the 9 above can only have come from the file.
  EXPECT_EQ(runtime.prefs().GetInt("Gold", 0), 5);
}

}  // namespace
}  // namespace fo
