// The heads-up display's labels as the director and the result screens read them: targets,
// health and the countdown, and the input flags of the touch controls.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "mission_play/MissionFixture.h"

namespace fo {
namespace {

using GameUITest = testing::MissionFixture;

// Ties go to the even neighbour: 37.5 lies between 37 and 38 and shows 38, while 36.5 shows 36.
// The bar takes its width from the rounded number, so 37.5 gives 0.38 and not 0.375, and its
// height stays 1.
TEST_F(GameUITest, HealthIsRoundedHalfToEvenAndScalesTheBar) {
  Start(1);
  struct Case {
    float hitPoints;
    const char* label;
    float bar;
  };
  for (const Case& c :
       {Case{100.0f, "100%", 1.0f}, Case{37.5f, "38%", 0.38f}, Case{36.5f, "36%", 0.36f},
        Case{12.49f, "12%", 0.12f}, Case{0.0f, "0%", 0.0f}}) {
    vitals->hitPoints = c.hitPoints;
    Frames(1);
    EXPECT_EQ(ui->healthText->text, c.label) << c.hitPoints;
    const Vec3 scale = ui->healthImage->GetComponent<UiRect>()->scale;
    EXPECT_FLOAT_EQ(scale.x, c.bar) << c.hitPoints;
    EXPECT_FLOAT_EQ(scale.y, 1.0f);
  }
}

TEST_F(GameUITest, TheCountdownPadsSecondsAndNeverMinutes) {
  Start(1);
  EXPECT_EQ(ui->time->text, "2:00");
  // Setting the fields leaves the label alone until the next one-second step, so the first text
  // collected is 1:10, not 1:11.
  ui->minutes = 1;
  ui->seconds = 11;
  std::vector<std::string> shown;
  // Twelve steps pass both delicate places: 1:09, where the seconds need a leading zero, and 0:59,
  // where a minute is borrowed.
  for (int step = 0; step < 12; ++step) {
    Frames(60);
    shown.push_back(ui->time->text);
  }
  EXPECT_THAT(shown, ::testing::ElementsAre("1:10", "1:09", "1:08", "1:07", "1:06", "1:05", "1:04",
                                            "1:03", "1:02", "1:01", "1:00", "0:59"));
}

TEST_F(GameUITest, TheCountdownStopsAtZero) {
  Start(1);
  ui->minutes = 0;
  ui->seconds = 2;
  Frames(60 * 2);
  EXPECT_EQ(ui->time->text, "0:00");
  // Five more seconds would be five more steps; none may take the fields below zero or borrow from
  // a minute that is not there.
  Frames(60 * 5);
  EXPECT_EQ(ui->time->text, "0:00");
  EXPECT_EQ(ui->seconds, 0);
  EXPECT_EQ(ui->minutes, 0);
}

TEST_F(GameUITest, EachMissionStartsItsCountdownFromItsRow) {
  struct Case {
    int mission;
    const char* start;
  };
  // Where several missions share a time, the table often names two of them, such as 5 and 7, both
  // 4:00. Missions 0 and 31 lie just outside the campaign and give an empty text.
  for (const Case& c : {Case{1, "2:00"},   Case{2, "3:00"},   Case{4, "3:00"},   Case{5, "4:00"},
                        Case{7, "4:00"},   Case{8, "5:00"},   Case{9, "5:00"},   Case{10, "6:00"},
                        Case{12, "7:00"},  Case{14, "8:00"},  Case{15, "8:00"},  Case{16, "9:00"},
                        Case{17, "10:00"}, Case{18, "11:00"}, Case{19, "12:00"}, Case{20, "13:00"},
                        Case{21, "14:00"}, Case{22, "15:00"}, Case{23, "16:00"}, Case{30, "16:00"},
                        Case{0, ""},       Case{31, ""}}) {
    EXPECT_EQ(GameUI::LevelTimeText(c.mission), c.start) << c.mission;
  }
}

TEST_F(GameUITest, AStoredMissionOutsideTheCampaignPlaysMissionOne) {
  // The values cover both sides of the valid range 1 to 30, right at its edges and far beyond it.
  // The fallback shows as mission 1's two enemies and two minutes.
  for (int stored : {0, -1, 31, 1000000}) {
    Start(stored);
    EXPECT_EQ(ui->time->text, "2:00") << stored;
    EXPECT_EQ(ui->targets->text, "0/2") << stored;
    // Longer than the 1.2 s wait before a success panel, so a mission wrongly taken as having no
    // enemies would be won by now.
    Frames(120);
    EXPECT_FALSE(director->ms) << stored << ": no mission is won without a fight";
  }
}

TEST_F(GameUITest, TargetsCountEveryDeathOnce) {
  Start(2);
  EXPECT_EQ(ui->targets->text, "0/5");
  for (int enemy = 0; enemy < 5; ++enemy) {
    Kill(enemy);
    // A second hit on a dead enemy must not report another death; otherwise the label would pass
    // 5/5.
    Kill(enemy);
  }
  EXPECT_EQ(ui->targets->text, "5/5");
}

// Each kill schedules its own hiding and a later kill does not cancel an earlier one. With kills
// at frames 0 and 18, the hidings fall at frames 30 and 48.
TEST_F(GameUITest, TheRewardPopUpHidesHalfASecondAfterEachKill) {
  Start(2);
  Kill(0);
  EXPECT_TRUE(ui->reward->gameObject().activeSelf());
  // Moves the pop-up away from its resting place, so that the check after the hiding can tell that
  // its position was put back.
  ui->reward->gameObject().GetComponent<UiRect>()->anchoredPosition = {0.0f, -80.0f};
  Frames(18);
  Kill(1);  // 0.3 s later: its own hiding comes 0.5 s after it
  Frames(12);
  EXPECT_FALSE(ui->reward->gameObject().activeSelf()) << "the first call's hiding";
  EXPECT_EQ(ui->reward->gameObject().GetComponent<UiRect>()->anchoredPosition, Vec2(0.0f));
  // Shown again by hand, since the first hiding already switched it off and the second would leave
  // no trace.
  ui->reward->gameObject().SetActive(true);
  Frames(18);
  EXPECT_FALSE(ui->reward->gameObject().activeSelf()) << "the second call's hiding";
}

TEST_F(GameUITest, PauseFreezesTheGameAndShowsThePanel) {
  Start(1);
  // The handler goes by the object's name, so bare objects without a button are enough here.
  GameObject other(*runtime.engine().scene(), "Resume");
  ui->OnClick(other);
  EXPECT_FLOAT_EQ(runtime.engine().timeScale(), 1.0f) << "other names are ignored";
  GameObject pause(*runtime.engine().scene(), "Pause");
  ui->OnClick(pause);
  EXPECT_FLOAT_EQ(runtime.engine().timeScale(), 0.0f);
  EXPECT_TRUE(ui->pause->activeSelf());
  const std::string before = ui->time->text;
  Frames(600);
  EXPECT_EQ(ui->time->text, before) << "ten seconds of pause do not touch the countdown";
}

// The fire control passes its state and the flag copies it, whereas zoom and sprint carry no state
// and flip on each press. The flags are static, so the fixture clears them before every test.
TEST_F(GameUITest, CopiedFlagsFollowTheControlAndToggledOnesFlip) {
  Start(1);
  ui->OnFire(true);
  EXPECT_TRUE(GameUI::doFire);
  ui->OnFire(false);
  EXPECT_FALSE(GameUI::doFire);
  ui->OnZoom();
  EXPECT_TRUE(GameUI::doZoom);
  ui->OnZoom();
  EXPECT_FALSE(GameUI::doZoom) << "pressing zoom twice turns it off again";
  ui->OnSprint();
  EXPECT_TRUE(GameUI::doSprint);
  const TouchControlFlags flags = GameUI::InputFlags();
  EXPECT_TRUE(*flags.sprint);
  EXPECT_FALSE(*flags.zoom);
}

TEST_F(GameUITest, BulletsShowTheWeaponInHandEveryFrame) {
  Start(1);
  EXPECT_EQ(ui->bullets->text, "0/0") << "no weapon in hand";
  GameObject& holder = runtime.engine().scene()->CreateObject("Weapons");
  auto& arsenal = holder.AddComponent<PlayerArsenal>();
  auto& weapon = holder.AddChild("SCRifle").AddComponent<WeaponHandler>();
  weapon.carried = true;
  weapon.roundsInMagazine = 12;
  weapon.reserveAmmo = 48;
  arsenal.weapons.emplace_back(weapon);
  // The arsenal arrives after the display has already run a frame. The label must therefore be
  // built from the current arsenal and its ammunition in each frame, not once at the start.
  ui->playerArsenal = arsenal;
  Frames(1);
  EXPECT_EQ(ui->bullets->text, "12/48");
  weapon.roundsInMagazine = 11;
  Frames(1);
  EXPECT_EQ(ui->bullets->text, "11/48");
}

}  // namespace
}  // namespace fo
