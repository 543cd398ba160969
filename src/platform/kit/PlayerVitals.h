// The player's vitals: hit points, the damage the player takes (and when and from where it last
// came, for the display's hurt edge), the zoomed flag, the weapon holder, and the slow-motion
// effect of a lucky headshot.
//
// A mission starts at normal speed: the vitals put the global time scale back to 1 when the
// player is created, whatever the scene before left it at (a result screen freezes the game).
#pragma once

#include "platform/core/Component.h"
#include "platform/math/Vector.h"

namespace fo {

class PlayerVitals : public Component {
 public:
  FO_COMPONENT(PlayerVitals)

  float hitPoints = 100.0f;
  float maxHitPoints = 100.0f;
  Ref<GameObject> weaponObj;  // the weapon holder, which carries the arsenal
  bool zoomed = false;        // aiming through the sights (the sights component sets it)
  // The body stands at the top of the scene hierarchy from the start; otherwise it hangs under
  // its motor's main object. The camera rig smooths the view only while the body is so placed.
  bool detachedAtStart = true;
  float lastDamageTime = -16.0f;  // game time of the last damage taken
  Vec3 lastDamageFrom{0.0f};      // where the attacker stood then
  float slowMotionTimeScale = 0.3f;
  // Test and bot switch for every player of the run: while set, damage is ignored.
  static inline bool invulnerable = false;

  static void DescribeStatics(Fields& fields);
  void Describe(Fields& fields) override;
  void OnCreate() override;

  // Removes the damage from the hit points, which stay within 0..maxHitPoints (a negative
  // amount heals). Nothing happens while invulnerable.
  void ApplyDamage(float amount);
  // The same from an attacker standing at `attackerPosition`, which is kept (with the time)
  // whenever hit points are lost.
  void ApplyDamage(float amount, const Vec3& attackerPosition);
  bool dead() const { return hitPoints <= 0.0f; }

  // Slows the game to slowMotionTimeScale for `seconds` of real time, then back to 1, unless
  // something else (a pause) has changed the time scale meanwhile. A frozen game is left frozen.
  void StartSlowMotion(float seconds);

 private:
  Routine SlowMotion(float seconds);
};

}  // namespace fo
