// The OpenAL Soft device, on OpenAL Soft's own wave-file output so that it runs on machines
// without sound (CI): voices start, pause, stop and end as the audio model expects, clips upload
// once, and what finds no source or has no samples plays by the clock.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/OpenAlAudioDevice.h"

namespace fo {
namespace {

class OpenAlAudioDeviceTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Read by OpenAL Soft when it first starts, so before any device is opened in this process.
    const std::filesystem::path folder = std::filesystem::temp_directory_path();
    // One pair of files per process: CTest runs the cases side by side.
    const std::string name = "fo_openal_test_" + std::to_string(getpid());
    const std::filesystem::path config = folder / (name + ".conf");
    std::ofstream(config) << "[general]\ndrivers = wave\n[wave]\nfile = "
                          << (folder / (name + ".wav")).string() << "\n";
    setenv("ALSOFT_CONF", config.c_str(), 1);
    files_ = {config, folder / (name + ".wav")};
  }
  static void TearDownTestSuite() {
    std::error_code ignored;
    for (const auto& file : files_)
      std::filesystem::remove(file, ignored);
  }
  static inline std::vector<std::filesystem::path> files_;

  void SetUp() override {
    std::string reason;
    device_ = OpenAlAudioDevice::Open(reason);
    ASSERT_NE(device_, nullptr) << "OpenAL Soft's wave output did not open: " << reason;
  }

  std::unique_ptr<OpenAlAudioDevice> device_;
  // Long enough never to end while a test runs.
  std::shared_ptr<const AudioClip> tone_ = MakeToneClip("Tone", 5.0f, 440.0f);
};

TEST_F(OpenAlAudioDeviceTest, AVoicePlaysPausesAndStops) {
  const VoiceId voice = device_->Play(tone_, VoiceSettings{});
  EXPECT_TRUE(device_->IsActive(voice));
  EXPECT_FALSE(device_->IsPaused(voice));
  EXPECT_EQ(device_->playCount("Tone"), 1u);
  device_->SetPaused(voice, true);
  EXPECT_TRUE(device_->IsPaused(voice));
  EXPECT_TRUE(device_->IsActive(voice)) << "a paused voice is still there";
  device_->SetPaused(voice, false);
  EXPECT_FALSE(device_->IsPaused(voice));
  device_->Stop(voice);
  EXPECT_FALSE(device_->IsActive(voice));
  EXPECT_EQ(device_->TimeOf(voice), 0.0f);
  EXPECT_EQ(device_->activeVoiceCount(), 0u);
  device_->Stop(voice);  // again, and on a voice that never was: nothing happens
  device_->SetPaused(12345, true);
  EXPECT_FALSE(device_->IsActive(kNoVoice));
}

TEST_F(OpenAlAudioDeviceTest, AClipIsUploadedOnceHoweverOftenItPlays) {
  device_->Play(tone_, VoiceSettings{});
  device_->Play(tone_, VoiceSettings{});
  EXPECT_EQ(device_->bufferCount(), 1u);
  EXPECT_EQ(device_->activeVoiceCount(), 2u);
  {
    auto brief = MakeToneClip("Brief", 5.0f, 880.0f);
    const VoiceId voice = device_->Play(brief, VoiceSettings{});
    device_->Stop(voice);
  }
  device_->Play(MakeToneClip("Other", 5.0f, 220.0f), VoiceSettings{});
  EXPECT_EQ(device_->bufferCount(), 2u) << "the buffer of a clip that is gone is dropped";
}

TEST_F(OpenAlAudioDeviceTest, AClipWithoutSamplesPlaysByTheClock) {
  const VoiceId voice = device_->Play(MakeClip("Silent", 1.0f), VoiceSettings{});
  EXPECT_TRUE(device_->IsActive(voice));
  device_->Advance(0.5f);
  EXPECT_FLOAT_EQ(device_->TimeOf(voice), 0.5f);
  device_->Suspend(true);
  device_->Advance(5.0f);
  EXPECT_FLOAT_EQ(device_->TimeOf(voice), 0.5f) << "held while the application is away";
  device_->Suspend(false);
  device_->Advance(0.6f);
  EXPECT_FALSE(device_->IsActive(voice));
}

TEST_F(OpenAlAudioDeviceTest, AVoiceThatPlayedToItsEndStaysEnded) {
  const VoiceId voice = device_->Play(MakeToneClip("Blip", 0.05f, 440.0f), VoiceSettings{});
  // The wave output mixes in real time; bounded, since the clip lasts a twentieth of a second.
  for (int i = 0; i < 200 && device_->IsActive(voice); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_FALSE(device_->IsActive(voice)) << "the source never finished the clip";
  device_->Advance(1.0f / 60.0f);
  EXPECT_FALSE(device_->IsActive(voice)) << "freeing its source does not start it again";
  EXPECT_EQ(device_->activeVoiceCount(), 0u);
}

TEST_F(OpenAlAudioDeviceTest, VoicesBeyondTheSourcePoolStillPlay) {
  std::vector<VoiceId> voices;
  for (int i = 0; i < OpenAlAudioDevice::kSourceCount + 10; ++i)
    voices.push_back(device_->Play(tone_, VoiceSettings{}));
  EXPECT_EQ(device_->activeVoiceCount(), voices.size());
  for (VoiceId voice : voices)
    EXPECT_TRUE(device_->IsActive(voice));
  device_->StopAll();
  EXPECT_EQ(device_->activeVoiceCount(), 0u);
  // Sources came back to the pool: a new voice gets one again.
  VoiceSettings looping;
  looping.loop = true;
  const VoiceId voice = device_->Play(tone_, looping);
  device_->Advance(1.0f / 60.0f);
  EXPECT_TRUE(device_->IsActive(voice));
}

}  // namespace
}  // namespace fo
