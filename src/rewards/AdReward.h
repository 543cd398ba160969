// The reward-handler type and the event that holds such handlers, with the semantics of a
// multicast delegate: handlers are called in the order they were added, the same handler may be
// added more than once, a removal takes off the most recently added equal handler, and a handler
// added or removed while the event is being raised takes effect from the next raising.
//
// A handler is one object and one method; two are equal when both are the same. A handler whose
// object has been removed is skipped rather than called.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Object.h"

namespace fo {

class AdReward {
 public:
  AdReward() = default;

  // A handler calling target.*Method().
  template <auto Method, typename T>
  static AdReward Bind(T& target) {
    AdReward handler;
    handler.target_ = &target;
    handler.life_ = static_cast<const Object&>(target).lifeToken();
    handler.call_ = [](Object& object) { (static_cast<T&>(object).*Method)(); };
    return handler;
  }

  void operator()() const;
  bool bound() const { return call_ != nullptr; }

  friend bool operator==(const AdReward& a, const AdReward& b) {
    return a.life_ == b.life_ && a.call_ == b.call_;
  }

 private:
  Object* target_ = nullptr;
  std::shared_ptr<LifeToken> life_;  // identifies the object even after its memory is reused
  void (*call_)(Object&) = nullptr;
};

class AdRewardEvent {
 public:
  void Add(const AdReward& handler);
  // False, and nothing changed, when no equal handler is subscribed.
  bool Remove(const AdReward& handler);
  // Calls the handlers subscribed at this moment, once per addition, in order of addition.
  void Raise();

  std::size_t handlerCount() const { return handlers_ ? handlers_->size() : 0; }
  bool empty() const { return handlerCount() == 0; }
  // Every raising has a number (from 1); while one runs, this is its number, else 0. Handlers
  // use it to tell one raising from the next.
  std::uint64_t currentRaising() const { return current_; }
  void Clear() { handlers_.reset(); }

 private:
  // Replaced on every change, never changed in place: a raising walks the list it started with.
  std::shared_ptr<const std::vector<AdReward>> handlers_;
  std::uint64_t raisings_ = 0;
  std::uint64_t current_ = 0;
};

// As a field's text, the number of handlers subscribed; it cannot be set from text.
std::string FieldText(const AdRewardEvent& event);
bool ParseFieldText(AdRewardEvent& event, std::string_view text);

}  // namespace fo
