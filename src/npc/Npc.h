// The soldiers' folder in one include: the brain (AI), the soldier's body, its sounds and
// animations, and the friendly squad.
#pragma once

#include "npc/AI.h"
#include "npc/FriendlySquad.h"
#include "npc/Soldier.h"

namespace fo {

// Makes the folder's classes known by name to scene data and automation scripts. Calling it
// again is harmless.
void RegisterNpcClasses();

}  // namespace fo
