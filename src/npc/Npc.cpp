/*
 * Registers the soldier brain, friendly squad and perception overlay as component classes.
 */
#include "npc/Npc.h"

#include "platform/core/ComponentRegistry.h"

namespace fo {

void RegisterNpcClasses() {
  RegisterComponentClass<AI>();
  RegisterComponentClass<FriendlySquad>();
  RegisterComponentClass<NpcGizmos>();
}

}  // namespace fo
