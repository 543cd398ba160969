// The rewarded-video advertising service: a local stand-in for an ads library, with the
// operations and reports such a library offers (initialise, availability, show, earned reward).
// A shown video covers the game for a few seconds of unscaled time and then reports the reward;
// closed early it reports nothing. Reports are delivered on the main thread, from the frame or
// from the driving calls (scripts), never from another thread.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Engine.h"

namespace fo {

class Log;

enum class AdUnit : std::uint8_t { kRewardedVideo, kInterstitial, kBanner };

// What an earned reward carries; the game decides what a reward is worth, so it may ignore it.
struct AdPlacement {
  std::string placementName;
  std::string rewardName;
  int rewardAmount = 0;
};

struct AdsServiceSettings {
  bool rewardedVideoReady = true;  // a video is loaded and can be shown once initialised
  float videoSeconds = 5.0f;       // how long a video covers the game, unscaled
  AdPlacement placement{"DefaultRewardedVideo", "Reward", 1};
};

// The reports a subscriber receives. Either may be empty.
struct AdsReports {
  std::function<void(bool available)> rewardedVideoAvailabilityChanged;
  std::function<void(const AdPlacement& placement)> rewardedVideoRewarded;
};

class AdsService final : public EngineSystem {
 public:
  explicit AdsService(Log& log, AdsServiceSettings settings = {});
  AdsService(const AdsService&) = delete;
  AdsService& operator=(const AdsService&) = delete;
  ~AdsService() override;

  // The process's one agent: the most recently created service still alive, or null. Callers
  // that have no engine at hand (static game operations) reach the service through this.
  static AdsService* Agent();

  // Takes an application key of 8 hexadecimal characters and the units to serve. A malformed
  // key fails (one log line, the key itself is not logged) and the service stays without videos;
  // initialising again with a good key succeeds. The key is kept only for the run.
  bool Init(std::string_view appKey, std::span<const AdUnit> units);
  bool initialised() const { return initialised_; }
  // While the application is paused, a video being shown holds where it is.
  void OnApplicationPause(bool paused);

  // True only when a video can be shown at once: initialised for rewarded videos, one loaded,
  // and none being shown.
  bool IsRewardedVideoAvailable() const;
  // Starts covering the game with a video when one is available; otherwise does nothing.
  void ShowRewardedVideo();

  // Registers a subscriber's reports. A second subscription under the same subscriber name is
  // refused (false), so one subscriber hears each report once however often it subscribes.
  // Subscriptions outlive whatever made them: the handlers must not depend on a scene.
  bool Subscribe(std::string_view subscriber, AdsReports reports);
  std::size_t subscriberCount() const { return subscribers_.size(); }

  // Driving the service (scripts, tests, the window's own controls).
  void SetRewardedVideoReady(bool ready);
  // The video being shown is watched to its end now: the reward is reported. False when none
  // is being shown.
  bool FinishVideo();
  // The video being shown is closed early: nothing is reported. False when none is shown.
  bool CloseVideo();

  bool showingVideo() const { return showing_; }
  // Seconds the video being shown still covers the game.
  float remainingSeconds() const { return showing_ ? remaining_ : 0.0f; }
  std::size_t videosShown() const { return videosShown_; }
  const AdsServiceSettings& settings() const { return settings_; }

  // The frame: a video being shown runs down by the frame's unscaled duration.
  void EndFrame(Engine& engine) override;
  // The application's own pause reaches the service too, not only through the bridge, which
  // lives in the boot scene and is gone once the menu loads.
  void ApplicationPaused(Engine&, bool paused) override { OnApplicationPause(paused); }

 private:
  struct Subscriber {
    std::string name;
    AdsReports reports;
  };

  void EndVideo(bool rewarded);
  void ReportAvailabilityIfChanged();

  Log& log_;
  AdsServiceSettings settings_;
  std::vector<Subscriber> subscribers_;
  bool initialised_ = false;
  bool servesRewardedVideos_ = false;
  bool paused_ = false;
  bool showing_ = false;
  float remaining_ = 0.0f;
  bool lastReportedAvailability_ = false;
  std::size_t videosShown_ = 0;
};

// An application key as the service accepts it: exactly 8 hexadecimal characters.
bool IsValidAppKey(std::string_view appKey);

}  // namespace fo
