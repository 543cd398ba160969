#include "npc/SoldierAnimations.h"

#include <array>

#include "platform/kit/CharacterHealth.h"

namespace fo {
namespace {

struct StateSpec {
  const char* name;
  float length;  // seconds of one cycle (or of the whole clip, when it does not loop)
  bool loop;
};

constexpr std::array<StateSpec, 5> kStates{{
    {"Idle", 2.0f, true},
    {"Walk", 1.0f, true},
    {"Run", 0.6f, true},
    {"Attack", 0.35f, false},
    {"Dying", 1.2f, false},
}};
constexpr int kAttackState = 3;
constexpr int kDyingState = 4;
constexpr float kBlend = 0.15f;

TransitionCondition AnimStateIs(int value) {
  return {"AnimState", ConditionMode::kEquals, value};
}

}  // namespace

std::shared_ptr<const AnimatorController> MakeSoldierController() {
  auto controller = std::make_shared<AnimatorController>();
  for (std::size_t i = 0; i < kStates.size(); ++i) {
    controller->clips.push_back({kStates[i].name, kStates[i].length, kStates[i].loop, {}});
    controller->states.push_back({kStates[i].name, static_cast<int>(i), 1.0f});
  }
  controller->parameters.push_back({"AnimState", false, 0});
  controller->parameters.push_back({"Attack", true, 0});

  // Between the living states by "AnimState"; into the attack by its trigger (the brain sets
  // both), so that each shot plays the attack from its start.
  for (int from = 0; from < kDyingState; ++from) {
    for (int to = 0; to < kAttackState; ++to) {
      if (from != to)
        controller->transitions.push_back({from, to, {AnimStateIs(to)}, false, 1.0f, kBlend});
    }
    if (from != kAttackState) {
      controller->transitions.push_back(
          {from, kAttackState, {{"Attack", ConditionMode::kTrigger, 0}}, false, 1.0f, 0.05f});
    }
    controller->transitions.push_back(
        {from, kDyingState, {AnimStateIs(kDyingState)}, false, 1.0f, kBlend});
  }
  static_assert(kDyingState == CharacterHealth::kDyingAnimState);
  return controller;
}

}  // namespace fo
