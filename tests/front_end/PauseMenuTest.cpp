// The pause panel on a small mission scene: what each showing reads, the shared settings rows,
// and the three ways out with what each does to time.
#include <gtest/gtest.h>

#include "front_end/FrontEndTestSupport.h"
#include "front_end/PauseMenu.h"
#include "platform/ui/Ui.h"

namespace fo {
namespace {

// Drives a real PauseMenu in a two-scene run, with the menu at index 0 and the mission at index 1,
// and checks time, visibility and stored settings after each click. Build() makes the mission's
// objects and points the fixture's members at them, and it runs again when the mission is
// reloaded, so pointers taken before a reload must not be used after it. Tests call Pause() first,
// then press buttons by name through Click().
struct PauseMenuTest : testing::FrontEndFixture {
  PauseMenu* pause = nullptr;
  GameObject* mainPanel = nullptr;
  GameObject* miniMap = nullptr;
  int builds = 0;

  PauseMenuTest() {
    runtime.engine().AddScene("menu", [](Scene& scene) { scene.CreateObject("MainMenu"); });
    runtime.engine().AddScene("mission", [this](Scene& scene) { Build(scene); });
    runtime.engine().LoadScene(1);
    Frames(1);
  }
  // What the display's "Pause" does.
  void Pause() {
    runtime.engine().setTimeScale(0.0f);
    pause->gameObject().SetActive(true);
  }
  bool Click(std::string_view name) {
    // The name must be that of a child of the panel holding a Button, as neither lookup is checked
    // for null.
    return pause->gameObject().FindChild(name)->GetComponent<Button>()->Click();
  }

 private:
  Button& AddButton(GameObject& panel, const char* name) {
    auto& button = panel.AddChild(name).AddComponent<Button>();
    // Sends the button's clicks to the menu under test.
    button.target = pause;
    return button;
  }
  void Build(Scene& scene) {
    ++builds;
    mainPanel = &scene.CreateObject("MainPanel");
    miniMap = &scene.CreateObject("MiniMapCircle");
    GameObject& panel = scene.CreateObject("PausePanel");
    pause = &panel.AddComponent<PauseMenu>();
    pause->mainPanel = mainPanel;
    pause->miniMap = miniMap;
    auto& slider = panel.AddChild("Sensitivity").AddComponent<Slider>();
    slider.minValue = 0.1f;
    slider.maxValue = 0.9f;
    slider.target = pause;
    pause->controls.sliderImage = &slider;
    pause->controls.sliderText = &panel.AddChild("SensitivityValue").AddComponent<Text>();
    pause->controls.musicOn = &AddButton(panel, "MusicOn");
    pause->controls.musicOff = &AddButton(panel, "MusicOff");
    pause->controls.soundOn = &AddButton(panel, "SoundOn");
    pause->controls.soundOff = &AddButton(panel, "SoundOff");
    for (const char* name : {"Resume", "Restart", "Menu", "Unlisted"})
      AddButton(panel, name);
    // Hidden last, once everything is wired, so that the first Pause() is a change from hidden to
    // shown.
    panel.SetActive(false);
  }
};

TEST_F(PauseMenuTest, EachShowingHidesTheDisplayAndReadsTheStoredSettings) {
  progress.SetSensitivity(0.125f);
  progress.SetMusic(Progress::kOff);
  Pause();
  EXPECT_FALSE(mainPanel->activeSelf());
  EXPECT_FALSE(miniMap->activeSelf());
  EXPECT_EQ(pause->controls.sliderImage->value, 0.125f);
  // 0.125 is 12.5 per cent, and the half is not rounded up.
  EXPECT_EQ(pause->controls.sliderText->text, "12%");
  // The button for the state already in force is the disabled one: music is off, so only "on" can
  // be pressed. Sound was never stored and counts as on.
  EXPECT_TRUE(pause->controls.musicOn->interactable);
  EXPECT_FALSE(pause->controls.musicOff->interactable);
  EXPECT_FALSE(pause->controls.soundOn->interactable);
  EXPECT_TRUE(pause->controls.soundOff->interactable);

  // The panel has to be hidden before it can be shown again; the setting changes in between, while
  // it is out of sight.
  ASSERT_TRUE(Click("Resume"));
  progress.SetMusic(Progress::kOn);
  Pause();
  EXPECT_FALSE(pause->controls.musicOn->interactable) << "read again, not remembered";
}

TEST_F(PauseMenuTest, TheSettingsRowsStoreAtOnce) {
  Pause();
  pause->controls.sliderImage->Slide(0.3f);
  EXPECT_EQ(progress.Sensitivity(), 0.3f);
  EXPECT_EQ(pause->controls.sliderText->text, "30%");
  ASSERT_TRUE(Click("SoundOff"));
  EXPECT_EQ(progress.Sound(), Progress::kOff);
  EXPECT_TRUE(pause->controls.soundOn->interactable);
  EXPECT_FALSE(pause->controls.soundOff->interactable);
  // The click is accepted, yet a name with no action of its own neither closes the panel nor
  // starts time.
  ASSERT_TRUE(Click("Unlisted"));
  EXPECT_TRUE(pause->gameObject().activeSelf());
  EXPECT_EQ(runtime.engine().timeScale(), 0.0f);
}

TEST_F(PauseMenuTest, ResumeRunsTimeAndBringsTheDisplayBackInOneStep) {
  Pause();
  Frames(30);
  ASSERT_TRUE(Click("Resume"));
  // No frame is run between the click and these checks, so the click itself must do all of it.
  EXPECT_EQ(runtime.engine().timeScale(), 1.0f);
  EXPECT_FALSE(pause->gameObject().activeSelf());
  EXPECT_TRUE(mainPanel->activeSelf());
  EXPECT_TRUE(miniMap->activeSelf());
}

TEST_F(PauseMenuTest, RestartRunsTimeAndReloadsTheMission) {
  Pause();
  ASSERT_TRUE(Click("Restart"));
  EXPECT_EQ(runtime.engine().timeScale(), 1.0f);
  Frames(1);
  EXPECT_EQ(runtime.engine().sceneIndex(), 1);
  // The constructor's load was the first build. The index alone would be the same had the mission
  // never been reloaded.
  EXPECT_EQ(builds, 2);
}

TEST_F(PauseMenuTest, MenuLeavesForTheSceneBeforeWithTimeStillFrozen) {
  Pause();
  ASSERT_TRUE(Click("Menu"));
  Frames(1);
  EXPECT_EQ(runtime.engine().sceneIndex(), 0);
  // This menu scene holds a bare object, so nothing in it sets time going; in the real one, the
  // menu's own start does that.
  EXPECT_EQ(runtime.engine().timeScale(), 0.0f);
}

}  // namespace
}  // namespace fo
