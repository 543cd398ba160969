// What the kit's NPC pieces (health, directory, gun, spawn source, move zones) see of an NPC's
// brain. The brain itself is the game's; the kit reaches it only through this interface, so that
// it never includes game code. Every call is cheap (a field read or write) unless it says more.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Transform.h"
#include "platform/math/Vector.h"

namespace fo {

class WeaponHandler;

// The player as an NPC knows him.
struct PlayerPresence {
  GameObject* body = nullptr;  // null when there is no player
  Vec3 position{0.0f};
  float capsuleHeight = 0.0f;  // 0 without a body capsule
  bool crouched = false;
  bool prone = false;
  const WeaponHandler* weapon = nullptr;  // the weapon in his hand, or null
};

class NpcBrain : public Component {
 public:
  // Who it is.
  virtual int faction() const = 0;
  virtual float eyeOffset() const = 0;  // its eye above its position, along its up axis
  virtual bool hunter() const = 0;
  // An enemy of the player's, or a friend he has attacked.
  virtual bool hostileToPlayer() const = 0;
  virtual PlayerPresence player() const = 0;
  // A dead NPC's brain is switched off; so is the brain of one whose object is hidden.
  bool living() const { return isActiveAndEnabled(); }
  Vec3 EyePoint() const { return transform().position() + transform().up() * eyeOffset(); }

  // What it has noticed.
  virtual bool hasHeardPlayer() const = 0;
  virtual float sneakFactor() const = 0;  // on the radius within which a low player is noticed
  virtual bool sawPlayerBehind() const = 0;
  virtual bool turnedAgainstAttacker() const = 0;
  virtual bool ignoresFriendlyFire() const = 0;
  // Its target is the player (his body or his lean point) or a living NPC.
  virtual bool hasLiveTarget() const = 0;
  virtual Vec3 lastSeenTargetAt() const = 0;  // where its gun aims

  // Targeting, as the directory and the health decide it.
  virtual void TargetPlayer() = 0;
  virtual void TargetNpc(NpcBrain& other) = 0;
  virtual void RememberTargetAt(const Vec3& point) = 0;
  // It has turned against whoever hurt it (the player, when byPlayer), once in an attack.
  virtual void RecordTurn(bool byPlayer) = 0;
  virtual void RecordHit(float now) = 0;

  // Orders.
  virtual void MarkSpawned() = 0;  // before its object is shown: a spawn source spawns it
  virtual void SpawnNPC() = 0;
  virtual void GoToPosition(const Vec3& position, bool runToPos) = 0;
  // Ends any turn under way and starts one towards `position`, not as an attack.
  virtual void TurnTowards(const Vec3& position, float rotationSpeed, float turnTimer) = 0;
  virtual void CommandNPC() = 0;  // the player used it
  // It follows the player or is on an ordered move.
  virtual bool takesMoveOrders() const = 0;
  // Runs to the point, stops following, and says so.
  virtual void TakeMoveOrder(const Vec3& point) = 0;
};

}  // namespace fo
