// The soldiers' folder in one include: the brain (AI), the soldier's body, its sounds and
// animations, the friendly squad and the perception overlay.
#pragma once

#include "npc/AI.h"
#include "npc/FriendlySquad.h"
#include "npc/NpcGizmos.h"
#include "npc/Soldier.h"

namespace fo {

// Makes the folder's classes known by name to scene data and automation scripts. Calling it
// again is harmless.
void RegisterNpcClasses();

}  // namespace fo
