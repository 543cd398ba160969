/*
 * Runs a state machine over a controller's data and samples the clips of its states. OnUpdate
 * hands the frame's time to Step, which advances the current state and the one fading out, then
 * lets TakeTransition look for a way on; Enter makes the switch. Calls that change state or
 * parameters go through Bind first, which starts afresh when the controller has been replaced. The
 * const queries cannot bind, so until then they answer with defaults or from the controller's
 * data.
 */
#include "platform/animation/Animator.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/Fields.h"

namespace fo {
namespace {

// The first match wins among duplicates; -1 means there is none.
template <typename T>
int IndexOf(const std::vector<T>& items, std::string_view name) {
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (items[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

// Needs at least one key, and keys sorted by time. Outside their range the first or last value is
// held.
float Evaluate(const AnimationCurve& curve, float time) {
  const std::vector<AnimationKey>& keys = curve.keys;
  if (time <= keys.front().time) return keys.front().value;
  if (time >= keys.back().time) return keys.back().value;
  // Finds the first key later than `time`; the two returns above guarantee a neighbour on both
  // sides. With keys 10 at 0 s and 20 at 2 s, 0.5 s gives 10 + 10 * 0.25 = 12.5.
  const auto after =
      std::upper_bound(keys.begin(), keys.end(), time,
                       [](float t, const AnimationKey& key) { return t < key.time; });
  const AnimationKey& a = *(after - 1);
  const AnimationKey& b = *after;
  const float span = b.time - a.time;
  return span > 0.0f ? a.value + (b.value - a.value) * ((time - a.time) / span) : b.value;
}

// Where in the clip a state that has played `time` seconds of it is.
float ClipPosition(const MotionClip& clip, float time) {
  if (clip.length <= 0.0f) return 0.0f;
  // After 5 s, a 2 s clip is at 1 s when it loops and at 2 s when it does not.
  return clip.loop ? std::fmod(time, clip.length) : std::min(time, clip.length);
}

bool Holds(const TransitionCondition& condition, int value) {
  switch (condition.mode) {
    case ConditionMode::kEquals:
      return value == condition.value;
    case ConditionMode::kNotEqual:
      return value != condition.value;
    case ConditionMode::kGreater:
      return value > condition.value;
    case ConditionMode::kLess:
      return value < condition.value;
    case ConditionMode::kTrigger:
      return value != 0;
  }
  return false;
}

bool UsesTrigger(const StateTransition& transition) {
  return std::any_of(
      transition.conditions.begin(), transition.conditions.end(),
      [](const TransitionCondition& c) { return c.mode == ConditionMode::kTrigger; });
}

}  // namespace

int AnimatorController::FindClip(std::string_view name) const {
  return IndexOf(clips, name);
}

int AnimatorController::FindState(std::string_view name) const {
  return IndexOf(states, name);
}

int AnimatorController::FindParameter(std::string_view name) const {
  return IndexOf(parameters, name);
}

void Animator::Describe(Fields& fields) {
  fields("speed", speed);
  fields.Visit("state",
               FieldSlot{TextSlot{this,
                                  [](const void* target) {
                                    const auto* self = static_cast<const Animator*>(target);
                                    return std::string(self->GetCurrentStateInfo().name);
                                  },
                                  [](void* target, std::string_view text) {
                                    auto* self = static_cast<Animator*>(target);
                                    // Checked here because Play ignores an unknown name without
                                    // any sign of it.
                                    if (!self->Bind() || self->controller->FindState(text) < 0) {
                                      return false;
                                    }
                                    self->Play(text);
                                    return true;
                                  }}});
  fields("stateTime", stateTime_);
  // The values pair with the bound controller's parameters by index, so binding must come before
  // they are listed.
  if (!Bind()) return;
  for (std::size_t i = 0; i < values_.size(); ++i)
    fields(bound_->parameters[i].name, values_[i]);
}

void Animator::OnEnable() {
  Bind();
}

void Animator::OnUpdate() {
  Step(engine().clock().deltaTime);
}

// Takes up the controller when it is new: its entry state from the start, its defaults.
bool Animator::Bind() {
  // A controller without states stays bound but yields false here on later calls, so callers never
  // index a missing state.
  if (controller == bound_) return bound_ != nullptr && state_ >= 0;
  bound_ = controller;
  values_.clear();
  state_ = previous_ = -1;
  if (bound_ == nullptr) return false;
  // One value per parameter, in the same order. Triggers start unset whatever their default says.
  for (const AnimatorParameter& parameter : bound_->parameters)
    values_.push_back(parameter.trigger ? 0 : parameter.defaultValue);
  if (bound_->states.empty()) return false;
  // No state is current at this point, so the entry state begins without a blend.
  Enter(0, 0.0f, 0.0f);
  return true;
}

const MotionClip* Animator::ClipOf(int state) const {
  if (bound_ == nullptr || state < 0 || state >= static_cast<int>(bound_->states.size())) {
    return nullptr;
  }
  const int clip = bound_->states[static_cast<std::size_t>(state)].clip;
  if (clip < 0 || clip >= static_cast<int>(bound_->clips.size())) return nullptr;
  return &bound_->clips[static_cast<std::size_t>(clip)];
}

float Animator::StateSpeed(int state) const {
  // A negative speed counts as 0: the state stands still and does not run backwards.
  return std::max(bound_->states[static_cast<std::size_t>(state)].speed, 0.0f);
}

float Animator::NormalizedTime(int state, float time) const {
  const MotionClip* clip = ClipOf(state);
  // A state without a clip, or with one of no length, counts as played through at once, so it can
  // still leave by an exit time of up to 1.
  if (clip == nullptr || clip->length <= 0.0f) return 1.0f;
  // Not wrapped: 5 s of a 2 s clip give 2.5, two loops and a half. ExitTimeReached relies on the
  // whole part.
  return time / clip->length;
}

int Animator::ParameterOf(std::string_view name, bool trigger) {
  if (!Bind()) return -1;
  const int index = bound_->FindParameter(name);
  // The kind must match, so SetInteger on a trigger and SetTrigger on an integer do nothing.
  if (index < 0 || bound_->parameters[static_cast<std::size_t>(index)].trigger != trigger) {
    return -1;
  }
  return index;
}

void Animator::SetInteger(std::string_view name, int value) {
  if (const int index = ParameterOf(name, false); index >= 0) {
    values_[static_cast<std::size_t>(index)] = value;
  }
}

int Animator::GetInteger(std::string_view name) const {
  // Not bound to this controller yet, so the answer is the value that Bind would set.
  if (bound_ == nullptr || bound_ != controller) {
    const int index = controller ? controller->FindParameter(name) : -1;
    if (index < 0) return 0;
    const AnimatorParameter& parameter = controller->parameters[static_cast<std::size_t>(index)];
    return parameter.trigger ? 0 : parameter.defaultValue;
  }
  const int index = bound_->FindParameter(name);
  return index >= 0 ? values_[static_cast<std::size_t>(index)] : 0;
}

void Animator::SetTrigger(std::string_view name) {
  if (const int index = ParameterOf(name, true); index >= 0) {
    // Stays set until a transition that tests it is taken, ResetTrigger clears it or another
    // controller is bound.
    values_[static_cast<std::size_t>(index)] = 1;
  }
}

void Animator::ResetTrigger(std::string_view name) {
  if (const int index = ParameterOf(name, true); index >= 0) {
    values_[static_cast<std::size_t>(index)] = 0;
  }
}

AnimatorStateInfo Animator::GetCurrentStateInfo(int /*layer*/) const {
  if (bound_ == nullptr || bound_ != controller || state_ < 0) return {};
  AnimatorStateInfo info;
  info.state = state_;
  info.name = bound_->states[static_cast<std::size_t>(state_)].name;
  const MotionClip* clip = ClipOf(state_);
  info.loop = clip != nullptr && clip->loop;
  const float normalized = NormalizedTime(state_, stateTime_);
  // A looping state reports its loops in the whole part; another stops at 1 although its time runs
  // on.
  info.normalizedTime = info.loop ? normalized : std::min(normalized, 1.0f);
  info.length = StateLength(info.name);
  return info;
}

bool Animator::IsInTransition(int /*layer*/) const {
  return bound_ != nullptr && bound_ == controller && previous_ >= 0;
}

float Animator::StateLength(std::string_view state) const {
  const AnimatorController* data = controller.get();
  const int index = data != nullptr ? data->FindState(state) : -1;
  if (index < 0) return 0.0f;
  const AnimatorState& entry = data->states[static_cast<std::size_t>(index)];
  if (entry.clip < 0 || entry.clip >= static_cast<int>(data->clips.size())) return 0.0f;
  const float length = data->clips[static_cast<std::size_t>(entry.clip)].length;
  // Both speeds shorten the stay: a 3 s clip at state speed 2 and animator speed 0.75 lasts 3 /
  // 1.5 = 2 s. At a rate of 0 the plain clip length is returned, which avoids dividing by zero.
  const float rate = std::max(entry.speed, 0.0f) * std::max(speed, 0.0f);
  return rate > 0.0f ? length / rate : length;
}

float Animator::ChannelOf(int state, float time, std::string_view channel, float fallback) const {
  const MotionClip* clip = ClipOf(state);
  if (clip == nullptr) return fallback;
  for (const AnimationCurve& curve : clip->curves) {
    // Curves without keys are passed over, since Evaluate reads the first key unchecked.
    if (curve.channel == channel && !curve.keys.empty()) {
      return Evaluate(curve, ClipPosition(*clip, time));
    }
  }
  return fallback;
}

float Animator::Channel(std::string_view channel, float fallback) const {
  if (bound_ == nullptr || bound_ != controller || state_ < 0) return fallback;
  const float current = ChannelOf(state_, stateTime_, channel, fallback);
  if (previous_ < 0) return current;
  // With 0.1 s of a 0.4 s blend gone the weight is 0.25, so a channel going from 10 to 20 reads
  // 12.5. A state that lacks the channel contributes the fallback on its side.
  const float weight = blendDuration_ > 0.0f ? blendElapsed_ / blendDuration_ : 1.0f;
  const float previous = ChannelOf(previous_, previousTime_, channel, fallback);
  return previous + (current - previous) * std::clamp(weight, 0.0f, 1.0f);
}

void Animator::Play(std::string_view state) {
  if (!Bind()) return;
  const int index = bound_->FindState(state);
  // Cuts over without a blend, and restarts the state if it is already current. An unknown name
  // leaves everything as it was.
  if (index >= 0) Enter(index, 0.0f, 0.0f);
}

void Animator::Step(float seconds) {
  if (!Bind()) return;
  const float step = seconds * std::max(speed, 0.0f);
  // Without time passing no transition is tested either, so a trigger set while time stands still
  // waits.
  if (step <= 0.0f) return;
  // The state's own start counts as passed, so that an exit time of 0 is reached.
  const float before =
      justEntered_ ? std::numeric_limits<float>::lowest() : NormalizedTime(state_, stateTime_);
  justEntered_ = false;
  stateTime_ += step * StateSpeed(state_);
  if (previous_ >= 0) {
    previousTime_ += step * StateSpeed(previous_);
    // The blend runs at the animator's speed alone; the states' own speeds do not stretch it.
    blendElapsed_ += step;
    if (blendElapsed_ >= blendDuration_) previous_ = -1;
  }
  TakeTransition(before);
}

bool Animator::ConditionsHold(const StateTransition& transition) const {
  for (const TransitionCondition& condition : transition.conditions) {
    const int index = bound_->FindParameter(condition.parameter);
    // An unknown parameter, or one of the wrong kind, blocks the transition for good. An empty
    // condition list holds, which leaves the decision to the exit time.
    if (index < 0) return false;
    const bool trigger = bound_->parameters[static_cast<std::size_t>(index)].trigger;
    if (trigger != (condition.mode == ConditionMode::kTrigger)) return false;
    if (!Holds(condition, values_[static_cast<std::size_t>(index)])) return false;
  }
  return true;
}

bool Animator::ExitTimeReached(const StateTransition& transition, float before, float now,
                               float& overshoot) const {
  // Stays 0 unless this step crossed the exit time; only then is there lost time to make up in the
  // next state.
  overshoot = 0.0f;
  if (!transition.hasExitTime) return true;
  const float exit = transition.exitTime;
  if (now < exit) return false;
  const MotionClip* clip = ClipOf(state_);
  const bool loop = clip != nullptr && clip->loop && clip->length > 0.0f;
  // The latest point at which the exit time came: in a looping state once a loop.
  const float point = loop ? exit + std::floor(now - exit) : exit;
  // With exit time 0.75 and a loop now at 2.8, the point is 0.75 + floor(2.05) = 2.75; it was
  // crossed if the step began at 2.7, but not at 2.76. A looping state whose conditions come true
  // late therefore waits for the next loop.
  if (point > before) {
    const float length = clip != nullptr ? clip->length : 0.0f;
    const float rate = StateSpeed(state_);
    // Turns the fraction of a clip back into seconds: 0.05 past the point in a 2 s clip is 0.1 s,
    // or 0.05 s at state speed 2.
    overshoot = rate > 0.0f ? (now - point) * length / rate : 0.0f;
    return true;
  }
  return !loop;  // a clip that has ended stays past its exit time
}

// Takes at most one transition a step. Within a pass the order of the list is the priority.
bool Animator::TakeTransition(float before) {
  const float now = NormalizedTime(state_, stateTime_);
  const int count = static_cast<int>(bound_->transitions.size());
  // Two passes: the any-state transitions, then the current state's.
  for (int pass = 0; pass < 2; ++pass) {
    for (int i = 0; i < count; ++i) {
      const StateTransition& transition = bound_->transitions[static_cast<std::size_t>(i)];
      const bool any = transition.from < 0;
      if (pass == 0 ? !any : transition.from != state_) continue;
      if (transition.to < 0 || transition.to >= static_cast<int>(bound_->states.size())) continue;
      // Otherwise an any-state transition would restart its own target at each step while its
      // conditions hold. One with a trigger may do so, since taking it uses the trigger up.
      if (any && transition.to == state_ && !UsesTrigger(transition)) continue;
      float overshoot = 0.0f;
      if (!ConditionsHold(transition) || !ExitTimeReached(transition, before, now, overshoot)) {
        continue;
      }
      for (const TransitionCondition& condition : transition.conditions) {
        if (condition.mode == ConditionMode::kTrigger) {
          // Only the transition taken uses up its triggers; those tested by passed-over
          // transitions remain set.
          values_[static_cast<std::size_t>(bound_->FindParameter(condition.parameter))] = 0;
        }
      }
      Enter(transition.to, overshoot, std::max(transition.blendDuration, 0.0f));
      return true;
    }
  }
  return false;
}

// `overshoot`: seconds (at the animator's speed) that have passed since the transition came.
void Animator::Enter(int state, float overshoot, float blendDuration) {
  // A blend no longer than the overshoot would already be over, so it is skipped. With a blend of
  // 0.25 s and an overshoot of 0.1 s, 0.15 s of it remain.
  if (blendDuration > overshoot && state_ >= 0) {
    // Saved before the current state is overwritten below. Only one outgoing state is kept, so a
    // switch during a blend drops the older one.
    previous_ = state_;
    previousTime_ = stateTime_;
    blendElapsed_ = overshoot;
    blendDuration_ = blendDuration;
  } else {
    previous_ = -1;
  }
  state_ = state;
  // The overshoot is played in the new state at that state's speed: 0.1 s at speed 2 starts it 0.2
  // s in, so long frames do not delay the sequence.
  stateTime_ = overshoot * StateSpeed(state);
  justEntered_ = true;
}

void RegisterAnimatorClasses() {
  RegisterComponentClass<Animator>();
}

}  // namespace fo
