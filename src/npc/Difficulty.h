// The difficulty's effect on the enemies, as three factors read where each thing is decided:
// the damage a round of theirs does to the player (their gun), how long they take from turning
// on him to the shot (the attack's first wait), and how far their rounds stray (their gun's
// spread). Normal is 1 throughout: the soldiers exactly as designed. Friends of the player are
// never weakened or strengthened by it.
#pragma once

#include "progress/GameSettings.h"

namespace fo {

struct DifficultyScales {
  float damage = 1.0f;
  float reaction = 1.0f;  // on the time to the shot: above 1 is slower
  float spread = 1.0f;    // above 1 is less accurate
};

constexpr DifficultyScales ScalesFor(Difficulty difficulty) {
  switch (difficulty) {
    case Difficulty::kEasy:
      return {.damage = 0.5f, .reaction = 1.6f, .spread = 1.6f};
    case Difficulty::kHard:
      return {.damage = 1.5f, .reaction = 0.6f, .spread = 0.6f};
    case Difficulty::kNormal:
      break;
  }
  return {};
}

}  // namespace fo
