// Animation state machines: a controller (states, each playing a clip, and the transitions
// between them, chosen by integer parameters and triggers), and the Animator component that runs
// one on an object.
//
// A clip has a length and may loop; it drives named float channels through keyframed curves
// ("CameraAnglesAnim.x"), which whoever owns the object reads back with Channel(). Poses that are
// worked out in code (a soldier's limbs) read the current state and its normalized time instead.
// The machine advances on game time in the update phase, so it stands still while the game is
// frozen. Setting a parameter or a trigger takes effect at the machine's next step.
//
// Each step takes at most one transition: the any-state transitions first, then those of the
// current state, each in the controller's order; the first whose conditions all hold (and whose
// exit time has come) wins. A trigger stays set until a transition that names it is taken, which
// consumes it, or until it is reset. An any-state transition leads into the state already playing
// only through a trigger (so "AnimState == 3" does not restart the attack every step, while each
// "Attack" does). Transitions are weighed during a blend too; a new one blends from the state
// that was being blended in.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"

namespace fo {

struct AnimationKey {
  float time = 0.0f;  // seconds into the clip
  float value = 0.0f;
};

struct AnimationCurve {
  std::string channel;
  std::vector<AnimationKey> keys;  // rising times; linear between keys, held beyond the ends
};

struct MotionClip {
  std::string name;
  float length = 1.0f;  // seconds
  bool loop = true;
  std::vector<AnimationCurve> curves;
};

enum class ConditionMode : std::uint8_t { kEquals, kNotEqual, kGreater, kLess, kTrigger };

struct TransitionCondition {
  std::string parameter;
  ConditionMode mode = ConditionMode::kEquals;
  int value = 0;
};

struct StateTransition {
  int from = -1;  // a state index, or -1 for any state
  int to = 0;
  std::vector<TransitionCondition> conditions;  // all must hold
  // When set, the transition waits until the state has played this fraction of its clip; in a
  // looping state it comes again at the same fraction of each later loop (0.75, 1.75, ...).
  bool hasExitTime = false;
  float exitTime = 1.0f;
  float blendDuration = 0.1f;  // seconds the two states are blended over
};

struct AnimatorState {
  std::string name;
  int clip = -1;  // index into the controller's clips, or -1 for none
  float speed = 1.0f;
};

struct AnimatorParameter {
  std::string name;
  bool trigger = false;
  int defaultValue = 0;
};

// Shared, unchanging data: many soldiers run one controller.
struct AnimatorController {
  std::vector<MotionClip> clips;
  std::vector<AnimatorState> states;  // state 0 is the entry state
  std::vector<StateTransition> transitions;
  std::vector<AnimatorParameter> parameters;

  int FindClip(std::string_view name) const;       // -1 when there is none
  int FindState(std::string_view name) const;      // -1 when there is none
  int FindParameter(std::string_view name) const;  // -1 when there is none
};

struct AnimatorStateInfo {
  int state = -1;
  std::string_view name;
  // 0 at the start of the clip, 1 at its end; beyond 1 when looping (2.5: half-way through the
  // third loop). A state without a clip is at its end at once.
  float normalizedTime = 0.0f;
  float length = 0.0f;  // seconds one play of the state lasts, at its speed and the animator's
  bool loop = false;
};

// State and parameters are the animator's own and are kept while it is disabled; an animator
// given another controller starts over in that controller's entry state with its defaults.
class Animator : public Component {
 public:
  FO_COMPONENT(Animator)

  std::shared_ptr<const AnimatorController> controller;
  float speed = 1.0f;  // multiplies every state's speed; 0 holds the machine still

  // "speed", "state" (the current state's name; setting one plays it), "stateTime" and each
  // parameter under its own name ("AnimState").
  void Describe(Fields& fields) override;
  void OnEnable() override;
  void OnUpdate() override;

  // Unknown names are ignored (and read as 0), and so are integers set on a trigger and triggers
  // set on an integer.
  void SetInteger(std::string_view name, int value);
  int GetInteger(std::string_view name) const;
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);

  // Layer 0 is the only layer.
  AnimatorStateInfo GetCurrentStateInfo(int layer = 0) const;
  bool IsInTransition(int layer = 0) const;
  // The seconds one play of the named state lasts (its clip's length at the state's speed and
  // the animator's; at a speed of 0, the clip's own length), or 0 when there is no such state or
  // it has no clip.
  float StateLength(std::string_view state) const;
  // The value of a channel as the current state (blended with the previous one during a
  // transition) drives it; `fallback` when no clip drives it. A state whose clip does not drive
  // the channel takes part in a blend with `fallback`.
  float Channel(std::string_view channel, float fallback = 0.0f) const;
  // Jumps to a state at once, from its start, ending any blend. Unknown names are ignored.
  void Play(std::string_view state);

 private:
  void Step(float seconds);
  bool Bind();
  const MotionClip* ClipOf(int state) const;
  float StateSpeed(int state) const;
  float NormalizedTime(int state, float time) const;  // unclamped
  float ChannelOf(int state, float time, std::string_view channel, float fallback) const;
  int ParameterOf(std::string_view name, bool trigger);
  bool ConditionsHold(const StateTransition& transition) const;
  // Whether the transition's exit time came between `before` and `now` (normalized times of the
  // current state); `overshoot` gets the seconds since then.
  bool ExitTimeReached(const StateTransition& transition, float before, float now,
                       float& overshoot) const;
  bool TakeTransition(float before);
  void Enter(int state, float overshoot, float blendDuration);

  // The controller in use, held so that a new one is never mistaken for it.
  std::shared_ptr<const AnimatorController> bound_;
  std::vector<int> values_;  // one per parameter; triggers 0 or 1
  int state_ = -1;
  float stateTime_ = 0.0f;  // seconds of the state's clip played (looping clips: beyond its end)
  bool justEntered_ = false;
  int previous_ = -1;  // the state blended out, or -1
  float previousTime_ = 0.0f;
  float blendElapsed_ = 0.0f;
  float blendDuration_ = 0.0f;
};

void RegisterAnimatorClasses();

}  // namespace fo
