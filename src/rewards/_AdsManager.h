// The bridge to the rewarded-video advertising service: it initialises the service, passes the
// application's pause state on, asks for a video, and turns each reward the service reports into
// one raising of the static event RewardedVideoReward.
//
// One bridge per run is enough and only one subscribes: the service keeps the subscription after
// the bridge's scene is gone, so the bridge subscribes under its class name, not as an instance,
// and its report handlers are static. A second bridge (a scene holding one loaded again)
// initialises the service again harmlessly and adds no second subscription, so every earned
// reward raises the event exactly once.
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "rewards/AdReward.h"

namespace fo {

class Fields;
struct AdPlacement;

class _AdsManager : public Component {
 public:
  FO_COMPONENT(_AdsManager)
  using AdReward = fo::AdReward;

  // The application key of this game at the advertising service: 8 hexadecimal characters,
  // set from the game's configuration when the scene is built.
  std::string appKey;
  static inline AdRewardEvent RewardedVideoReward;

  void Describe(Fields& fields) override;
  static void DescribeStatics(Fields& fields);

  // Asks the service for a video when one is ready; the outcome reaches the game only through
  // RewardedVideoReward.
  static void ShowRewardedVideo();

  void OnCreate() override { InitSDK(); }
  void OnEnable() override;
  void OnApplicationPause(bool paused) override;

  // The service's reports.
  static void RewardedVideoAvailabilityChangedEvent(bool available);
  static void RewardedVideoAdRewardedEvent(const AdPlacement& placement);

 private:
  void InitSDK();
};

// Makes the bridge known by name to scene data and automation scripts.
void RegisterRewardClasses();

}  // namespace fo
