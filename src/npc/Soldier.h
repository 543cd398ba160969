// An enemy soldier as the mission scene holds it: hidden until the director wakes its mission,
// with its health, its route, a model whose uniform the director can change, and two hit zones
// (body and head) on the layer the player's automatic fire looks for.
//
// Model layout the director relies on: child 0 is the model (SoldierFigure.h); its child 1 is the
// node whose children from position 2 on wear the uniform (children 0 and 1 keep their own look).
#pragma once

#include <memory>
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/render/Material.h"

namespace fo {

class CharacterHealth;
class GameObject;
class HitZone;
class WaypointSet;

// What every soldier shares: the skin, webbing, boots and rifle, the head-shot sound, the zones'
// settings.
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
};

SoldierKit MakeSoldierKit();

struct SoldierSettings {
  std::string name;
  float hitPoints = 100.0f;
  WaypointSet* route = nullptr;
  std::shared_ptr<const Material> uniform;  // worn until the director dresses the soldier
};

struct Soldier {
  GameObject* object = nullptr;
  CharacterHealth* health = nullptr;
  HitZone* body = nullptr;
  HitZone* head = nullptr;
};

inline constexpr int kSoldierHitLayer = 13;

Soldier BuildSoldier(GameObject& group, const SoldierSettings& settings, const SoldierKit& kit);

}  // namespace fo
