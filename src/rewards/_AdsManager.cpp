/*
 * Connects the advertising service to the game through static functions. Creation initialises the
 * service with the key, enabling subscribes the two report handlers, and a reported reward raises
 * the static event that the game's handlers listen to. The service is looked up anew for each
 * call, and without one these calls do nothing.
 */
#include "rewards/_AdsManager.h"

#include <array>

#include "platform/ads/AdsService.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Fields.h"

namespace fo {
namespace {
constexpr std::string_view kSubscriber = _AdsManager::kClassName;
constexpr std::array kAdUnits{AdUnit::kRewardedVideo};
}  // namespace

void _AdsManager::Describe(Fields& fields) {
  fields("appKey", appKey);
}

void _AdsManager::DescribeStatics(Fields& fields) {
  fields("RewardedVideoReward", RewardedVideoReward);
}

void _AdsManager::InitSDK() {
  if (AdsService* agent = AdsService::Agent()) agent->Init(appKey, kAdUnits);
}

void _AdsManager::OnEnable() {
  AdsService* agent = AdsService::Agent();
  if (agent == nullptr) return;
  agent->Subscribe(
      kSubscriber,
      AdsReports{
          .rewardedVideoAvailabilityChanged = &_AdsManager::RewardedVideoAvailabilityChangedEvent,
          .rewardedVideoRewarded = &_AdsManager::RewardedVideoAdRewardedEvent,
      });
}

void _AdsManager::OnApplicationPause(bool paused) {
  if (AdsService* agent = AdsService::Agent()) agent->OnApplicationPause(paused);
}

void _AdsManager::ShowRewardedVideo() {
  AdsService* agent = AdsService::Agent();
  if (agent != nullptr && agent->IsRewardedVideoAvailable()) agent->ShowRewardedVideo();
}

// Nothing is kept from this report: ShowRewardedVideo asks the service itself at the moment a
// video is wanted.
void _AdsManager::RewardedVideoAvailabilityChangedEvent(bool) {}

// The placement's reward name and amount are the service's; what a reward is worth is decided
// by the handlers.
void _AdsManager::RewardedVideoAdRewardedEvent(const AdPlacement&) {
  // With no handler subscribed the reward is dropped, not held for a later one, and no raising
  // number is used up.
  if (!RewardedVideoReward.empty()) RewardedVideoReward.Raise();
}

void RegisterRewardClasses() {
  RegisterComponentClass<_AdsManager>();
}

}  // namespace fo
