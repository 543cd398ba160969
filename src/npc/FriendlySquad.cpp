/*
 * At the start, picks the group of the stored level, moves its soldiers to their first waypoints
 * and only then activates them, so that none wakes at its old place.
 */
#include "npc/FriendlySquad.h"

#include "npc/AI.h"
#include "platform/core/Core.h"
#include "platform/kit/WaypointSet.h"
#include "progress/Progress.h"

namespace fo {

GameObject* FriendlySquad::Group(int levelId) const {
  if (levelId < 1) return nullptr;
  // Levels count from 1, children from 0: level 3 is child 2.
  return gameObject().child(static_cast<std::size_t>(levelId - 1));
}

void FriendlySquad::OnStart() {
  // Without stored preferences the first mission's group is used.
  const int level = services().prefs != nullptr ? Progress(*services().prefs).LevelId() : 1;
  GameObject* group = Group(level);
  if (group == nullptr) return;
  for (std::size_t i = 0; i < group->childCount(); ++i) {
    GameObject& soldier = *group->child(i);
    const AI* brain = soldier.GetComponent<AI>();
    const WaypointSet* route = brain != nullptr ? brain->waypointSet.get() : nullptr;
    if (const Transform* post = route != nullptr ? route->waypoint(0) : nullptr) {
      soldier.transform().setPosition(post->position());
    }
    soldier.SetActive(true);
  }
}

}  // namespace fo
