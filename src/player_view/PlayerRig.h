// The player as the mission scene holds him: the body (vitals, input), the camera pivot with the
// look, the main camera, and the weapon holder with the arsenal and one object per firearm.
// Whoever builds the scene adds what is the game's own (the loadout) to the holder afterwards.
#pragma once

#include <functional>
#include <span>
#include <string_view>
#include <vector>

#include "platform/kit/InputState.h"

namespace fo {

class GameObject;
class LookController;
class PlayerArsenal;
class PlayerVitals;
class Scene;
class WeaponHandler;

// One firearm the player may carry, numbered like the shop (1..6).
struct RigFirearm {
  int number = 0;
  std::string_view name;
  int magazine = 30;
  int reserve = 90;
  float damage = 30.0f;
  float roundsPerMinute = 600.0f;
};

struct PlayerRigSettings {
  TouchControlFlags touchFlags;
  // The stored look sensitivity (0..1), read when the touch look is scaled.
  std::function<float()> storedSensitivity;
  std::span<const RigFirearm> firearms;
};

struct PlayerRig {
  GameObject* body = nullptr;
  GameObject* pivot = nullptr;
  GameObject* camera = nullptr;
  GameObject* weaponHolder = nullptr;
  PlayerVitals* vitals = nullptr;
  PlayerArsenal* arsenal = nullptr;
  InputState* input = nullptr;
  LookController* look = nullptr;
  std::vector<GameObject*> firearms;  // in the order of the settings' firearms
};

PlayerRig BuildPlayerRig(Scene& scene, const PlayerRigSettings& settings);

}  // namespace fo
