// The player as the mission scene holds him:
//
//   Player          body: vitals, input, capsule, motor, sights (layer 11, tag "Player")
//     LeanPoint     follows the lean at the eye, with the lean collider
//     CameraPivot   look controller, view animator
//       Main Camera camera, listener, camera animator, camera rig (tag "MainCamera")
//         Weapons   arsenal, weapon sway
//           one object per firearm: its handler and the source its shots sound from
//
// Whoever builds the scene adds what is the game's own (the loadout) to the holder afterwards.
#pragma once

#include <functional>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/kit/InputState.h"

namespace fo {

class AimDownSights;
class Animator;
class CameraControl;
class GameObject;
class LookController;
class PlayerArsenal;
class PlayerMotor;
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
  // The player's hip field of view in degrees, read every frame; unset: the sights' own.
  std::function<float()> hipFieldOfView;
  std::span<const RigFirearm> firearms;
  std::shared_ptr<const AudioClip> fireSound;
  std::shared_ptr<const AudioClip> reloadSound;
};

struct PlayerRig {
  GameObject* body = nullptr;
  GameObject* pivot = nullptr;
  GameObject* camera = nullptr;
  GameObject* weaponHolder = nullptr;
  PlayerVitals* vitals = nullptr;
  PlayerMotor* motor = nullptr;
  AimDownSights* sights = nullptr;
  PlayerArsenal* arsenal = nullptr;
  InputState* input = nullptr;
  LookController* look = nullptr;
  CameraControl* cameraControl = nullptr;
  Animator* cameraAnimator = nullptr;
  std::vector<GameObject*> firearms;  // in the order of the settings' firearms
};

PlayerRig BuildPlayerRig(Scene& scene, const PlayerRigSettings& settings);

}  // namespace fo
