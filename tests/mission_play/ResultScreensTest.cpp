// The result screens on a small mission scene: the success panel's judgement of the three
// conditions, its payout and count-up into the purse, the fail panel, and the rating prompt
// handing back to the panel that opened it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>

#include "front_end/GameConfig.h"
#include "mission_play/MissionPlay.h"
#include "missions/LevelSelection.h"
#include "platform/app/HeadlessRuntime.h"
#include "platform/audio/Audio.h"
#include "platform/core/Core.h"
#include "platform/kit/Kit.h"
#include "platform/ui/Ui.h"
#include "progress/Progress.h"

namespace fo {
namespace {

// Headless frames step a sixtieth of a second, so 120 of them make the 2 s. Tests add 30 more for
// the count-up and one for the credit.
constexpr int kStarsFrames = 120;  // the 2 s between the stars and the count-up

// The defaults are what every test here plays against: 2 kills, 1 headshot and 20 seconds left
// earn the three stars, and 100 gold and 1000 cash are the bases of the payout.
struct Terms {
  int kills = 2;
  int headshots = 1;
  int seconds = 20;
  int gold = 100;
  int cash = 1000;
};

// These fields belong to no scene or fixture and keep their values from test to test, so the
// fixture's constructor writes them all again before it loads a mission.
void SetTerms(const Terms& terms) {
  LevelSelection::missionStar1Condition = terms.kills;
  LevelSelection::missionStar2Condition = terms.headshots;
  LevelSelection::missionStar3Condition = terms.seconds;
  LevelSelection::missionGoldReward = terms.gold;
  LevelSelection::missionCashReward = terms.cash;
}

// `runtime` must stay declared before `progress`, which is built on its prefs. The raw pointers
// lead into the current mission scene: Build sets them again at each load, so an address copied
// before LoadMission must not be used after it.
struct ResultScreens : ::testing::Test {
  HeadlessRuntime runtime{RuntimeOptions{.prefsPath = ":memory:"}};
  Progress progress{runtime.prefs()};
  GameUI* ui = nullptr;
  SuccessMenu* success = nullptr;
  FailMenu* fail = nullptr;
  RateMenu* prompt = nullptr;

  ResultScreens() {
    SetTerms({});
    LevelManager::headshotsCounter = 0;
    // The order of the AddScene calls gives the indices the tests rely on: 0 is the menu, 1 the
    // mission. The menu needs no more than one object, since the tests only check that a button
    // leads there.
    runtime.engine().AddScene("menu", [](Scene& scene) { scene.CreateObject("MainMenu"); });
    runtime.engine().AddScene("mission", [this](Scene& scene) { Build(scene); });
    LoadMission();
  }
  // A load that replaces a running scene gets a frame of its own to take effect, as the button
  // tests also allow after a click. The last frame then runs in the new mission either way. The
  // prefs carry over, so a test can set progress before or after this call.
  void LoadMission() {
    // Asked before LoadScene, because afterwards a first load could look like a replacement.
    const bool replacing = runtime.engine().scene() != nullptr;
    runtime.engine().LoadScene(1);
    if (replacing) Frames(1);
    Frames(1);
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i)
      runtime.engine().RunFrame();
  }
  // The display's final state, then the panel as the director shows it.
  void Win(const char* targets, const char* countdown, int headshotKills) {
    ui->targets->setText(targets);
    ui->time->setText(countdown);
    LevelManager::headshotsCounter = headshotKills;
    // This comes last because the panel judges the texts and the counter as it is activated: tests
    // read its labels straight after Win, with no frame run in between.
    success->gameObject().SetActive(true);
  }
  // Finds switched-off objects too: MainPanel is looked up after a result panel has hidden it. The
  // name must exist in the scene, as the result is dereferenced unchecked.
  GameObject& Named(std::string_view name) { return *runtime.engine().scene()->Find(name); }
  // Searches one panel only, because "Replay" and "Menu" exist on both the success and the fail
  // panel and a search of the whole scene could not tell them apart.
  Button& ButtonOf(GameObject& panel, std::string_view name) const {
    return *panel.FindChild(name)->GetComponent<Button>();
  }
  std::size_t Plays(std::string_view clip) { return runtime.audio().playCount(clip); }

 private:
  static Text& Label(GameObject& parent, std::string name, std::string text) {
    Text& label = parent.AddChild(std::move(name)).AddComponent<Text>();
    label.text = std::move(text);
    return label;
  }
  // Sprites are loaded by their full path but compared by the last part: "Graphics/GamePlay/Cross"
  // gives the spriteName "Cross" that the tests expect.
  Image& Mark(GameObject& parent, std::string name, std::string_view sprite) {
    Image& image = parent.AddChild(std::move(name)).AddComponent<Image>();
    image.sprite = runtime.sprites().Load(sprite);
    return image;
  }
  // All the buttons of a panel share one target and are given no action of their own, so the
  // object's name is all that tells "Next" from "Menu". Keep the names as they are.
  static void AddButtons(GameObject& panel, Component& target,
                         std::initializer_list<const char*> names, bool interactable) {
    for (const char* name : names) {
      auto& button = panel.AddChild(name).AddComponent<Button>();
      button.target = &target;
      button.interactable = interactable;
    }
  }

  // The engine runs this at each load of scene 1, so every mission starts with new panels, zeroed
  // labels and hidden results.
  void Build(Scene& scene) {
    scene.CreateObject("Player").AddComponent<PlayerVitals>();  // a mission starts unfrozen
    GameObject& canvas = scene.CreateObject("Canvas");
    ui = &canvas.AddComponent<GameUI>();
    GameObject& hud = canvas.AddChild("MainPanel");
    ui->targets = &Label(hud, "Targets", "0/0");
    ui->time = &Label(hud, "Time", "0:00");
    // No component is handed this object, so its name is its only tie to the success panel, which
    // hides it together with MainPanel.
    scene.CreateObject("MiniMapCircle");

    GameObject& won = scene.CreateObject("MissionSuccess");
    success = &won.AddComponent<SuccessMenu>();
    won.AddComponent<AudioSource>().clip = MakeClip("Fanfare", 1.0f);
    success->gameUI = ui;
    // At 0.01 s the beep is shorter than a frame of about 0.0167 s, so one frame's beeps are over
    // before the next frame's start.
    success->beep = MakeClip("Beep", 0.01f);
    success->killedStatus = &Mark(won, "KilledStatus", "Graphics/GamePlay/Cross");
    success->headshotsStatus = &Mark(won, "HeadshotsStatus", "Graphics/GamePlay/Cross");
    success->timeStatus = &Mark(won, "TimeStatus", "Graphics/GamePlay/Cross");
    success->killed = &Label(won, "Killed", "0/0");
    success->headshots = &Label(won, "Headshots", "0/0");
    success->time = &Label(won, "Time", "0/0");
    success->goldReward = &Label(won, "GoldReward", "0");
    success->cashReward = &Label(won, "CashReward", "0");
    // The three share the name "Star", so they can be told apart only by their index in `stars`,
    // which is also the order in which they turn gold.
    for (int i = 0; i < 3; ++i)
      success->stars.emplace_back(&Mark(won, "Star", "Graphics/GamePlay/GreyStar"));
    // These start locked, unlike the other panels' buttons: the panel unlocks them when it credits
    // the reward, so the mission cannot be left with the payout still uncredited.
    AddButtons(won, *success, {"Next", "Replay", "Menu"}, false);
    // Hidden only once everything is wired, since activating the panel is what starts its
    // judgement and its fanfare.
    won.SetActive(false);

    GameObject& lost = scene.CreateObject("MissionFail");
    fail = &lost.AddComponent<FailMenu>();
    lost.AddComponent<AudioSource>().clip = MakeClip("Failed", 1.0f);
    AddButtons(lost, *fail, {"Replay", "Menu"}, true);
    lost.SetActive(false);

    GameObject& rate = scene.CreateObject("RateUs");
    prompt = &rate.AddComponent<RateMenu>();
    prompt->successMenu = won;
    prompt->failMenu = lost;
    AddButtons(rate, *prompt, {"Rate", "Later"}, true);
    rate.SetActive(false);
    // The panels and the prompt refer to each other, so this half of the link has to wait until
    // the prompt exists.
    success->rateUs = rate;
    fail->rateUs = rate;
  }
};

// With bases of 100 and 1000, the headshot star adds 10 gold and 100 cash for each headshot kill,
// and the time star adds 10 and 100 once. Both stars with 4 kills give 100 + 40 + 10 = 150 gold
// and 1000 + 400 + 100 = 1500 cash. Without the headshot star the kills count for nothing, however
// many there are. 300000000 kills would add 3000000000 gold, beyond an int, so the result stays at
// the maximum.
TEST(SuccessPayout, TheBasesAndTheBonusesOfTheStarsEarned) {
  struct Case {
    bool headshotStar;
    bool timeStar;
    int headshotKills;
    int gold;
    int cash;
  };
  constexpr int kMax = std::numeric_limits<int>::max();
  // A headshot count no mission reaches (set by hand) stops the payout at the int range's end.
  for (const Case& c : {Case{false, false, 3, 100, 1000}, Case{true, false, 4, 140, 1400},
                        Case{false, true, 4, 110, 1100}, Case{true, true, 4, 150, 1500},
                        Case{true, true, 0, 110, 1100}, Case{true, false, 300000000, kMax, kMax},
                        Case{true, true, kMax, kMax, kMax}, Case{false, true, kMax, 110, 1100}}) {
    const auto payout =
        SuccessMenu::PayoutFor(c.headshotStar, c.timeStar, c.headshotKills, 100, 1000);
    EXPECT_EQ(payout.gold, c.gold) << c.headshotStar << c.timeStar << c.headshotKills;
    EXPECT_EQ(payout.cash, c.cash) << c.headshotStar << c.timeStar << c.headshotKills;
  }
}

// A condition is met from its required value on; the obtained number of a met one shows green.
TEST_F(ResultScreens, EachConditionIsMetFromItsRequiredValueOn) {
  struct Case {
    const char* targets;
    int headshots;
    const char* countdown;
    const char* killedText;
    const char* headshotsText;
    const char* timeText;
    // In the order kills, headshots, time, matching the three status images checked below.
    std::array<const char*, 3> marks;
    int stars;
  };
  // The first case is one short of each condition, the second meets each exactly, and the third
  // passes kills and time but has no headshot. The countdown is minutes and seconds left: "1:05"
  // counts as 65, well over the 20 required.
  const Case cases[] = {
      {"1/1", 0, "0:19", "1/2", "0/1", "19/20", {"Cross", "Cross", "Cross"}, 0},
      {"2/2",
       1,
       "0:20",
       "<color=#00FF00FF>2</color>/2",
       "<color=#00FF00FF>1</color>/1",
       "<color=#00FF00FF>20</color>/20",
       {"Tick", "Tick", "Tick"},
       3},
      {"3/3",
       0,
       "1:05",
       "<color=#00FF00FF>3</color>/2",
       "0/1",
       "<color=#00FF00FF>65</color>/20",
       {"Tick", "Cross", "Tick"},
       2},
  };
  progress.SetRateUs(1);
  for (const Case& c : cases) {
    LoadMission();
    Win(c.targets, c.countdown, c.headshots);
    EXPECT_EQ(success->killed->text, c.killedText) << c.targets;
    EXPECT_EQ(success->headshots->text, c.headshotsText) << c.targets;
    EXPECT_EQ(success->time->text, c.timeText) << c.targets;
    EXPECT_EQ(success->killedStatus->spriteName(), c.marks[0]) << c.targets;
    EXPECT_EQ(success->headshotsStatus->spriteName(), c.marks[1]) << c.targets;
    EXPECT_EQ(success->timeStatus->spriteName(), c.marks[2]) << c.targets;
    EXPECT_EQ(success->starCounter, c.stars) << c.targets;
    // Gold stars fill from the left by count, not by condition. The third case misses the middle
    // condition, yet shows gold, gold, grey.
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(success->stars[static_cast<std::size_t>(i)]->spriteName(),
                i < c.stars ? "GoldStar" : "GreyStar")
          << c.targets << " star " << i;
    }
  }
}

TEST_F(ResultScreens, TheRewardIsCreditedAtTheEndOfEachCountUpAsItsLabelShows) {
  // A purse that is not empty shows that the reward is added to it and does not replace it.
  progress.SetGold(7);
  progress.SetCash(70);
  // 1 means already rated, which keeps the prompt from covering the panel and makes it freeze as
  // soon as the reward is credited.
  progress.SetRateUs(1);
  // The count-up starts from the label's own number, and its end value is what gets credited: 40 +
  // 150 = 190 gold and 400 + 1500 = 1900 cash.
  success->goldReward->setText("40");  // a layout whose labels do not start at 0
  success->cashReward->setText("400");
  Win("2/2", "1:00", 4);
  EXPECT_FALSE(Named("MainPanel").activeSelf());
  EXPECT_FALSE(Named("MiniMapCircle").activeSelf());
  EXPECT_EQ(Plays("Fanfare"), 1u);
  Frames(kStarsFrames + 30);
  EXPECT_EQ(success->goldReward->text, "190");
  EXPECT_EQ(success->cashReward->text, "1900");
  // 60 beeps in 30 frames are two a frame, as gold and cash count up side by side.
  EXPECT_EQ(Plays("Beep"), 60u);
  EXPECT_EQ(progress.Gold(), 7) << "nothing is credited while counting";
  EXPECT_FALSE(ButtonOf(success->gameObject(), "Next").interactable);
  EXPECT_EQ(runtime.engine().timeScale(), 1.0f);
  // The labels reach their end on frame 150 and the credit follows on frame 151, which is why
  // other tests run kStarsFrames + 31.
  Frames(1);
  EXPECT_EQ(progress.Gold(), 7 + 190);
  EXPECT_EQ(progress.Cash(), 70 + 1900);
  for (const char* name : {"Next", "Replay", "Menu"})
    EXPECT_TRUE(ButtonOf(success->gameObject(), name).interactable) << name;
  EXPECT_EQ(runtime.engine().timeScale(), 0.0f) << "rated already: frozen at once";
  // Longer than the 60 frames after which an unrated player has the prompt, so this also shows
  // that it stays away.
  Frames(120);
  EXPECT_EQ(progress.Gold(), 7 + 190) << "credited once";
  EXPECT_FALSE(prompt->gameObject().activeSelf());
}

// A purse near the largest number the store holds stops there instead of wrapping to a debt.
TEST_F(ResultScreens, ARewardIntoAFullPurseStopsAtTheLargestValue) {
  constexpr int kMax = std::numeric_limits<int>::max();
  struct Case {
    int gold;
    int cash;
  };
  progress.SetRateUs(1);
  // The payout is 150 gold and 1500 cash. The first purse has room for only 10 and 647 more, the
  // second for none, so all four sums would pass the int range.
  for (const Case& c : {Case{kMax - 10, 2147483000}, Case{kMax, kMax}}) {
    progress.SetGold(c.gold);
    progress.SetCash(c.cash);
    LoadMission();
    Win("2/2", "1:00", 4);
    Frames(kStarsFrames + 31);
    EXPECT_EQ(progress.Gold(), kMax) << c.gold;
    EXPECT_EQ(progress.Cash(), kMax) << c.cash;
  }
}

TEST_F(ResultScreens, WithSoundsOffNothingSoundsAndTheRewardIsTheSame) {
  // Set before Win, because the fanfare plays as the panel is shown. The new prefs start with an
  // empty purse, so the totals below are the payout alone.
  progress.SetSound(Progress::kOff);
  Win("2/2", "1:00", 4);
  Frames(kStarsFrames + 31);
  EXPECT_EQ(progress.Gold(), 150);
  EXPECT_EQ(progress.Cash(), 1500);
  EXPECT_EQ(Plays("Fanfare"), 0u);
  EXPECT_EQ(Plays("Beep"), 0u);
}

TEST_F(ResultScreens, TheBestStarCountIsKept) {
  progress.SetRateUs(1);
  progress.SetLevelId(4);
  progress.SetStars(4, 2);
  Win("2/2", "0:05", 0);  // one star
  Frames(kStarsFrames);
  EXPECT_EQ(progress.Stars(4), 2);
  LoadMission();
  Win("2/2", "0:30", 3);
  // The star count is stored by the end of the 2 s wait, so the test need not run the count-up.
  // Three stars replace the 2 on record, while the single star above left them alone.
  Frames(kStarsFrames);
  EXPECT_EQ(progress.Stars(4), 3);
  EXPECT_EQ(progress.Stars(1), 0) << "only the chosen mission's";
}

TEST_F(ResultScreens, TheFailPanelsButtonsWorkTheMomentItIsShown) {
  fail->gameObject().SetActive(true);
  EXPECT_EQ(Plays("Failed"), 1u);
  EXPECT_FALSE(Named("MainPanel").activeSelf());
  runtime.engine().setTimeScale(0.0f);  // as a frozen result would leave it
  ASSERT_TRUE(ButtonOf(fail->gameObject(), "Replay").Click());
  // The click itself sets time running again, before the frame in which the load takes effect.
  EXPECT_EQ(runtime.engine().timeScale(), 1.0f);
  Frames(1);
  EXPECT_EQ(runtime.engine().sceneIndex(), 1);
  // `fail` is already the new scene's panel here, since the load ran Build again.
  EXPECT_FALSE(fail->gameObject().activeSelf()) << "a fresh mission scene";
  fail->gameObject().SetActive(true);
  ASSERT_TRUE(ButtonOf(fail->gameObject(), "Menu").Click());
  Frames(1);
  EXPECT_EQ(runtime.engine().sceneIndex(), 0);
}

TEST_F(ResultScreens, TheFailPanelFreezesAtOnceOnceRatedElseOneAndAHalfSecondsLater) {
  progress.SetRateUs(1);
  fail->gameObject().SetActive(true);
  EXPECT_EQ(runtime.engine().timeScale(), 0.0f);
  // Well past the 90 frames an unrated player waits, so the prompt is not merely late.
  Frames(200);
  EXPECT_FALSE(prompt->gameObject().activeSelf());

  progress.SetRateUs(0);
  LoadMission();
  fail->gameObject().SetActive(true);
  // 89 frames are just under 1.5 s; the next one completes it, and the freeze and the prompt
  // arrive together.
  Frames(89);
  EXPECT_EQ(runtime.engine().timeScale(), 1.0f);
  EXPECT_FALSE(prompt->gameObject().activeSelf());
  Frames(1);
  EXPECT_EQ(runtime.engine().timeScale(), 0.0f);
  EXPECT_TRUE(prompt->gameObject().activeSelf());
  EXPECT_FALSE(fail->gameObject().activeSelf());
  EXPECT_TRUE(fail->fm);
}

// "Later" and "Rate" both hand back to the panel that opened the prompt, and only to it.
TEST_F(ResultScreens, ThePromptHandsBackToThePanelThatOpenedIt) {
  GameConfig config;
  config.gameStorePageAddress = "https://store.example/field-ops";
  InstallGameConfig(config);
  fail->gameObject().SetActive(true);
  Frames(90);
  ASSERT_TRUE(prompt->gameObject().activeSelf());
  ASSERT_TRUE(ButtonOf(prompt->gameObject(), "Later").Click());
  EXPECT_FALSE(prompt->gameObject().activeSelf());
  EXPECT_TRUE(fail->gameObject().activeSelf());
  EXPECT_FALSE(success->gameObject().activeSelf());
  // "Later" leaves the player unrated, and the second half depends on that: the success panel can
  // open the prompt again.
  EXPECT_EQ(progress.RateUs(), 0);
  EXPECT_EQ(Plays("Failed"), 1u) << "shown again as it was hidden";
  EXPECT_EQ(runtime.engine().timeScale(), 0.0f);

  LoadMission();
  Win("2/2", "1:00", 1);
  // 120 frames of stars, 31 to count and credit, then 60 more: the prompt is up within a second of
  // the credit.
  Frames(kStarsFrames + 31 + 60);
  ASSERT_TRUE(prompt->gameObject().activeSelf());
  EXPECT_TRUE(success->sm);
  ASSERT_TRUE(ButtonOf(prompt->gameObject(), "Rate").Click());
  EXPECT_EQ(progress.RateUs(), 1);
  EXPECT_EQ(runtime.app().lastOpenedAddress(), "https://store.example/field-ops");
  EXPECT_FALSE(prompt->gameObject().activeSelf());
  EXPECT_TRUE(success->gameObject().activeSelf());
  EXPECT_FALSE(fail->gameObject().activeSelf());
  // 100 + 10 for the one headshot + 10 for the time star. Being hidden and shown again does not
  // restart the count-up.
  EXPECT_EQ(success->goldReward->text, "120");
  EXPECT_EQ(runtime.engine().timeScale(), 0.0f);
  // The config is installed outside the fixture and would otherwise reach later tests.
  InstallGameConfig({});
}

TEST_F(ResultScreens, NextSetsTheFlagForTheMenuAndEveryButtonLeavesTheMission) {
  progress.SetRateUs(1);
  struct Case {
    const char* button;
    int scene;
    bool showLevelSelection;
  };
  for (const Case& c : {Case{"Next", 0, true}, Case{"Replay", 1, false}, Case{"Menu", 0, false}}) {
    // The flag outlives the scene, so it is cleared for each case; otherwise the value set by
    // "Next" would still be there for "Replay".
    SuccessMenu::showLevelSelection = false;
    LoadMission();
    Win("2/2", "1:00", 1);
    // The buttons stay locked until the credit on frame 151, so an earlier click would be refused.
    Frames(kStarsFrames + 31);
    ASSERT_TRUE(ButtonOf(success->gameObject(), c.button).Click()) << c.button;
    Frames(1);
    EXPECT_EQ(runtime.engine().sceneIndex(), c.scene) << c.button;
    EXPECT_EQ(SuccessMenu::showLevelSelection, c.showLevelSelection) << c.button;
  }
  SuccessMenu::showLevelSelection = false;
}

}  // namespace
}  // namespace fo
