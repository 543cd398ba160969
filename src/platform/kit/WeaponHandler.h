// One firearm of the player: its number in the arsenal (the shop's numbering, 1..6), whether the
// player carries it, its magazine and reserve ammunition, what one round does and how fast it
// fires, and what others read of it while it is in hand (when it last fired, whether it is
// heard, its melee state, where it aims).
//
// While it is in hand (its object shown) and fire is held, it fires at its rate: each round is a
// ray from the eye along the aim, strayed by the spread (wider on the move, narrower through the
// sights), through the physics world. What the ray hits first, the shooter's own body aside,
// takes the round: an enemy's hit zone through the kit's damage path (the shooter as attacker,
// so kills and headshots count as the game's own), anything else the message "Damage" sent up
// its parents. An empty magazine reloads by itself from the reserve, the reload input at any
// time; a reload takes reloadTime and nothing while the reserve is empty.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/math/Vector.h"
#include "platform/physics/Physics.h"

namespace fo {

class InputState;
class PlayerMotor;
class PlayerVitals;

// One round as it left the muzzle, for whoever draws or hears it.
struct ShotReport {
  Vec3 origin{0.0f};
  Vec3 direction{0.0f};
  Vec3 end{0.0f};  // the hit point, or where the range ran out
  bool hit = false;
  Vec3 point{0.0f};
  Vec3 normal{0.0f};
  GameObject* object = nullptr;  // what was hit; valid during the report only
  bool hitZone = false;          // an enemy's hit zone took the round
};

class WeaponHandler : public Component {
 public:
  FO_COMPONENT(WeaponHandler)

  int weaponNumber = 0;
  bool carried = false;  // the loadout marks the weapons the player owns
  int roundsInMagazine = 30;
  int magazineSize = 30;
  int reserveAmmo = 90;
  int maxReserveAmmo = 240;
  float damage = 30.0f;            // hit points one round takes before hit-zone multipliers
  float roundsPerMinute = 600.0f;  // the cyclic rate while the trigger is held
  float fireStartTime = -16.0f;    // game time of the last round fired: the shot is heard after it
  bool silentShots = false;
  float meleeSwingDelay = 0.0f;  // above 0 for a melee weapon
  bool meleeActive = false;

  float range = 500.0f;
  float spread = 1.2f;  // degrees a round may stray at most, standing at the hip
  float movingSpreadFactor = 2.5f;
  float aimedSpreadFactor = 0.3f;
  float reloadTime = 1.8f;        // seconds
  float readyTime = 0.4f;         // seconds the weapon needs after being taken in hand
  bool aimInFirstPerson = false;  // a third-person view drops into first person to aim it
  float impactForce = 3.0f;       // the push a round gives a rigid body it hits
  LayerMask hitMask = kDefaultRaycastLayers;
  std::shared_ptr<const AudioClip> fireSound;  // played on the weapon's audio source, if any
  std::shared_ptr<const AudioClip> reloadSound;
  Ref<GameObject> eye;      // where rounds leave from and the aim faces: the main camera
  Ref<GameObject> shooter;  // the player's body: the attacker, never hit by its own rounds
  Ref<InputState> inputState;

  bool reloading = false;
  float reloadEndTime = 0.0f;
  float fireReleaseTime = -16.0f;  // when fire was last let go
  int shotsFired = 0;

  void Describe(Fields& fields) override;
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnUpdate() override;

  // The world direction the weapon fires along: the eye's forward axis (its own without one).
  Vec3 AimDirection() const;
  Vec3 EyePosition() const;
  // The widest a round may stray now, in degrees.
  float CurrentSpread() const;
  // Fires one round at once if the magazine has one; false otherwise.
  bool Fire();
  // Starts a reload unless one runs, the magazine is full or the reserve is empty.
  bool StartReload();

  // Called with every round fired, in the order added. Reporting allocates nothing.
  void AddShotListener(std::function<void(const ShotReport&)> listener);

 private:
  void FinishReload();
  void ShootRound(const Vec3& direction, ShotReport& report);
  Vec3 StrayedAim(float spreadDegrees);
  void PlaySound(const std::shared_ptr<const AudioClip>& clip);

  std::vector<std::function<void(const ShotReport&)>> shotListeners_;
  std::vector<RayHit> hits_;  // kept between rounds: a warm cast allocates nothing
  double nextShotTime_ = 0.0;
  double readyAt_ = 0.0;
  bool fireHeld_ = false;
  Ref<PlayerVitals> vitals_;
  Ref<PlayerMotor> motor_;
};

}  // namespace fo
