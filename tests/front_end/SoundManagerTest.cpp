// Music and clicks follow the stored settings within a frame, also while the game is frozen.
#include <gtest/gtest.h>

#include "front_end/FrontEndTestSupport.h"
#include "front_end/SoundManager.h"
#include "platform/audio/Audio.h"

namespace fo {
namespace {

// Checks the sound component against the audio engine, with no mocks between them. The constructor
// registers a scene whose builder fills the pointers and wires two sources and a click clip, then
// loads it; the tests change the stored settings, run frames and read the sources' state and the
// play counts.
struct SoundManagerTest : testing::FrontEndFixture {
  SoundManager* sound = nullptr;
  AudioSource* music = nullptr;

  SoundManagerTest() {
    runtime.engine().AddScene("menu", [this](Scene& scene) {
      GameObject& object = scene.CreateObject("SoundManager");
      sound = &object.AddComponent<SoundManager>();
      music = &object.AddChild("Music").AddComponent<AudioSource>();
      music->clip = MakeClip("Music", 4.0f);
      music->loop = true;
      sound->musicAudioSource = music;
      sound->soundAudioSource = &object.AddChild("Sound").AddComponent<AudioSource>();
      sound->button = MakeClip("Click", 0.05f);
    });
    runtime.engine().LoadScene(0);
  }
};

TEST_F(SoundManagerTest, MusicStartsAtOnceAndPausesAndResumesWithTheSettingEvenWhileFrozen) {
  Frames(2);  // the first frame starts the component, its first update comes with it
  EXPECT_TRUE(music->isPlaying());
  // One second of playing gives the resume check its meaning: a restart would read far less than
  // the held time. It also stays inside the 4 s clip, so looping cannot wrap the time back.
  Frames(60);
  runtime.engine().setTimeScale(0.0f);
  progress.SetMusic(Progress::kOff);
  Frames(1);
  EXPECT_FALSE(music->isPlaying());
  const float held = music->time();
  Frames(30);
  EXPECT_EQ(music->time(), held);
  progress.SetMusic(Progress::kOn);
  Frames(1);
  EXPECT_TRUE(music->isPlaying());
  EXPECT_GE(music->time(), held) << "resumed where it stopped, not from the start";
  EXPECT_EQ(runtime.audio().playCount("Music"), 1u);
}

TEST_F(SoundManagerTest, ATextOtherThanOnOrOffLeavesTheMusicAsItIs) {
  Frames(2);
  progress.SetMusic("off");
  Frames(5);
  EXPECT_TRUE(music->isPlaying());
}

TEST_F(SoundManagerTest, AClickSoundsOnlyWhileSoundIsOnAndOverlapsTheOneBefore) {
  Frames(1);
  sound->ButtonClick();
  // No frame runs between the clicks, so the first is still sounding when the second starts.
  sound->ButtonClick();
  EXPECT_EQ(runtime.audio().playCount("Click"), 2u);
  EXPECT_EQ(runtime.audio().activeCount("Click"), 2u);
  progress.SetSound(Progress::kOff);
  // No frame follows the change either; the setting must hold for the very next click.
  sound->ButtonClick();
  EXPECT_EQ(runtime.audio().playCount("Click"), 2u);
}

}  // namespace
}  // namespace fo
