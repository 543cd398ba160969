// The mission scene's panels and loadout as built from the shipped map: what the result screens,
// the rating prompt and the pause panel are wired to, the six firearms under the arsenal, the
// music rule while paused, and frames that allocate nothing while paused or after a result.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/LevelData.h"
#include "app/MissionAutomation.h"
#include "app/MissionScene.h"
#include "front_end/PauseMenu.h"
#include "front_end/ShopWeapons.h"
#include "front_end/SoundManager.h"
#include "front_end/WeaponManager.h"
#include "mission_play/MissionPlay.h"
#include "platform/app/HeadlessRuntime.h"
#include "platform/audio/Audio.h"
#include "platform/kit/Kit.h"
#include "platform/ui/AllocationCounter.h"
#include "platform/ui/Ui.h"
#include "progress/Progress.h"

namespace fo {
namespace {

// The runtime is declared before the progress because the progress is built on its preferences.
// GoogleTest makes a new fixture for each test, so what one test unlocks is not there in the next.
struct MissionPanels : ::testing::Test {
  HeadlessRuntime runtime{RuntimeOptions{.prefsPath = ":memory:"}};
  Progress progress{runtime.prefs()};

  // The map is loaded before any scene is built from it. The mission is the only scene added,
  // which is why Start can load it as number 0.
  MissionPanels() {
    EXPECT_EQ(LoadMissionMap(), "");
    runtime.engine().AddScene("mission", BuildMissionScene);
  }
  // A test that needs certain weapons or settings writes them to the progress before calling this,
  // since the scene is built and runs its first frame here.
  Scene& Start() {
    runtime.engine().LoadScene(0);
    runtime.engine().RunFrame();
    return *runtime.engine().scene();
  }
  Scene& scene() { return *runtime.engine().scene(); }
  // Looks under the named panel because several panels have a button called "Menu". Nothing is
  // checked on the way: the panel, the child and its Button must all exist.
  Button& ButtonUnder(std::string_view panel, std::string_view name) {
    return *scene().Find(panel)->FindChild(name)->GetComponent<Button>();
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i)
      runtime.engine().RunFrame();
  }
};

// A button whose clicks go to that component.
bool Targets(const GameObject& object, const Component* target) {
  const Button* button = object.GetComponent<Button>();
  return button != nullptr && button->target.get() == target;
}

TEST_F(MissionPanels, TheResultScreensAreWiredToTheirLabelsMarksAndButtons) {
  Start();
  const auto* success = scene().FindComponent<SuccessMenu>();
  const auto* fail = scene().FindComponent<FailMenu>();
  const auto* prompt = scene().FindComponent<RateMenu>();
  ASSERT_NE(success, nullptr);
  ASSERT_NE(fail, nullptr);
  ASSERT_NE(prompt, nullptr);
  EXPECT_EQ(success->gameObject().name(), "MissionSuccess");
  EXPECT_EQ(fail->gameObject().name(), "MissionFail");
  EXPECT_EQ(success->gameUI.get(), scene().FindComponent<GameUI>());
  // The labels are held by pointer, so the loop reads the menu's own references.
  for (const Ref<Text>* label : {&success->killed, &success->headshots, &success->time})
    EXPECT_EQ((*label)->text, "0/0");
  EXPECT_EQ(success->goldReward->text, "0") << "the count-up starts from a whole number";
  EXPECT_EQ(success->cashReward->text, "0");
  for (const Ref<Image>* mark :
       {&success->killedStatus, &success->headshotsStatus, &success->timeStatus}) {
    ASSERT_TRUE(*mark);
    EXPECT_NE((*mark)->spriteName(), SuccessMenu::kTickName);
  }
  ASSERT_EQ(success->stars.size(), 3u);
  // The stars are grey before any result is shown, just as the marks above must not yet be ticks.
  for (const auto& star : success->stars)
    EXPECT_EQ(star->spriteName(), "GreyStar");
  EXPECT_EQ(success->beep->name, "Beep");
  EXPECT_EQ(success->gameObject().GetComponent<AudioSource>()->clip->name, "MissionComplete");
  EXPECT_EQ(fail->gameObject().GetComponent<AudioSource>()->clip->name, "MissionFailed");

  for (const char* name : {"Next", "Replay", "Menu"}) {
    const GameObject* button = success->gameObject().FindChild(name);
    ASSERT_NE(button, nullptr) << name;
    EXPECT_EQ(button->parent(), &success->gameObject()) << name << " is the panel's own child";
    EXPECT_TRUE(Targets(*button, success)) << name;
    // These three stay disabled while the result is counted up; the last test of this fixture
    // finds "Next" enabled afterwards. The fail screen has nothing to count, and its buttons work
    // at once.
    EXPECT_FALSE(button->GetComponent<Button>()->interactable) << name << " opens disabled";
  }
  for (const char* name : {"Replay", "Menu"}) {
    const GameObject* button = fail->gameObject().FindChild(name);
    ASSERT_NE(button, nullptr) << name;
    EXPECT_TRUE(Targets(*button, fail)) << name;
    EXPECT_TRUE(button->GetComponent<Button>()->interactable) << name;
  }
  // Both result screens share one prompt, and the prompt refers back to both, so the links have to
  // be right in each direction.
  EXPECT_EQ(success->rateUs.get(), &prompt->gameObject());
  EXPECT_EQ(fail->rateUs.get(), &prompt->gameObject());
  EXPECT_EQ(prompt->successMenu.get(), &success->gameObject());
  EXPECT_EQ(prompt->failMenu.get(), &fail->gameObject());
  EXPECT_FALSE(prompt->gameObject().activeSelf());
  for (const char* name : {"Rate", "Later"})
    EXPECT_TRUE(Targets(*prompt->gameObject().FindChild(name), prompt)) << name;
}

TEST_F(MissionPanels, ThePausePanelHoldsTheSettingsAndTheWaysOut) {
  Start();
  const auto* pause = scene().FindComponent<PauseMenu>();
  ASSERT_NE(pause, nullptr);
  EXPECT_EQ(&pause->gameObject(), scene().FindComponent<GameUI>()->pause.get());
  EXPECT_EQ(pause->mainPanel.get(), scene().Find("MainPanel"));
  EXPECT_EQ(pause->miniMap.get(), scene().Find("MiniMapCircle"));
  const Slider& slider = *pause->controls.sliderImage;
  EXPECT_EQ(slider.gameObject().name(), "Sensitivity");
  EXPECT_EQ(slider.target.get(), pause);
  // The slider's ends matter to the look code: a value of 1 is 100 per cent, and 100 less 100
  // would leave a division by zero.
  EXPECT_GT(slider.minValue, 0.0f);
  EXPECT_LT(slider.maxValue, 1.0f) << "the touch look divides by 100 less the percentage";
  EXPECT_EQ(pause->controls.musicOn->gameObject().name(), "MusicOn");
  EXPECT_EQ(pause->controls.musicOff->gameObject().name(), "MusicOff");
  EXPECT_EQ(pause->controls.soundOn->gameObject().name(), "SoundOn");
  EXPECT_EQ(pause->controls.soundOff->gameObject().name(), "SoundOff");
  for (const char* name :
       {"MusicOn", "MusicOff", "SoundOn", "SoundOff", "Resume", "Restart", "Menu"}) {
    const GameObject* button = pause->gameObject().FindChild(name);
    ASSERT_NE(button, nullptr) << name;
    EXPECT_TRUE(Targets(*button, pause)) << name;
  }
}

TEST_F(MissionPanels, TheSixFirearmsAreTheShopsAndTheOwnedOnesAreCarried) {
  // Set before Start, so the scene is built with weapons 1 and 3 owned and 3 in hand.
  progress.SetWeapon(1, Progress::kUnlocked);
  progress.SetWeapon(3, Progress::kUnlocked);
  progress.SetWeaponId(3);
  Start();
  const auto* arsenal = scene().FindComponent<PlayerArsenal>();
  const auto* loadout = scene().FindComponent<WeaponManager>();
  ASSERT_NE(loadout, nullptr);
  EXPECT_EQ(&loadout->gameObject(), &arsenal->gameObject());
  // Both lists must match the shop's length before the loop indexes all three together.
  ASSERT_EQ(arsenal->weapons.size(), kShopWeapons.size());
  ASSERT_EQ(loadout->weapons.size(), kShopWeapons.size());
  for (std::size_t i = 0; i < kShopWeapons.size(); ++i) {
    const WeaponHandler& weapon = *arsenal->weapons[i];
    EXPECT_EQ(weapon.weaponNumber, kShopWeapons[i].number);
    EXPECT_EQ(weapon.gameObject().name(), kShopWeapons[i].name);
    EXPECT_EQ(loadout->weapons[i].get(), &weapon.gameObject());
    // Weapons 1 and 3, unlocked above, sit at indexes 0 and 2. The unowned ones exist in the scene
    // too and are merely not carried.
    EXPECT_EQ(weapon.carried, i == 0 || i == 2) << kShopWeapons[i].name;
    EXPECT_GT(weapon.damage, 0.0f);
    EXPECT_GT(weapon.roundsPerMinute, 0.0f);
  }
  EXPECT_EQ(arsenal->currentWeapon, 3);
  EXPECT_EQ(scene().FindComponent<GameUI>()->bullets->text, "30/120");
}

TEST_F(MissionPanels, MusicOffOnThePausePanelSilencesTheMusicWithinAFrameWhileFrozen) {
  Start();
  Frames(1);
  AudioSource& music = *scene().FindComponent<SoundManager>()->musicAudioSource;
  ASSERT_TRUE(music.isPlaying());
  // Pausing sets the time scale to 0. Frames still run, and the switch has to take effect in one
  // of them although no game time passes.
  ASSERT_TRUE(scene().Find("Pause")->GetComponent<Button>()->Click());
  ASSERT_EQ(runtime.engine().timeScale(), 0.0f);
  ASSERT_TRUE(ButtonUnder("PausePanel", "MusicOff").Click());
  Frames(1);
  EXPECT_FALSE(music.isPlaying());
  ASSERT_TRUE(ButtonUnder("PausePanel", "MusicOn").Click());
  Frames(1);
  EXPECT_TRUE(music.isPlaying());
  // The count of starts stays at 1 through off and on, so the track went on from where it stopped.
  EXPECT_EQ(runtime.audio().playCount("MissionMusic"), 1u) << "resumed, not started again";
}

TEST_F(MissionPanels, FramesAllocateNothingWhilePausedOrAfterAResult) {
  progress.SetRateUs(1);
  Start();
  // Two seconds or so of play, then a few paused frames below, let buffers grow to their lasting
  // size before anything is counted.
  Frames(120);
  ASSERT_TRUE(scene().Find("Pause")->GetComponent<Button>()->Click());
  Frames(10);
  {
    // Counts from here to the end of this block, so the clicks and the kills that follow are left
    // out.
    testing::AllocationScope scope;
    Frames(300);
    EXPECT_EQ(scope.count(), 0u) << "paused";
  }
  ASSERT_TRUE(ButtonUnder("PausePanel", "Resume").Click());
  MissionLookup lookup;
  // No number is given, so all the enemies fall and the mission succeeds; an empty string means
  // that the command worked.
  ASSERT_EQ(KillEnemies(lookup.Of(scene()), std::nullopt), "");
  // These 253 frames have to outlast the wait for the result screen and its count-up. The two
  // checks below prove that they did: "Next" is enabled and time stands still.
  Frames(73 + 120 + 60);
  ASSERT_TRUE(ButtonUnder("MissionSuccess", "Next").interactable);
  ASSERT_EQ(runtime.engine().timeScale(), 0.0f);
  testing::AllocationScope scope;
  Frames(300);
  EXPECT_EQ(scope.count(), 0u) << "a counted result, frozen";
}

}  // namespace
}  // namespace fo
