// Animation state machines: a controller (states, each playing a clip, and the transitions
// between them, chosen by integer parameters and triggers), and the Animator component that runs
// one on an object.
//
// A clip has a length and may loop; it drives named float channels through keyframed curves
// ("CameraAnglesAnim.x"), which whoever owns the object reads back with Channel(). Poses that are
// worked out in code (a soldier's limbs) read the current state and its normalized time instead.
// The machine advances on game time in the update phase, so it stands still while the game is
// frozen. Setting a parameter or a trigger takes effect at the machine's next step.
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
  // When set, the transition waits until the state has played this fraction of its clip.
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

  int FindState(std::string_view name) const;      // -1 when there is none
  int FindParameter(std::string_view name) const;  // -1 when there is none
};

struct AnimatorStateInfo {
  int state = -1;
  std::string_view name;
  float normalizedTime = 0.0f;  // 0 at the start of the clip, 1 at its end; beyond 1 when looping
  float length = 0.0f;          // seconds, at the state's speed
  bool loop = false;
};

class Animator : public Component {
 public:
  FO_COMPONENT(Animator)

  std::shared_ptr<const AnimatorController> controller;
  float speed = 1.0f;

  void Describe(Fields& fields) override;
  void OnEnable() override;
  void OnUpdate() override;

  // Unknown names are ignored (and read as 0).
  void SetInteger(std::string_view name, int value);
  int GetInteger(std::string_view name) const;
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);

  // Layer 0 is the only layer.
  AnimatorStateInfo GetCurrentStateInfo(int layer = 0) const;
  bool IsInTransition(int layer = 0) const;
  // The length in seconds of the named state's clip, or 0.
  float StateLength(std::string_view state) const;
  // The value of a channel as the current state (blended with the previous one during a
  // transition) drives it; `fallback` when no clip drives it.
  float Channel(std::string_view channel, float fallback = 0.0f) const;
  // Jumps to a state at once, from its start.
  void Play(std::string_view state);

 private:
  std::vector<int> values_;  // one per parameter; triggers 0 or 1
  int state_ = -1;
  float stateTime_ = 0.0f;
  int previous_ = -1;
  float previousTime_ = 0.0f;
  float blend_ = 1.0f;  // 1: the current state alone
  float blendDuration_ = 0.0f;
};

void RegisterAnimatorClasses();

}  // namespace fo
