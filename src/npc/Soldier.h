// A soldier as the mission scene holds it: hidden until the director (or, for a friend, its
// squad) wakes it, with its health, its brain, its navigation agent, its animator, its gun, a
// figure whose uniform the director can change, and two hit zones (body and head). An enemy's
// zones are on the layer the player's automatic fire looks for, and the minimap marks it; a
// friend's are not, and it does not.
//
// Model layout the director relies on: child 0 is the model (SoldierFigure.h); its child 1 is the
// node whose children from position 2 on wear the uniform (children 0 and 1 keep their own look).
// Components are added in this order because the brain, enabled last, finds the others ready.
#pragma once

#include <memory>
#include <string>

#include "npc/SoldierSounds.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioClip.h"
#include "platform/render/Material.h"

namespace fo {

class AI;
class CharacterHealth;
class GameObject;
class HitZone;
class NpcWeapon;
class WaypointSet;

// What every soldier shares: the skin, webbing, boots and rifle, the head-shot sound, the zones'
// settings, the animation state machine and the voice, steps and gunshot.
struct SoldierKit {
  std::shared_ptr<const Material> skin;
  std::shared_ptr<const Material> webbing;
  std::shared_ptr<const Material> boots;
  std::shared_ptr<const Material> gunMetal;
  std::shared_ptr<const AudioClip> headShot;
  float bodyMultiplier = 1.0f;
  float headMultiplier = 3.0f;
  float headSlowMotionChance = 0.0f;
  float headSlowMotionTime = 1.0f;
  std::shared_ptr<const AnimatorController> animations;
  SoldierSounds sounds;
};

SoldierKit MakeSoldierKit();

inline constexpr int kSoldierHitLayer = 13;
// A friend's zones: still in the soldiers' sight mask, but not what the player's gun fires at.
inline constexpr int kFriendHitLayer = 10;
// Where the soldier's eyes are above its feet (the figure's head is at 1.7 m).
inline constexpr float kSoldierEyeHeight = 1.6f;

struct SoldierSettings {
  std::string name;
  float hitPoints = 100.0f;
  WaypointSet* route = nullptr;
  std::shared_ptr<const Material> uniform;  // worn until the director dresses the soldier
  bool friendly = false;                    // fights on the player's side
};

struct Soldier {
  GameObject* object = nullptr;
  CharacterHealth* health = nullptr;
  AI* brain = nullptr;
  NpcWeapon* weapon = nullptr;
  HitZone* body = nullptr;
  HitZone* head = nullptr;
};

Soldier BuildSoldier(GameObject& group, const SoldierSettings& settings, const SoldierKit& kit);

}  // namespace fo
