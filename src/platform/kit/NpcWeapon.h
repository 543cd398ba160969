// An NPC's gun. Fire() shoots at the point where its brain last saw its target, and the gun then
// fires the rest of its burst by itself, at its own rate, for as long as the brain's target is
// the player or a living NPC. A call while it reloads, or before its last round's interval has
// passed, fires nothing. Each round is one ray through the physics world from the muzzle (the
// gun's position), turned off the aim by up to `spreadDegrees` × `spreadScale`; the first thing
// it meets that is not the shooter takes it:
//   the player        his vitals take the damage × `playerDamageScale`, unless the shooter is a
//                     friend of his
//                     (nothing either while he is invulnerable)
//   an NPC's hit zone  the zone takes the hit, when the NPC is of another faction than the
//                     shooter; a friend's body just stops the round
//   anything else     is sent "Damage" with the damage, as the player's rounds do
// Every round plays the shot sound on the gun's audio source and raises the shot event (the
// muzzle flash listens). An empty magazine reloads for `reloadTime`; the gun's reserve is endless.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/physics/Physics.h"

namespace fo {

class AudioSource;
class NpcBrain;

class NpcWeapon : public Component {
 public:
  FO_COMPONENT(NpcWeapon)

  Ref<NpcBrain> brain;  // looked up above the gun when not set
  float damage = 3.0f;  // hit points per round, before hit-zone multipliers
  float roundsPerMinute = 600.0f;
  int burstRounds = 3;
  int magazineSize = 30;
  int roundsInMagazine = 30;
  float reloadTime = 2.0f;
  float spreadDegrees = 3.0f;
  // The game's difficulty: factors on the damage a round does to the player and on the spread.
  float playerDamageScale = 1.0f;
  float spreadScale = 1.0f;
  float range = 250.0f;
  LayerMask hitMask = kDefaultRaycastLayers;
  std::shared_ptr<const AudioClip> shotSound;
  bool reloading = false;
  float lastShotTime = -16.0f;
  int roundsFired = 0;

  // Room kept for a round's hits, so that no round reaches the heap.
  static constexpr std::size_t kKeptHits = 32;

  void Describe(Fields& fields) override;
  void OnCreate() override;
  void OnEnable() override;

  void Fire();
  float FireInterval() const;
  // Called after each round, with where it went from and to.
  void AddShotListener(std::function<void(const Vec3& from, const Vec3& to)> listener);

 private:
  Routine Burst();
  Routine Reload();
  void ShootOnce();
  Vec3 Spread(const Vec3& direction);
  // What the round does to the first thing it met.
  void Strike(const RayHit& hit, const Vec3& from);
  float Now() const;

  Ref<AudioSource> voice_;
  std::vector<RayHit> hits_;  // kept: one round a tenth of a second must not reach the heap
  std::vector<std::function<void(const Vec3&, const Vec3&)>> shotListeners_;
};

}  // namespace fo
