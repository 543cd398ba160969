/*
 * Plays out rewarded videos with a timer. A show request starts a countdown, frames run it down
 * while the application is not paused, and its end either reports the reward or, after an early
 * close, stays silent. Calls that can change availability finish in ReportAvailabilityIfChanged,
 * which tells subscribers only when the answer differs from the last one reported. Nothing is
 * available until Init has accepted a key together with the rewarded unit.
 */
#include "platform/ads/AdsService.h"

#include <algorithm>

#include "platform/core/Log.h"

namespace fo {
namespace {
// The services alive, oldest first; the agent is the newest.
std::vector<AdsService*>& Alive() {
  // Holds plain pointers and owns nothing: the constructor adds, the destructor removes.
  static std::vector<AdsService*> alive;
  return alive;
}

bool IsHexDigit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}
}  // namespace

bool IsValidAppKey(std::string_view appKey) {
  return appKey.size() == 8 && std::all_of(appKey.begin(), appKey.end(), IsHexDigit);
}

AdsService::AdsService(Log& log, AdsServiceSettings settings)
    : log_(log), settings_(std::move(settings)) {
  Alive().push_back(this);
}

AdsService::~AdsService() {
  // Removes by value, as services may die in any order. With A then B alive, destroying A leaves B
  // the agent, while destroying B hands the role back to A.
  std::erase(Alive(), this);
}

AdsService* AdsService::Agent() {
  return Alive().empty() ? nullptr : Alive().back();
}

bool AdsService::Init(std::string_view appKey, std::span<const AdUnit> units) {
  if (!IsValidAppKey(appKey)) {
    log_.Write("ads: initialisation refused: the application key is not 8 hexadecimal characters");
    return false;
  }
  initialised_ = true;
  // Joined with the earlier value, so initialising again without the rewarded unit does not
  // withdraw it.
  servesRewardedVideos_ = servesRewardedVideos_ || std::find(units.begin(), units.end(),
                                                             AdUnit::kRewardedVideo) != units.end();
  log_.Write("ads: initialised");
  ReportAvailabilityIfChanged();
  return true;
}

void AdsService::OnApplicationPause(bool paused) {
  paused_ = paused;
}

bool AdsService::IsRewardedVideoAvailable() const {
  return initialised_ && servesRewardedVideos_ && settings_.rewardedVideoReady && !showing_;
}

void AdsService::ShowRewardedVideo() {
  if (!IsRewardedVideoAvailable()) return;
  showing_ = true;
  // A negative length counts as 0; such a video ends at the next frame that is not paused.
  remaining_ = std::max(settings_.videoSeconds, 0.0f);
  ++videosShown_;
  log_.Write("ads: showing a rewarded video");
  ReportAvailabilityIfChanged();
}

bool AdsService::Subscribe(std::string_view subscriber, AdsReports reports) {
  for (const Subscriber& existing : subscribers_) {
    // The first registration stays in force and the new reports are dropped.
    if (existing.name == subscriber) return false;
  }
  subscribers_.push_back({std::string(subscriber), std::move(reports)});
  return true;
}

void AdsService::SetRewardedVideoReady(bool ready) {
  settings_.rewardedVideoReady = ready;
  ReportAvailabilityIfChanged();
}

bool AdsService::FinishVideo() {
  if (!showing_) return false;
  EndVideo(true);
  return true;
}

bool AdsService::CloseVideo() {
  if (!showing_) return false;
  EndVideo(false);
  return true;
}

void AdsService::EndFrame(Engine& engine) {
  if (!showing_ || paused_) return;
  remaining_ -= engine.clock().unscaledDeltaTime;
  // A small margin, so that a video of N frames' length ends on its N-th frame.
  if (remaining_ <= 1e-5f) EndVideo(true);
}

// By position over the subscribers there were when the report began: a handler may subscribe
// another, which hears from the next report on.
void AdsService::EndVideo(bool rewarded) {
  // Cleared before the reward is reported, so a handler that asks finds no video running and may
  // start the next one at once.
  showing_ = false;
  remaining_ = 0.0f;
  log_.Write(rewarded ? "ads: rewarded video watched" : "ads: rewarded video closed early");
  if (rewarded) {
    const std::size_t count = subscribers_.size();
    for (std::size_t i = 0; i < count; ++i) {
      if (subscribers_[i].reports.rewardedVideoRewarded) {
        subscribers_[i].reports.rewardedVideoRewarded(settings_.placement);
      }
    }
  }
  ReportAvailabilityIfChanged();
}

void AdsService::ReportAvailabilityIfChanged() {
  const bool available = IsRewardedVideoAvailable();
  if (available == lastReportedAvailability_) return;
  // Stored before the handlers run. If one of them shows a video on hearing true, the nested call
  // compares false with true and reports it; stored afterwards, that change would be missed.
  lastReportedAvailability_ = available;
  const std::size_t count = subscribers_.size();
  for (std::size_t i = 0; i < count; ++i) {
    if (subscribers_[i].reports.rewardedVideoAvailabilityChanged) {
      subscribers_[i].reports.rewardedVideoAvailabilityChanged(available);
    }
  }
}

}  // namespace fo
