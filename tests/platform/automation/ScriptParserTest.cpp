// The script language: splitting lines, references, and which lines are accepted or refused
// (with the file, the line and the reason) before anything runs.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>

#include "platform/automation/Automation.h"

namespace fo {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Supplies the names that parsing checks a line against; the ParseScript calls below all pass it.
// The refusal for load-scene level2 expects "boot|menu|mission", so the order of these scene names
// is part of what is tested.
ScriptContext Context() {
  ScriptContext context;
  context.sceneNames = {"boot", "menu", "mission"};
  // Only the class part of a reference is looked up here. The field name is checked for its form
  // alone, so GameUI.targets parses without anything saying that GameUI has such a field.
  context.isKnownClass = [](std::string_view name) { return name == "GameUI" || name == "AI"; };
  return context;
}

TEST(ScriptLine, WordsQuotesAndComments) {
  std::string error;
  EXPECT_THAT(*SplitScriptLine("  click   Play  ", error), ElementsAre("click", "Play"));
  // Quotes join words and are dropped from the result, and a # that starts a word ends the line,
  // so three words remain.
  EXPECT_THAT(*SplitScriptLine(R"(expect-text object:Title "MISSION 1" # note)", error),
              ElementsAre("expect-text", "object:Title", "MISSION 1"));
  EXPECT_THAT(*SplitScriptLine(R"(expect-text X "say \"hi\" \\ \d")", error),
              ElementsAre("expect-text", "X", R"(say "hi" \ \d)"));
  // An empty pair of quotes must give an empty word and not vanish, or an expected value of ""
  // could not be written.
  EXPECT_THAT(*SplitScriptLine(R"(expect GameUI#2.time "")", error),
              ElementsAre("expect", "GameUI#2.time", ""))
      << "# inside a word is not a comment";
  // A line with nothing but a comment succeeds with no words. That differs from a refused line,
  // which returns no list at all and fills error.
  EXPECT_TRUE(SplitScriptLine("   # only a comment", error)->empty());
  EXPECT_FALSE(SplitScriptLine(R"(expect-text X "open)", error));
  EXPECT_THAT(error, HasSubstr("unterminated"));
  // A quoted part has to be the whole word: text right after the closing quote is refused, and so
  // is a quote that opens in the middle of a word.
  EXPECT_FALSE(SplitScriptLine(R"(expect-text X "a"b)", error));
  EXPECT_FALSE(SplitScriptLine(R"(click Pl"ay)", error));
}

// Goes through the reference forms by their shape: CLASS.field, CLASS#N with or without a field,
// npc:K.field, and object:NAME with an optional path of child numbers.
TEST(ScriptRefs, EveryFormOfTheContract) {
  std::string error;
  auto field = ParseScriptRef("GameUI.time", error);
  ASSERT_TRUE(field);
  EXPECT_EQ(field->kind, ScriptRefKind::kClassField);
  EXPECT_EQ(field->className, "GameUI");
  EXPECT_EQ(field->field, "time");

  auto nth = ParseScriptRef("Text#12.text", error);
  EXPECT_EQ(nth->index, 12);
  // Without a dot the reference means the object of the class and not one of its fields, so the
  // kind changes although the #N part reads the same.
  EXPECT_EQ(ParseScriptRef("LevelManager#1", error)->kind, ScriptRefKind::kClassObject);

  auto npc = ParseScriptRef("npc:3.walkSpeed", error);
  EXPECT_EQ(npc->kind, ScriptRefKind::kNpcField);
  EXPECT_EQ(npc->npc, 3);

  // Numbers after the name are child indexes, taken from the outside in: child 2 of "NPC Manager",
  // then child 0 of that. The name itself may hold spaces.
  auto object = ParseScriptRef("object:NPC Manager/2/0", error);
  EXPECT_EQ(object->objectName, "NPC Manager");
  EXPECT_THAT(object->childPath, ElementsAre(2, 0));
  // A part after a slash that is not a number belongs to the name, so objects whose own names
  // contain a slash can still be reached.
  EXPECT_EQ(ParseScriptRef("object:a/b", error)->objectName, "a/b");

  // Each of these lacks a part or has one of the wrong form: an empty class, field or object name,
  // an index that is no number, a class name that starts with a digit or holds a hyphen, a space
  // in a field, or npc:1 with no field.
  for (const char* bad :
       {"", "3D.x", "GameUI.", "GameUI#x.time", "npc:x.f", "npc:1", "object:", "object:/1",
        "Game-UI.time", "GameUI.ti me", "npc:x.position", "object:.forward"}) {
    EXPECT_FALSE(ParseScriptRef(bad, error)) << bad;
  }
}

// The names position, eulerAngles and forward after a subject are taken as placements before
// fields are considered. npc:4.forward is therefore a placement, while npc:4.walkSpeed, with the
// same prefix, stays an NPC field.
TEST(ScriptRefs, PlacementsAreNeverFields) {
  struct Case {
    const char* text;
    PlacementSubject subject;
    PlacementPart part;
  };
  for (const Case& c :
       {Case{"player.position", PlacementSubject::kPlayer, PlacementPart::kPositionPart},
        Case{"camera.eulerAngles", PlacementSubject::kCamera, PlacementPart::kEulerAnglesPart},
        Case{"npc:4.forward", PlacementSubject::kNpc, PlacementPart::kForwardPart},
        Case{"object:Crate 2/1.position", PlacementSubject::kObject,
             PlacementPart::kPositionPart}}) {
    std::string error;
    auto ref = ParseScriptRef(c.text, error);
    // The fatal check comes first because the lines after it dereference the result.
    ASSERT_TRUE(ref) << c.text << ": " << error;
    EXPECT_EQ(ref->kind, ScriptRefKind::kPlacement) << c.text;
    EXPECT_EQ(ref->subject, c.subject) << c.text;
    EXPECT_EQ(ref->part, c.part) << c.text;
  }
  std::string error;
  EXPECT_EQ(ParseScriptRef("npc:4.forward", error)->npc, 4);
  auto object = ParseScriptRef("object:Crate 2/1.position", error);
  // The child path ends where the placement part begins: "Crate 2/1.position" gives the name
  // "Crate 2", the path {1} and the position. The 2 after the space is part of the name, since
  // only a slash starts a path.
  EXPECT_EQ(object->objectName, "Crate 2");
  EXPECT_THAT(object->childPath, ElementsAre(1));
  EXPECT_EQ(ParseScriptRef("npc:4.walkSpeed", error)->kind, ScriptRefKind::kNpcField);

  // A position is either three numbers, which fill point, or a subject, which leaves point empty
  // and fills placement. A subject is written without a part here, and the part is then set to the
  // position.
  auto literal = ParseScriptPosition("1 2.5 -3", error);
  ASSERT_TRUE(literal && literal->point);
  EXPECT_EQ(*literal->point, Vec3(1.0f, 2.5f, -3.0f));
  auto placed = ParseScriptPosition("npc:2", error);
  ASSERT_TRUE(placed && !placed->point);
  EXPECT_EQ(placed->placement.subject, PlacementSubject::kNpc);
  EXPECT_EQ(placed->placement.part, PlacementPart::kPositionPart);
  EXPECT_FALSE(ParseScriptPosition("somewhere", error));
  EXPECT_THAT(error, HasSubstr("expected player, camera, npc:K, object:NAME"));
}

// One refused line and a piece of the reason it must give. Both are plain pointers, so text built
// at run time, like deep and alternatives further down, has to outlive the loop that uses it.
struct BadLine {
  const char* text;
  const char* reason;
};

TEST(ScriptParse, BadLinesNameTheFileTheLineAndTheReason) {
  // The reason is matched as a part of the message, so an entry can pin down just the words that
  // tell one refusal from another. Several entries sit right at a limit: frames 1000001 is one
  // above the largest count, and 3000000000 does not fit a 32-bit integer.
  for (const BadLine& bad : {
           BadLine{"jump 3", "unknown command"},
           BadLine{"frames", "usage: frames N"},
           BadLine{"frames -1", "N must be a whole number"},
           BadLine{"frames 2.5", "N must be a whole number"},
           BadLine{"wait soon", "seconds"},
           BadLine{"pref-set float Gold 3", "type must be int|real|text"},
           BadLine{"pref-set int Gold many", "VALUE must be a whole number"},
           BadLine{"pref-set int Gold 3000000000", "between -2147483648 and 2147483647"},
           BadLine{"expect-pref real Sensitivity x", "VALUE must be a number"},
           // Counts and times within their stated ranges, so that no frame count overflows.
           BadLine{"frames 1000001", "N must be a whole number between 0 and 1000000"},
           BadLine{"wait 1e17", "between 0 and 3600, got \"1e17\""},
           BadLine{"wait 1e20", "between 0 and 3600"},
           BadLine{"wait 1e400", "between 0 and 3600"},
           BadLine{"wait nan", "got \"nan\" (not a number)"},
           BadLine{"wait inf", "got \"inf\" (infinite)"},
           BadLine{"damage-player -infinity", "(infinite)"},
           BadLine{"expect-near AI.walkSpeed 1 nan", "TOL must be a number from 0"},
           BadLine{"expect-timescale NaN", "(not a number)"},
           BadLine{"wait 1e-60", "S (seconds) is too close to 0"},
           BadLine{"expect Nobody.field 3", "unknown class \"Nobody\""},
           BadLine{"expect GameUI. 3", "not a field name"},
           BadLine{"expect-match GameUI.time \"[0-9\"", "not a regular expression"},
           BadLine{"expect-near GameUI.x \"1 2\" 0.1", "a number or \"x y z\""},
           BadLine{"load-scene level2", "scene must be boot|menu|mission"},
           BadLine{"ads ready maybe", "readiness must be yes|no"},
           BadLine{"expect-playing Music maybe", "playing must be yes|no"},
           BadLine{"ads watch", "ready, finish or close"},
           BadLine{"hit-enemy 1 leg 50", "zone must be head|body"},
           BadLine{"hit-enemy 1 head 50 from", "[from D] [explosion]"},
           BadLine{"hit-enemy 1 head 50 from -2", "distance"},
           BadLine{"god maybe", "god must be on|off"},
           BadLine{"bot maybe", "bot must be on|off"},
           BadLine{"teleport-player 1 2", "usage"},
           BadLine{"teleport-player near x 3", "enemy number"},
           BadLine{"teleport-player near 1 far", "distance must be a number"},
           BadLine{"teleport-enemy 1 2 3", "usage"},
           BadLine{"teleport-enemy 1 2 up 3", "coordinate must be a number"},
           BadLine{"axis Horizontal fast", "VALUE must be a number"},
           BadLine{"look 90", "usage"},
           BadLine{"expect-distance player npc:0 = 2", "comparison must be <|>"},
           BadLine{"expect-distance player npc:x < 2", "npc:K"},
           BadLine{"expect-distance nowhere npc:0 < 2", "expected player, camera"},
           BadLine{"expect-distance player camera < -1", "D must be a distance"},
           BadLine{"expect player.velocity 1", "unknown class \"player\""},
           BadLine{"expect-quit now", "usage"},
           BadLine{"expect-pixels 10 10 -5 5 same a.png", "W must be a whole number"},
           BadLine{"expect-pixels 10 10 5 5 different a.png", "the region must be changed|same"},
           BadLine{"press-key Shift", "KEY must name a key, mouse button or controller button"},
           BadLine{"release-key", "usage: release-key KEY"},
           BadLine{"tap 10", "usage: tap X Y"},
           BadLine{"tap 10 down", "coordinate must be a number"},
           BadLine{"focus away", "focus must be lost|gained"},
           BadLine{"expect-setting vsync", "usage: expect-setting KEY VALUE"},
       }) {
    ScriptError error;
    const std::string text = std::string("frames 1\n\n# comment\n") + bad.text + "\n";
    EXPECT_FALSE(ParseScript(text, "t.script", Context(), error)) << bad.text;
    EXPECT_EQ(error.line, 4) << bad.text;
    // Message() carries the file and line in front, while reason holds only the explanation, so
    // the two are checked separately.
    EXPECT_THAT(error.Message(), HasSubstr("t.script:4: ")) << bad.text;
    EXPECT_THAT(error.reason, HasSubstr(bad.reason)) << bad.text;
  }
}

TEST(ScriptParse, MessagesQuoteOnlyAnExcerptOfALongLine) {
  const std::string long_word(100000, 'x');
  // The long word stands in a different place each time, as command, choice, number, class, field,
  // pattern, option, NPC number, subject and distance, because each of these refusals quotes its
  // input in its own message.
  for (const std::string& line :
       {long_word, "ads " + long_word, "load-scene " + long_word, "wait " + long_word,
        "expect " + long_word + ".field 1", "expect GameUI." + long_word + "- 1",
        "expect-match GameUI.time \"[" + long_word + "\"", "hit-enemy 1 head 5 " + long_word,
        "expect npc:" + long_word + ".position 1", "expect-distance " + long_word + " player < 1",
        "expect-distance player player < " + long_word}) {
    ScriptError error;
    EXPECT_FALSE(ParseScript(line, "t.script", Context(), error));
    // The word alone has 100000 characters, so a message under 400 cannot hold it whole. The dots
    // after the last x show that the text was cut and not left out.
    EXPECT_LT(error.Message().size(), 400u) << error.Message().substr(0, 400);
    EXPECT_THAT(error.Message(), HasSubstr("xxx...")) << error.Message().substr(0, 400);
  }
}

// Patterns are checked as the matcher (RE2) takes them. It neither recurses nor backtracks, so
// depth and written-out size need no limits of their own (std::regex, before it, crashed on a
// deep pattern and took minutes over a repeated one); what it cannot do is refused with why.
TEST(ScriptParse, PatternsAreCheckedAsTheMatcherTakesThem) {
  // 20000 groups inside one another, all closed: depth alone must not get a pattern refused.
  const std::string balanced = std::string(20000, '(') + "a" + std::string(20000, ')');
  const std::string thirty_three = std::string(33, '(') + "a" + std::string(33, ')');
  // These must all be accepted, some of them right at a limit. a{1000} uses the highest count
  // allowed, and 1001 letters written out pass because the limit of 1000 is on counts and not on
  // length.
  for (const std::string& pattern :
       {std::string("[0-9]+:[0-5][0-9]"),
        std::string("https://play\\.google\\.com/.*\\?id=com\\.a"), std::string("a{1000}"),
        std::string("(ab){200}"), std::string("\\d{1,3}(\\.\\d{1,3}){3}"),
        std::string("0\\.[5-9][0-9]*|1"), std::string("(?:shown|hidden)"),
        std::string(".*?\\bSoldier\\b.*"), thirty_three, balanced, std::string(1001, 'a')}) {
    ScriptError error;
    EXPECT_TRUE(
        ParseScript("expect-match GameUI.time \"" + pattern + "\"", "t.script", Context(), error))
        << error.Message().substr(0, 200);
  }
  // 20000 groups of five characters make 100000 characters of valid syntax. This pattern is
  // refused for its compiled size, unlike deep below, whose groups are never closed.
  std::string alternatives;
  for (int i = 0; i < 20000; ++i)
    alternatives += "(a|b)";
  const std::string deep(70000, '(');
  // The limit on counts also covers their product: (a{100}){11} would repeat a 1100 times, above
  // 1000, though neither count is too high. a{10}{10} comes to only 100 and is refused for its
  // form instead.
  for (const BadLine& bad : {
           BadLine{"(a)\\1", "back-references such as \"\\1\" are not supported"},
           BadLine{"\\9999999999999999999", "back-references such as \"\\9\" are not supported"},
           BadLine{"(?=a)a", "look-around is not supported"},
           BadLine{"a(?<!b)", "look-around is not supported"},
           BadLine{"a{1001}", "a count above 1000"},
           BadLine{"(a{100}){11}", "counts within counts above 1000 in all"},
           BadLine{"a{10}{10}", "a repetition of a repetition"},
           BadLine{"*a", "nothing before the repetition"},
           BadLine{"[0-9", "a [ without its ]"},
           BadLine{deep.c_str(), "a ( without its )"},
           BadLine{alternatives.c_str(), "larger than a pattern may be (64 KiB compiled)"},
       }) {
    ScriptError error;
    // The quotes keep the pattern one word. Its backslashes reach the matcher unchanged, since
    // none of them stands before a quote or another backslash.
    const std::string line = "expect-opened \"" + std::string(bad.text) + "\"";
    EXPECT_FALSE(ParseScript(line, "t.script", Context(), error)) << line.substr(0, 80);
    EXPECT_THAT(error.reason, HasSubstr("not a regular expression the matcher takes"))
        << line.substr(0, 80);
    EXPECT_THAT(error.reason, HasSubstr(bad.reason)) << line.substr(0, 80);
    EXPECT_LT(error.Message().size(), 400u);
  }
}

TEST(ScriptParse, AScriptLargerThanTheLimitIsRefusedAsAWhole) {
  std::string text;
  // Each line has 9 bytes, so the loop stops at 116509 lines or 1048581 bytes, 5 above the limit
  // of 1048576.
  while (text.size() <= kMaxScriptBytes)
    text += "frames 0\n";
  ScriptError error;
  EXPECT_FALSE(ParseScript(text, "big.script", Context(), error));
  EXPECT_EQ(error.Message(),
            "big.script:0: the script is larger than 1 MiB (1048576 bytes), the "
            "most a script may hold");
  // Taking off 9 bytes removes exactly one line, which leaves 1048572 bytes and no half command at
  // the end. The same text is then accepted, so size was the only reason for the refusal.
  while (text.size() > kMaxScriptBytes)
    text.resize(text.size() - 9);
  EXPECT_TRUE(ParseScript(text, "big.script", Context(), error)) << error.Message();
}

TEST(ScriptParse, AByteOrderMarkAtTheStartIsSkipped) {
  ScriptError error;
  // The mark is a literal of its own because a hex escape takes in every hex digit after it:
  // written together, the f of "frames" would become part of \xBF.
  auto parsed = ParseScript(
      "\xEF\xBB\xBF"
      "frames 1\nwait 2\n",
      "bom.script", Context(), error);
  ASSERT_TRUE(parsed) << error.Message();
  // If the mark were kept, it would be part of the first word, and the command would be unknown.
  EXPECT_EQ(parsed->commands.front().name, "frames");
  EXPECT_EQ(parsed->commands.front().line, 1);

  std::string problem;
  EXPECT_THAT(*ScriptHeaderArguments("\xEF\xBB\xBF#! --scene mission\nframes 1", problem),
              ElementsAre("--scene", "mission"));
  EXPECT_THAT(*ScriptHeaderArguments("#! --prefs \"my store.db\"", problem),
              ElementsAre("--prefs", "my store.db"));
  // Arguments are read from the first line only. A #! line further down gives an empty list and no
  // failure.
  EXPECT_TRUE(ScriptHeaderArguments("frames 1\n#! --scene menu", problem)->empty());
}

TEST(ScriptParse, EveryCommandOfTheContractIsAccepted) {
  const char* script = R"(
frames 3
wait 1.5
click Play
slide Sensitivity 0.25
press Fire1
release object:Fire
press-key "Left Shift"
release-key "pad right trigger"
tap 1420 760
focus lost
focus gained
expect-setting view.field_of_view 90
pref-set int Gold 100
pref-set real Sensitivity 0.125
pref-set text Sound "Off"
expect-pref text Music On
expect GameUI.targets 0/2
expect-near AI.walkSpeed 1.5 0.01
expect-near object:Player "1 2 3" 0.5
expect-match GameUI.time "[0-9]+:[0-5][0-9]"
set GameUI.time 0:05
expect-text GameUI.time "2:00"
expect-shown object:MainPanel
expect-hidden GameUI
expect-sprite object:Star/2 GoldStar
expect-interactable object:Play
expect-disabled object:Next
load-scene menu
expect-scene mission
expect-timescale 0
expect-opened "https://.*"
expect-log "NPC can't find Navmesh"
expect-quit
expect-plays Beep 60
expect-playing MissionMusic no
ads ready yes
ads finish
ads close
expect-ads-shown 1
hit-enemy 0 head 100 from 20 explosion
hit-enemy 1 body 30 explosion from 3
damage-player 12.5
kill-enemies
kill-enemies 2
teleport-player 1 0 -3.5
teleport-player near 2 -3
teleport-enemy 1 4 0 5.5
axis Horizontal -1
look 90 -10
expect-distance player npc:0 < 2.5
expect-distance object:Crate "1 2 3" > 0
expect-near camera.position "1 2 3" 0.5
expect npc:0.forward "0 0 1"
god on
bot on
bot off
aim-at 2 head
screenshot docs/menu.png
expect-pixels 600 300 80 200 changed shots/before.png
debug-draw on
print npc:0.target
)";
  ScriptError error;
  auto parsed = ParseScript(script, "all.script", Context(), error);
  ASSERT_TRUE(parsed) << error.Message();
  EXPECT_EQ(parsed->commands.front().line, 2);
  EXPECT_EQ(parsed->commands.back().ref->kind, ScriptRefKind::kNpcField);
  std::set<std::string> used;
  for (const ScriptCommand& command : parsed->commands)
    used.insert(command.name);
  // Holds the script above against the parser's own list of commands. A command added to that list
  // without a line here fails this check, and its usage is printed.
  for (const ScriptCommandInfo& info : ScriptCommands()) {
    EXPECT_TRUE(used.contains(std::string(info.name))) << "not exercised: " << info.usage;
  }
}

}  // namespace
}  // namespace fo
