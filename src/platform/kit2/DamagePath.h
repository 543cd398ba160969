// How the second kit hands out damage. An enemy's hit zone takes the hit with its details (who
// struck, from where, whether an explosion did it, so an explosion kill is never a headshot);
// anything else is sent "Damage" with the value, to the object and its parents, where whatever
// answers it (the player's body, explosives, grenades) takes it. No receiver is required.
#pragma once

#include "platform/kit/CharacterHealth.h"

namespace fo {

class GameObject;

void SendDamage(GameObject& receiver, const DamageHit& hit);

}  // namespace fo
