// Sources, the silent device and the audio system, driven through real frames at 60 per second.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/audio/Audio.h"
#include "platform/core/Core.h"
#include "platform/ui/AllocationCounter.h"

namespace fo {
namespace {

using ::testing::ElementsAre;

// An engine with the silent device and the audio system, and one scene: a sound source "Radio"
// under a parent "Camp", and a listener on "Camera".
class AudioTest : public ::testing::Test {
 protected:
  // The scene is only registered here, so the object pointers stay null until a test calls Load(),
  // which makes the engine run Build().
  AudioTest() : system_(device_) {
    engine_.services().audio = &device_;
    engine_.AddSystem(system_);
    engine_.AddScene("camp", [this](Scene& scene) { Build(scene); });
  }
  // Shutting down first ends the scene while the device, the audio system and the fixture's fields
  // are still alive; the engine then lets go of the system before either is destroyed.
  ~AudioTest() override {
    engine_.Shutdown();
    engine_.RemoveSystem(system_);
  }

  // (Re)loads the scene at once; `configure` sets the source up before the scene is shown.
  void Load(std::function<void(AudioSource&)> configure = {}) {
    // Stored before the load because Build() reads it while the scene is being made. Calling
    // Load() without an argument clears the function left by an earlier call.
    configure_ = std::move(configure);
    engine_.Shutdown();
    engine_.LoadScene(engine_.FindScene("camp"));
  }

  // Runs again on each load and points the raw pointers at the new scene's objects. The scene owns
  // those objects, so a pointer kept from before a reload must not be used.
  void Build(Scene& scene) {
    camp_ = &scene.CreateObject("Camp");
    GameObject& radio = camp_->AddChild("Radio");
    radio.transform().setLocalPosition(Vec3(1.0f, 2.0f, 3.0f));
    source_ = &radio.AddComponent<AudioSource>();
    source_->clip = song_;
    // Calling an empty std::function throws, hence the test. The clip is already set at this
    // point, so a configure function may change any field, or hide the object before the scene is
    // shown.
    if (configure_) configure_(*source_);
    camera_ = &scene.CreateObject("Camera");
    camera_->AddComponent<AudioListener>();
  }

  void Frames(int count) {
    for (int i = 0; i < count; ++i)
      engine_.RunFrame();
  }

  // The order of these three matters: system_ is constructed from device_, and members are
  // destroyed in reverse, so engine_ goes before the system and device it points to.
  SilentAudioDevice device_;
  AudioSystem system_;
  Engine engine_;
  std::shared_ptr<const AudioClip> song_ = MakeClip("Song", 0.5f);  // 30 frames
  std::shared_ptr<const AudioClip> beep_ = MakeClip("Beep", 0.1f);  // 6 frames
  // Kept as a member because the scene's builder is registered once, in the constructor, yet has
  // to apply a different setup on each load.
  std::function<void(AudioSource&)> configure_;
  GameObject* camp_ = nullptr;
  GameObject* camera_ = nullptr;
  AudioSource* source_ = nullptr;
};

// The expected count is length / pitch × 60: 0.5 s at pitch 1 gives 30 frames, at pitch 2 gives
// 15. The time scale has no part in it, so even a scale of 0 leaves 30.
TEST_F(AudioTest, AClipPlaysForItsLengthInFramesWhateverTheTimeScale) {
  struct Case {
    float timeScale;
    float pitch;
    int frames;  // frames until the clip has ended
  };
  const Case cases[] = {{1.0f, 1.0f, 30}, {0.0f, 1.0f, 30}, {0.5f, 1.0f, 30}, {1.0f, 2.0f, 15}};
  for (const Case& c : cases) {
    Load([&](AudioSource& source) { source.pitch = c.pitch; });
    engine_.setTimeScale(c.timeScale);
    source_->Play();
    // Stopping one frame short pins the end to an exact frame. At pitch 2, 14 frames have covered
    // 28/60 s of the clip and the fifteenth reaches 0.5 s.
    Frames(c.frames - 1);
    EXPECT_TRUE(source_->isPlaying()) << "scale " << c.timeScale << " pitch " << c.pitch;
    EXPECT_NEAR(source_->time(), (c.frames - 1) * c.pitch / 60.0f, 1e-4f);
    Frames(1);
    EXPECT_FALSE(source_->isPlaying()) << "scale " << c.timeScale << " pitch " << c.pitch;
    EXPECT_EQ(source_->time(), 0.0f);
    EXPECT_EQ(device_.activeVoiceCount(), 0u);
  }
  // The device belongs to the fixture, not the scene, so its play counts add up over the four
  // loads, one play in each.
  EXPECT_EQ(device_.playCount("Song"), 4u);
}

TEST_F(AudioTest, ALoopingClipGoesOnAndWrapsAround) {
  Load([](AudioSource& source) { source.loop = true; });
  source_->Play();
  Frames(75);  // one and a half times round
  EXPECT_TRUE(source_->isPlaying());
  // 75 frames are 1.25 s; taking away two whole lengths of 0.5 s leaves 0.25 s.
  EXPECT_NEAR(source_->time(), 0.25f, 1e-4f);
  EXPECT_EQ(device_.playCount("Song"), 1u) << "a loop is one play";
}

TEST_F(AudioTest, PlayRestartsTheClipAndCountsEachPlay) {
  Load();
  source_->Play();
  Frames(10);
  source_->Play();
  EXPECT_EQ(source_->time(), 0.0f);
  EXPECT_EQ(device_.activeCount("Song"), 1u) << "the earlier play is replaced";
  // 39 frames have now passed since the first Play() but 29 since the second, so the clip is still
  // sounding only if the restart really began at 0.
  Frames(29);
  EXPECT_TRUE(source_->isPlaying());
  EXPECT_EQ(device_.playCount("Song"), 2u);
  EXPECT_EQ(device_.totalPlays(), 2u);
  EXPECT_EQ(device_.playCount("Beep"), 0u);
}

TEST_F(AudioTest, OneShotsOverlapAndLeaveTheClipAlone) {
  Load();
  // Started before the clip on purpose: the check of voices()[0] further down relies on this
  // one-shot being the first voice.
  source_->PlayOneShot(beep_, 0.5f);
  EXPECT_FALSE(source_->isPlaying()) << "a one-shot is not the source's clip";
  EXPECT_EQ(source_->clip, song_);
  source_->Play();
  source_->PlayOneShot(beep_);
  source_->PlayOneShot(beep_);
  EXPECT_EQ(device_.activeCount("Beep"), 3u);
  EXPECT_EQ(device_.activeCount("Song"), 1u);
  EXPECT_EQ(device_.playCount("Beep"), 3u);
  // Three beeps and the song. An ASSERT, since the next line indexes the list and must not run on
  // an empty one.
  ASSERT_EQ(device_.voices().size(), 4u);
  EXPECT_EQ(device_.voices()[0].settings.volume, 0.5f) << "volume × volumeScale";

  Frames(6);
  EXPECT_EQ(device_.activeCount("Beep"), 0u) << "a 0.1 s one-shot is over after 6 frames";
  EXPECT_TRUE(source_->isPlaying());
  EXPECT_EQ(device_.playCount("Beep"), 3u);
}

TEST_F(AudioTest, StopEndsTheClipAndEveryOneShot) {
  Load();
  source_->Play();
  source_->PlayOneShot(beep_);
  source_->Stop();
  EXPECT_FALSE(source_->isPlaying());
  EXPECT_EQ(device_.activeVoiceCount(), 0u);
  // A further frame shows that the system's update does not bring a stopped voice back.
  Frames(1);
  EXPECT_EQ(device_.activeVoiceCount(), 0u);
}

TEST_F(AudioTest, APausedSourceHoldsItsPlace) {
  Load();
  source_->Play();
  source_->PlayOneShot(beep_);
  Frames(3);
  source_->Pause();
  EXPECT_FALSE(source_->isPlaying());
  // Longer than both the 30-frame song and the 6-frame beep, so a voice whose clock ran on during
  // the pause would have ended and been missed by the count below.
  Frames(40);
  EXPECT_NEAR(source_->time(), 3.0f / 60.0f, 1e-5f);
  EXPECT_EQ(device_.activeVoiceCount(), 2u) << "paused voices are kept, one-shots too";
  source_->UnPause();
  EXPECT_TRUE(source_->isPlaying());
  // 3 frames before the pause and 27 after it make the song's 30; the beep needed just 3 more.
  Frames(27);
  EXPECT_FALSE(source_->isPlaying()) << "30 playing frames in all";
  EXPECT_EQ(device_.activeVoiceCount(), 0u);
}

TEST_F(AudioTest, HidingRemovingOrDisablingStopsTheSound) {
  struct Case {
    const char* what;
    std::function<void()> silence;
  };
  // The lambdas capture `this` and read source_ and camp_ when called, because each Load()
  // replaces those pointers after this table is built.
  const Case cases[] = {
      {"the object hidden", [this] { source_->gameObject().SetActive(false); }},
      {"a parent hidden", [this] { camp_->SetActive(false); }},
      {"the component disabled", [this] { source_->setEnabled(false); }},
      {"the object removed", [this] { engine_.scene()->Remove(*camp_); }},
  };
  for (const Case& c : cases) {
    // Looping, and checked after two frames, so neither the song nor the 6-frame beep could have
    // ended by itself.
    Load([](AudioSource& source) { source.loop = true; });
    source_->Play();
    source_->PlayOneShot(beep_);
    Frames(1);
    c.silence();
    Frames(1);
    EXPECT_EQ(device_.activeVoiceCount(), 0u) << c.what;
  }
  Load();
  source_->gameObject().SetActive(false);
  source_->Play();
  source_->PlayOneShot(beep_);
  // The four cases made two plays each, which is 8; the two calls on the hidden source add none.
  EXPECT_EQ(device_.totalPlays(), 8u) << "a hidden source plays nothing";
}

TEST_F(AudioTest, PlayOnCreatePlaysOnceWhenFirstShown) {
  Load([](AudioSource& source) { source.playOnCreate = true; });
  EXPECT_TRUE(source_->isPlaying()) << "played as the scene was shown";
  source_->gameObject().SetActive(false);
  source_->gameObject().SetActive(true);
  EXPECT_FALSE(source_->isPlaying()) << "showing it again does not replay";
  EXPECT_EQ(device_.playCount("Song"), 1u);

  Load([](AudioSource& source) {
    source.playOnCreate = true;
    // Hidden inside the configure function, that is before the scene is shown, so the first
    // showing comes later, with SetActive(true).
    source.gameObject().SetActive(false);
  });
  EXPECT_EQ(device_.playCount("Song"), 1u) << "a source built hidden waits";
  Frames(5);
  source_->gameObject().SetActive(true);
  EXPECT_TRUE(source_->isPlaying());
  EXPECT_EQ(device_.playCount("Song"), 2u);

  Load();
  EXPECT_EQ(device_.playCount("Song"), 2u) << "playOnCreate is off unless asked for";
}

TEST_F(AudioTest, VoicesCarryTheSourcesSettingsAndFollowItsObject) {
  Load([](AudioSource& source) {
    source.spatialBlend = 1.0f;
    source.volume = 0.8f;
    source.dopplerLevel = 0.0f;
    source.bypassEffects = true;
    source.bypassListenerEffects = true;
    source.bypassReverbZones = true;
    source.maxDistance = 10.0f;
    source.rolloffMode = RolloffMode::kLinear;
  });
  // Moved after the load but before Play(), so the new voice must take the world position at that
  // moment: parent 10 + local 1 = 11 on x.
  camp_->transform().setLocalPosition(Vec3(10.0f, 0.0f, 0.0f));
  source_->Play();
  ASSERT_EQ(device_.voices().size(), 1u);
  const VoiceSettings& settings = device_.voices()[0].settings;
  EXPECT_EQ(settings.position, Vec3(11.0f, 2.0f, 3.0f)) << "the world position";
  EXPECT_EQ(settings.spatialBlend, 1.0f);
  EXPECT_EQ(settings.volume, 0.8f);
  EXPECT_EQ(settings.dopplerLevel, 0.0f);
  EXPECT_TRUE(settings.bypassEffects && settings.bypassListenerEffects &&
              settings.bypassReverbZones);
  EXPECT_EQ(settings.maxDistance, 10.0f);
  EXPECT_EQ(settings.rolloffMode, RolloffMode::kLinear);

  camp_->transform().setLocalPosition(Vec3(-5.0f, 0.0f, 0.0f));
  source_->mute = true;
  source_->pitch = 0.94f;
  // Changes to the fields and the transform are checked after a frame has carried them to the
  // running voice. On x the parent's -5 plus the local 1 gives -4.
  Frames(1);
  EXPECT_EQ(device_.voices()[0].settings.position, Vec3(-4.0f, 2.0f, 3.0f));
  EXPECT_EQ(device_.voices()[0].settings.volume, 0.0f) << "muted, still playing";
  EXPECT_EQ(device_.voices()[0].settings.pitch, 0.94f);
  EXPECT_TRUE(source_->isPlaying());
}

TEST_F(AudioTest, TheListenerFollowsItsObjectUntilHidden) {
  Load();
  camera_->transform().setLocalPosition(Vec3(0.0f, 1.7f, -4.0f));
  Frames(1);
  ASSERT_TRUE(device_.listener().has_value());
  EXPECT_EQ(device_.listener()->position, Vec3(0.0f, 1.7f, -4.0f));
  camera_->SetActive(false);
  // Hiding and showing are checked with no frame in between, unlike the position above, which is
  // checked after one.
  EXPECT_FALSE(device_.listener().has_value());
  camera_->SetActive(true);
  EXPECT_TRUE(device_.listener().has_value());
}

TEST_F(AudioTest, ASceneLoadEndsEverythingTheSceneWasPlaying) {
  Load([](AudioSource& source) { source.loop = true; });
  source_->Play();
  engine_.AddScene("next", [](Scene&) {});
  engine_.LoadScene(engine_.FindScene("next"));
  // The switch is given a frame to happen. From here source_ belongs to a scene that is gone, so
  // the checks ask only the engine and the device.
  Frames(1);
  EXPECT_EQ(engine_.scene()->name(), "next");
  EXPECT_EQ(device_.activeVoiceCount(), 0u);
  EXPECT_FALSE(device_.listener().has_value());
}

TEST_F(AudioTest, AWindowInTheBackgroundHoldsEveryVoice) {
  Load();
  source_->Play();
  Frames(2);
  engine_.SetApplicationPaused(true);
  // More than three times the song's length, so a clock that was not held would have run past the
  // end.
  Frames(100);
  EXPECT_NEAR(source_->time(), 2.0f / 60.0f, 1e-5f);
  engine_.SetApplicationPaused(false);
  Frames(1);
  EXPECT_NEAR(source_->time(), 3.0f / 60.0f, 1e-5f);
}

TEST_F(AudioTest, WithoutADeviceSourcesAreSilentAndSafe) {
  // Cleared before the load so that playOnCreate meets the missing device too. The system still
  // refers to device_, which makes the play count at the end a real check.
  engine_.services().audio = nullptr;
  Load([](AudioSource& source) { source.playOnCreate = true; });
  source_->Play();
  source_->PlayOneShot(beep_);
  source_->Pause();
  source_->Stop();
  Frames(2);
  EXPECT_FALSE(source_->isPlaying());
  EXPECT_EQ(device_.totalPlays(), 0u);
}

TEST_F(AudioTest, SteadyFramesOfOneShotsAllocateNothing) {
  Load();
  source_->Play();
  // A beep lasts 6 frames and one starts per frame, so the number of overlapping voices levels off
  // well within these 20 frames.
  for (int i = 0; i < 20; ++i) {  // warm up: every store reaches the size it keeps
    source_->PlayOneShot(beep_);
    Frames(1);
  }
  testing::AllocationScope allocations;
  for (int i = 0; i < 200; ++i) {
    // 30 frames is the song's length, so the measured stretch also covers starting the clip again
    // and again.
    if (i % 30 == 0) source_->Play();
    source_->PlayOneShot(beep_);
    Frames(1);
  }
  EXPECT_EQ(allocations.count(), 0u);
}

TEST_F(AudioTest, FieldsAreDescribedByTheirNames) {
  Load();
  // ElementsAre compares order as well as names, so adding, renaming or moving a described field
  // means changing this list.
  EXPECT_THAT(FieldNames(*source_),
              ElementsAre("clip", "volume", "pitch", "spatialBlend", "dopplerLevel",
                          "bypassEffects", "bypassListenerEffects", "bypassReverbZones",
                          "maxDistance", "rolloffMode", "playOnCreate", "loop", "mute"));
  EXPECT_EQ(FieldValueText(*FindField(*source_, "clip")), "Song");
  auto rolloff = FindField(*source_, "rolloffMode");
  EXPECT_EQ(FieldValueText(*rolloff), "Logarithmic");
  // The field found refers to the live component: text written through it shows up in
  // source_->rolloffMode. A name outside the enum is refused.
  EXPECT_TRUE(SetFieldFromText(*rolloff, "Linear"));
  EXPECT_EQ(source_->rolloffMode, RolloffMode::kLinear);
  EXPECT_FALSE(SetFieldFromText(*rolloff, "Cubic"));
}

TEST(AudioClip, ToneClipsHoldAShortSoundThatStartsAndEndsQuietly) {
  auto tone = MakeToneClip("Beep", 0.1f, 880.0f);
  EXPECT_EQ(tone->name, "Beep");
  EXPECT_EQ(tone->length, 0.1f);
  // A tenth of a second holds a tenth of the sample rate. This must pass before front() and back()
  // are called, as they are undefined on an empty vector.
  ASSERT_EQ(tone->samples.size(), static_cast<std::size_t>(tone->sampleRate / 10));
  EXPECT_EQ(tone->samples.front(), 0.0f);
  EXPECT_NEAR(tone->samples.back(), 0.0f, 1e-6f);
  float loudest = 0.0f;
  for (float sample : tone->samples)
    loudest = std::max(loudest, std::abs(sample));
  EXPECT_NEAR(loudest, 0.5f, 0.01f);
  EXPECT_TRUE(MakeClip("Silence", 2.0f)->samples.empty());
  // A negative length becomes 0 rather than being kept.
  EXPECT_EQ(MakeClip("Broken", -1.0f)->length, 0.0f);
}

}  // namespace
}  // namespace fo
