// The mission catalogue as the level selection shows it: every mission's texts, exactly, and the
// five static values that carry its numbers to the mission scene.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "front_end/FrontEndTestSupport.h"
#include "missions/LevelSelection.h"
#include "missions/MissionCatalogue.h"
#include "platform/ui/Ui.h"

namespace fo {
namespace {

// Checks the mission catalogue by choosing missions on a level selection screen and reading back
// both what the screen shows and what it leaves behind for the mission scene. A choice goes
// through SetLevelTerms, which writes the label texts at once, starts typing the objective and
// stores five static numbers. The fixture builds the screen with bare labels, and the tests
// compare those labels and the statics with a hand-written table of thirty missions. The statics
// are shared by the whole program, so a test has to choose a mission before it reads them.
struct Statics {
  // The order matters because values are filled in by position. All five are ints, so two swapped
  // fields would still compile and show up only as a failed comparison.
  int gold, cash, kills, headshots, seconds;
  // The defaulted comparison covers all five fields, so a field added here is checked without
  // further work, provided that CurrentStatics and the table also fill it.
  friend bool operator==(const Statics&, const Statics&) = default;
};

// One row of the table, filled by position. The row for mission n sits at index n - 1. The numbers
// are written out twice, as text and as ints, and nothing derives one from the other, so a change
// to a mission's terms has to be made in both places.
struct Expected {
  const char* title;
  // The full text as the catalogue holds it. The label reaches it gradually, so the table test
  // compares this with the catalogue entry and leaves the label to the typing test.
  const char* objective;
  const char* gold;
  const char* cash;
  // Unlike the other two star texts, this one names no number. The kill count therefore appears in
  // the row only as the third static, for example 2 for mission 1.
  const char* star1;
  const char* star2;
  const char* star3;
  // Repeats the amounts in the texts as plain ints: mission 17 shows "+450", "+4500", 8 headshots
  // and 50S, and its statics are {450, 4500, 9, 8, 50}, where 9 is the kill count.
  Statics statics;
};

// clang-format off
const std::array<Expected, 30> kExpected{{
    {"MISSION 1", "SOLDIER! GET YOURSELF READY AND FIGHT FOR YOUR NATION.",
     "+100", "+1000", "ELIMINATE ALL TARGETS.",
     "ACCOMPLISH WITH HEADSHOTS \u2265 1", "ACCOMPLISH WITH TIME \u2265 20S", {100, 1000, 2, 1, 20}},
    {"MISSION 2", "CLEAR YOUR AREA BY KILLING ALL THE TERRORISTS ON YOUR WAY.",
     "+150", "+1500", "ELIMINATE ALL ENEMIES.",
     "ACCOMPLISH WITH HEADSHOTS \u2265 1", "ACCOMPLISH WITH TIME \u2265 25S", {150, 1500, 3, 1, 25}},
    {"MISSION 3", "FIGHT FOR THE SECURITY OF YOUR CITY AND MAKE YOUR PEOPLE SAFE.",
     "+150", "+1500", "ELIMINATE ALL TERRORISTS.",
     "ACCOMPLISH WITH HEADSHOTS \u2265 2", "ACCOMPLISH WITH TIME \u2265 30S", {150, 1500, 3, 2, 30}},
    {"MISSION 4", "THEY WANT TO DESTROY YOUR PEACE, TEACH THEM LESSON WITH BULLETS.",
     "+150", "+1500", "ELIMINATE ALL THREATS.",
     "ACCOMPLISH WITH HEADSHOTS \u2265 2", "ACCOMPLISH WITH TIME \u2265 35S", {150, 1500, 3, 2, 35}},
    {"MISSION 5", "DON'T LET THEM GO OUT OF YOUR SIGHT, CATCH AND PARCEL THEM TO HELL.",
     "+200", "+2000", "ELIMINATE ALL HOSTILE THREATS.",
     "ACCOMPLISH WITH HEADSHOTS \u2265 2", "ACCOMPLISH WITH TIME \u2265 35S", {200, 2000, 4, 2, 35}},
    {"MISSION 6", "YOUR PEOPLE ARE LOOKING FOR A FEARLESS HERO. FIGHT FOR THEM.",
     "+200", "+2000", "ELIMINATE ALL TERRORISTS.",
     "ACCOMPLISH WITH HEADSHOTS \u2265 2", "ACCOMPLISH WITH TIME \u2265 35S", {200, 2000, 4, 2, 35}},
    {"MISSION 7", "DESTROY ALL DEADLY TERRORISTS AND SHOW THEM YOUR GUN POWER.",
     "+200", "+2000", "ELIMINATE ALL ENEMY SOLDIERS.",
     "ACCOMPLISH WITH HEADSHOTS \u2265 3", "ACCOMPLISH WITH TIME \u2265 40S", {200, 2000, 4, 3, 40}},
    {"MISSION 8", "FIGHT LIKE A SPECIAL FORCES HERO AND MAKE YOUR NATION PROUD.",
     "+250", "+2500", "KILL ALL TERRORIST MEMBERS.",
     "ACCOMPLISH WITH HEADSHOTS \u2265 3", "ACCOMPLISH WITH TIME \u2265 40S", {250, 2500, 5, 3, 40}},
    {"MISSION 9", "THEY ARE BACK WITH EXTRA FORCE, IT'S TIME TO SHOW YOUR STRENGTH.",
     "+250", "+2500", "KILL ALL TERRORIST FORCES.",
     "ACCOMPLISH WITH HEADSHOTS \u2265 4", "ACCOMPLISH WITH TIME \u2265 40S", {250, 2500, 5, 4, 40}},
    {"MISSION 10", "IT'S A WAR OF GUN VS GUN, PROVE YOURSELF A BRAVE GUNFIGHTER.",
     "+300", "+3000", "DESTROY ALL ENEMY SOLDIERS.",
     "ACCOMPLISH WITH HEADSHOTS \u2265 4", "ACCOMPLISH WITH TIME \u2265 40S", {300, 3000, 6, 4, 40}},
    {"MISSION 11", "SHOW YOUR GUN SKILLS AND UNLIMITED COMBAT POWER AGAINST THESE MONSTERS.",
     "+300", "+3000", "DESTROY ALL THREATS.",
     "ACCOMPLISH WITH HEADSHOTS \u2265 5", "ACCOMPLISH WITH TIME \u2265 45S", {300, 3000, 6, 5, 45}},
    {"MISSION 12", "DON'T LET THEM RUIN YOUR COUNTRY, FIGHT TILL YOUR LAST BREATH.",
     "+350", "+3500", "DESTROY ALL ENEMIES.",
     "ACCOMPLISH WITH HEADSHOTS \u2265 5", "ACCOMPLISH WITH TIME \u2265 45S", {350, 3500, 7, 5, 45}},
    {"MISSION 13", "JOIN SPECIAL FORCES SQUAD AND BEAT THESE BEASTS.",
     "+350", "+3500", "ELIMINATE ALL BAD GUYS.",
     "ACCOMPLISH WITH HEADSHOTS \u2265 5", "ACCOMPLISH WITH TIME \u2265 50S", {350, 3500, 7, 5, 50}},
    {"MISSION 14", "RESTORE YOUR COUNTRY'S PEACE BY CLEARING IT FROM TERRORISTS.",
     "+400", "+4000", "DESTROY ALL HOSTILE THREATS.",
     "ACCOMPLISH WITH HEADSHOTS \u2265 6", "ACCOMPLISH WITH TIME \u2265 50S", {400, 4000, 8, 6, 50}},
    {"MISSION 15", "NO TIME TO STAY IDLE! JUST SHOOT, KILL & DESTROY.",
     "+400", "+4000", "DESTROY ALL TARGETS.",
     "ACCOMPLISH WITH HEADSHOTS \u2265 7", "ACCOMPLISH WITH TIME \u2265 50S", {400, 4000, 8, 7, 50}},
    {"MISSION 16", "IT'S ALL ABOUT SHOOTING STRATEGY AND SKILLS, DON'T LET YOURSELF LOSE.",
     "+450", "+4500", "KILL ALL TARGETS.",
     "ACCOMPLISH WITH HEADSHOTS \u2265 7", "ACCOMPLISH WITH TIME \u2265 50S", {450, 4500, 9, 7, 50}},
    {"MISSION 17", "RAISE YOUR COURAGE AND BE A BATTLEFIELD COMMANDO WARRIOR.",
     "+450", "+4500", "ELIMINATE ALL TARGETS.",
     "ACCOMPLISH WITH HEADSHOTS \u2265 8", "ACCOMPLISH WITH TIME \u2265 50S", {450, 4500, 9, 8, 50}},
    {"MISSION 18", "GET YOUR HANDS DIRTY WITH THEIR BLOOD AND PROTECT YOUR PEOPLE.",
     "+500", "+5000", "KILL ALL ENEMIES.",
     "ACCOMPLISH WITH HEADSHOTS \u2265 8", "ACCOMPLISH WITH TIME \u2265 50S", {500, 5000, 10, 8, 50}},
    {"MISSION 19", "YOU ARE THE ONLY HOPE OF YOUR NATION, DON'T BREAK THEIR TRUST.",
     "+500", "+5000", "ELIMINATE ALL THREATS.",
     "ACCOMPLISH WITH HEADSHOTS \u2265 9", "ACCOMPLISH WITH TIME \u2265 50S", {500, 5000, 10, 9, 50}},
    {"MISSION 20", "STRIKE BACK WITH UNLIMITED POWER AND CRUSH THEM ALL WITH SNIPER RIFLES.",
     "+500", "+5000", "DESTROY ALL TARGETS.",
     "ACCOMPLISH WITH HEADSHOTS \u2265 9", "ACCOMPLISH WITH TIME \u2265 55S", {500, 5000, 10, 9, 55}},
    {"MISSION 21", "MAKE A COME BACK AND THIS TIME WITH DOUBLE POWER, PARCEL THEM TO HELL.",
     "+550", "+5500", "DESTROY ALL TARGETS.",
     "ACCOMPLISH WITH HEADSHOTS \u2265 9", "ACCOMPLISH WITH TIME \u2265 55S", {550, 5500, 11, 9, 55}},
    {"MISSION 22", "HAVE FAITH IN YOURSELF AND YOUR FORCES, FIGHT TO SURVIVE IN BATTLEGROUND.",
     "+550", "+5500", "KILL ALL ENEMY SOLDIERS.",
     "ACCOMPLISH WITH HEADSHOTS \u2265 10", "ACCOMPLISH WITH TIME \u2265 55S", {550, 5500, 11, 10, 55}},
    {"MISSION 23", "MAKE THIS WAR THEIR LAST WAR AND SECURE YOUR CITY PERMANENTLY.",
     "+600", "+6000", "PARCEL ALL TERRORISTS TO HELL.",
     "ACCOMPLISH WITH HEADSHOTS \u2265 10", "ACCOMPLISH WITH TIME \u2265 55S", {600, 6000, 12, 10, 55}},
    {"MISSION 24", "ENJOY BREATHTAKING ADVENTURE OF HEADSHOTS AND BLOW THEIR HEADS.",
     "+600", "+6000", "BEAT ALL ENEMIES TILL DEATH.",
     "ACCOMPLISH WITH HEADSHOTS \u2265 10", "ACCOMPLISH WITH TIME \u2265 60S", {600, 6000, 12, 10, 60}},
    {"MISSION 25", "AIM, FIRE AND SHOOT TO KILL TILL THE LAST MAN STANDING IN BATTLEGROUND.",
     "+650", "+6500", "SHOOT ALL ENEMY SOLDIERS.",
     "ACCOMPLISH WITH HEADSHOTS \u2265 11", "ACCOMPLISH WITH TIME \u2265 60S", {650, 6500, 13, 11, 60}},
    {"MISSION 26", "DON'T LET YOUR CITY TO BECOME A BATTLEFIELD, MAKE IT HOME FOR YOUR PEOPLE.",
     "+650", "+6500", "KILL ALL HOSTILE THREATS.",
     "ACCOMPLISH WITH HEADSHOTS \u2265 12", "ACCOMPLISH WITH TIME \u2265 60S", {650, 6500, 13, 12, 60}},
    {"MISSION 27", "DON'T LET ESCAPE ANY SINGLE TARGET, BEAT THEM ALL WITH YOUR MODERN GUNS.",
     "+700", "+7000", "SHOOT ALL ENEMY TARGETS.",
     "ACCOMPLISH WITH HEADSHOTS \u2265 12", "ACCOMPLISH WITH TIME \u2265 60S", {700, 7000, 14, 12, 60}},
    {"MISSION 28", "LIVE LIFE OF AN ARMY COMMANDO AND SPECIAL FORCES MEMBER, CLEAR THE ENTIRE AREA.",
     "+700", "+7000", "KILL ALL DEADLY TERRORISTS.",
     "ACCOMPLISH WITH HEADSHOTS \u2265 12", "ACCOMPLISH WITH TIME \u2265 65S", {700, 7000, 14, 12, 65}},
    {"MISSION 29", "ACCOMPLISH YOUR MISSION WITH DEAD BODIES OF BLOODY TERRORISTS AND GANGSTERS.",
     "+750", "+7500", "SHOOT ALL HOSTILE THREATS.",
     "ACCOMPLISH WITH HEADSHOTS \u2265 12", "ACCOMPLISH WITH TIME \u2265 70S", {750, 7500, 15, 12, 70}},
    {"MISSION 30", "MAKE YOUR NATION PROUD AND END YOUR TASK BY ELIMINATING ALL DEADLY THREATS.",
     "+750", "+7500", "DESTROY ALL TERRORIST GROUPS.",
     "ACCOMPLISH WITH HEADSHOTS \u2265 13", "ACCOMPLISH WITH TIME \u2265 75S", {750, 7500, 15, 13, 75}},
}};
// clang-format on

Statics CurrentStatics() {
  // Takes a copy, so a result kept from before a call can be compared with the values after it.
  // The three star conditions land in kills, headshots and seconds, in that order.
  return {LevelSelection::missionGoldReward, LevelSelection::missionCashReward,
          LevelSelection::missionStar1Condition, LevelSelection::missionStar2Condition,
          LevelSelection::missionStar3Condition};
}

// A level selection with its labels and nothing else, in a headless run.
struct TermsTest : testing::FrontEndFixture {
  // Null until the scene builder has run; the scene owns the component and this is just a way to
  // reach it.
  LevelSelection* screen = nullptr;

  TermsTest() {
    // The builder runs when the scene is loaded, not here. It captures the fixture so that it can
    // hand the new component back through screen.
    runtime.engine().AddScene("menu", [this](Scene& scene) {
      GameObject& object = scene.CreateObject("LevelSelection");
      screen = &object.AddComponent<LevelSelection>();
      // Switched off while it is put together, so the screen does not become active before its
      // label references are set.
      object.SetActive(false);
      // Walks over the addresses of the screen's own references, so that assigning through the
      // pointer connects the label to the screen. A loop over the references by value would fill
      // copies and leave the screen without labels.
      for (Ref<Text>* label :
           {&screen->levelNumber, &screen->goldReward, &screen->cashReward, &screen->levelObjective,
            &screen->star1Condition, &screen->star2Condition, &screen->star3Condition}) {
        *label = &object.AddChild("Label").AddComponent<Text>();
        (*label)->text = "layout";
      }
    });
    // This has to come before the next line, because loading the scene is what gives screen its
    // value.
    runtime.engine().LoadScene(0);
    screen->gameObject().SetActive(true);
  }

  // Returns copies of the six labels that are complete as soon as a mission is chosen. The
  // objective is left out because its text depends on how much time has passed.
  std::array<std::string, 6> Labels() const {
    return {screen->levelNumber->text,    screen->goldReward->text,
            screen->cashReward->text,     screen->star1Condition->text,
            screen->star2Condition->text, screen->star3Condition->text};
  }
};

TEST_F(TermsTest, EveryMissionShowsItsTextsAndSetsItsNumbers) {
  // The same screen goes through all thirty missions without a reset, so a label or static that
  // one choice failed to write would still hold the previous mission's value wherever the two
  // differ.
  for (int mission = 1; mission <= 30; ++mission) {
    const Expected& expected = kExpected[mission - 1];
    screen->SetLevelTerms(mission);
    // The expected array stands in parentheses because the macro would otherwise take the commas
    // between its braces as separators of its own arguments.
    EXPECT_EQ(Labels(),
              (std::array<std::string, 6>{expected.title, expected.gold, expected.cash,
                                          expected.star1, expected.star2, expected.star3}))
        << "mission " << mission;
    EXPECT_EQ(CurrentStatics(), expected.statics) << "mission " << mission;
    const MissionTerms* terms = FindMission(mission);
    // Ends the test here rather than going on to read through a null pointer.
    ASSERT_NE(terms, nullptr);
    EXPECT_EQ(terms->objective, expected.objective) << "mission " << mission;
    // A rule across the catalogue, checked apart from the table: 450 gold goes with 4500 cash.
    EXPECT_EQ(terms->cash, 10 * terms->gold) << "mission " << mission;
  }
}

TEST_F(TermsTest, TheSignIsTheSingleCharacterU2265InUtf8) {
  screen->SetLevelTerms(17);
  // The space after \xA5 also ends the escape. A hex escape takes in all the hex digits that
  // follow it, so an 8 placed directly after it would become part of the byte's value.
  EXPECT_EQ(screen->star2Condition->text, "ACCOMPLISH WITH HEADSHOTS \xE2\x89\xA5 8");
  EXPECT_EQ(screen->star3Condition->text, "ACCOMPLISH WITH TIME \xE2\x89\xA5 50S");
}

TEST_F(TermsTest, NumbersOutsideTheCampaignChangeNothing) {
  screen->SetLevelTerms(4);
  // Two frames are less than the six that a character takes, so the objective is still being typed
  // when the snapshots are taken.
  Frames(2);
  const auto labels = Labels();
  const std::string typed = screen->levelObjective->text;
  const Statics statics = CurrentStatics();
  // 0 and 31 lie directly outside the valid range of 1 to 30, and the other two lie further out.
  // No frame runs inside the loop, so typing cannot advance and any difference comes from the call
  // itself.
  for (int number : {0, 31, -1, 1000}) {
    screen->SetLevelTerms(number);
    EXPECT_EQ(Labels(), labels) << number;
    EXPECT_EQ(screen->levelObjective->text, typed) << number;
    EXPECT_EQ(CurrentStatics(), statics) << number;
  }
  EXPECT_EQ(FindMission(0), nullptr);
  EXPECT_EQ(FindMission(31), nullptr);
}

TEST_F(TermsTest, OnlyTheLastChosenMissionsNumbersRemain) {
  screen->SetLevelTerms(29);
  // All five of mission 29's numbers {750, 7500, 15, 12, 70} are larger than mission 2's, so a
  // value that was kept, added up or merged by taking the larger would show.
  screen->SetLevelTerms(2);
  EXPECT_EQ(CurrentStatics(), (Statics{150, 1500, 3, 1, 25}));
}

// Mission 1's objective has 54 characters: one at once, then one every 0.1 s of game time.
TEST_F(TermsTest, TheObjectiveIsTypedOneCharacterEveryTenthOfASecondFromTheStart) {
  screen->SetLevelTerms(1);
  EXPECT_EQ(screen->levelObjective->text, "S");
  Frames(6);
  EXPECT_EQ(screen->levelObjective->text, "SO");
  // The first character appears at once, which leaves 53 at six frames each, or 318 frames. Six of
  // them have already run, so 312 remain.
  Frames(53 * 6 - 6);
  EXPECT_EQ(screen->levelObjective->text, kExpected[0].objective);
  // Chooses the mission that is already on show and fully typed, so this also proves that
  // repeating a choice is not skipped as a change to nothing.
  screen->SetLevelTerms(1);
  EXPECT_EQ(screen->levelObjective->text, "S") << "a new choice types from the start";
}

}  // namespace
}  // namespace fo
