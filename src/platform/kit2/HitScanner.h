// The second kit's ray-cast striker, on the node whose position and forward axis aim it (the
// eye). Its weapon copies in what a round does (inaccuracy, damage, range, force, projectiles);
// the melee strike is fixed: a ray of kMeleeRange units, a little astray, that pushes what it
// hits with kMeleePush at the hit point, sends it kMeleeDamage, and leaves a mark: blood on
// flesh, a melee mark anywhere else, which stays on the struck object as its child.
#pragma once

#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/physics/Physics.h"
#include "platform/render/Material.h"

namespace fo {

// A mark left where a strike lands: a thin box laid on the surface, gone after `lifetime`.
struct ImpactEffect {
  std::string name;
  Vec3 size{0.1f, 0.01f, 0.1f};  // y along the surface normal
  std::shared_ptr<const Material> material;
  float lifetime = 5.0f;  // seconds of game time
};

class HitScanner : public Component {
 public:
  FO_COMPONENT(HitScanner)

  float inaccuracy = 0.02f;
  float damage = 50.0f;
  float range = 2.0f;
  float force = 500.0f;
  int projectilecount = 1;
  LayerMask layerMask = kDefaultRaycastLayers;  // leave the striker's own body out of it
  Ref<GameObject> owner;  // who strikes (the player's body): the attacker of every hit
  ImpactEffect blood{"Blood", Vec3(0.12f, 0.01f, 0.12f), nullptr, 0.6f};
  ImpactEffect meleeMark{"Melee Mark", Vec3(0.08f, 0.01f, 0.14f), nullptr, 10.0f};
  int strikes = 0;  // melee strikes run
  int strikesLanded = 0;

  static constexpr float kMeleeRange = 3.0f;
  static constexpr float kMeleePush = 500.0f;
  static constexpr float kMeleeDamage = 50.0f;
  static constexpr float kMeleeSpread = 0.1f;  // of the right and up axes, each way at most
  static constexpr std::string_view kFleshTag = "flesh";

  void Describe(Fields& fields) override;

  // One melee strike now; true when it hit something. One ray cast.
  bool MeleeStrike();

 private:
  void LeaveMark(const RayHit& hit, GameObject& struck);
};

}  // namespace fo
