/*
 * Implements the handler call and an event whose list is copied on each change, so Raise can walk
 * its own snapshot while handlers add or remove others.
 */
#include "rewards/AdReward.h"

#include <algorithm>

namespace fo {

void AdReward::operator()() const {
  if (call_ != nullptr && life_ && life_->target != nullptr) call_(*target_);
}

void AdRewardEvent::Add(const AdReward& handler) {
  auto next = handlers_ ? std::make_shared<std::vector<AdReward>>(*handlers_)
                        : std::make_shared<std::vector<AdReward>>();
  next->push_back(handler);
  handlers_ = std::move(next);
}

bool AdRewardEvent::Remove(const AdReward& handler) {
  if (!handlers_) return false;
  const auto latest = std::find(handlers_->rbegin(), handlers_->rend(), handler);
  if (latest == handlers_->rend()) return false;
  auto next = std::make_shared<std::vector<AdReward>>(*handlers_);
  // Turns the reverse position into a forward index: removing A from A, B, A gives a distance of
  // 3, so index 2 goes.
  next->erase(next->begin() + (std::distance(latest, handlers_->rend()) - 1));
  handlers_ = next->empty() ? nullptr : std::move(next);
  return true;
}

void AdRewardEvent::Raise() {
  const std::shared_ptr<const std::vector<AdReward>> snapshot = handlers_;
  // A handler may raise the event again; restoring the outer number afterwards lets the remaining
  // handlers still see their own raising.
  const std::uint64_t outer = current_;
  current_ = ++raisings_;
  if (snapshot) {
    for (const AdReward& handler : *snapshot)
      handler();
  }
  current_ = outer;
}

std::string FieldText(const AdRewardEvent& event) {
  return std::to_string(event.handlerCount());
}

bool ParseFieldText(AdRewardEvent&, std::string_view) {
  return false;
}

}  // namespace fo
