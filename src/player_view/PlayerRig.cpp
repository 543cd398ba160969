/*
 * Builds the player as a tree of objects and wires its components to each other. Three steps share
 * one PlayerRig and must run in the order body, view, weapons, since each reads pointers the
 * earlier ones stored in it. The single input state made on the body is handed to the motor,
 * sights, look controller, arsenal and every firearm. A shot travels back up the tree: the
 * firearm's listener sets a trigger on the camera's animator, which plays a short kick.
 */
#include "player_view/PlayerRig.h"

#include <string>

#include "platform/animation/Animator.h"
#include "platform/audio/Audio.h"
#include "platform/core/Core.h"
#include "platform/kit/Kit.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "player_view/CameraControl.h"

namespace fo {
namespace {

constexpr float kCapsuleRadius = 0.35f;
constexpr float kLeanColliderRadius = 0.2f;
// The controller's parameter, the fire condition and the shot listener must all use this same
// name.
constexpr std::string_view kFireTrigger = "Fire";

// The camera animator's scene content: a short upward kick of the view with every round.
std::shared_ptr<const AnimatorController> MakeCameraController() {
  auto controller = std::make_shared<AnimatorController>();
  MotionClip kick;
  kick.name = "Kick";
  kick.length = 0.12f;
  kick.loop = false;
  // The full offset stands at time 0 and runs out to zero at 0.12 s, so the return to Still causes
  // no jump.
  kick.curves.push_back({std::string(CameraControl::kAnglesX), {{0.0f, -0.25f}, {0.12f, 0.0f}}});
  controller->clips.push_back(std::move(kick));
  controller->states.push_back({"Still", -1, 1.0f});
  controller->states.push_back({"Kick", 0, 1.0f});
  controller->parameters.push_back({std::string(kFireTrigger), true, 0});
  StateTransition fire;
  // Not tied to Still, because rounds can come faster than the kick ends: at 600 rounds a minute
  // they are 0.1 s apart, less than the clip's 0.12 s.
  fire.from = -1;
  fire.to = 1;
  fire.conditions.push_back({std::string(kFireTrigger), ConditionMode::kTrigger, 0});
  // The kick is strongest at its first key, so a blend into it would soften the peak.
  fire.blendDuration = 0.0f;
  controller->transitions.push_back(std::move(fire));
  StateTransition settle;
  settle.from = 1;
  settle.to = 0;
  settle.hasExitTime = true;
  settle.exitTime = 1.0f;
  settle.blendDuration = 0.0f;
  controller->transitions.push_back(std::move(settle));
  return controller;
}

void BuildBody(GameObject& body, PlayerRig& rig, const PlayerRigSettings& settings) {
  body.setTag("Player");
  body.setLayer(kPlayerLayer);
  rig.vitals = &body.AddComponent<PlayerVitals>();
  rig.input = &body.AddComponent<InputState>();
  rig.input->touchFlags = settings.touchFlags;
  rig.input->storedSensitivity = settings.storedSensitivity;
  auto& capsule = body.AddComponent<CharacterController>();
  capsule.radius = kCapsuleRadius;
  rig.motor = &body.AddComponent<PlayerMotor>();
  // Taken from the motor, so the capsule starts at the height the motor treats as standing.
  capsule.height = rig.motor->standingHeight;
  rig.motor->inputState = rig.input;
  rig.sights = &body.AddComponent<AimDownSights>();
  rig.sights->inputState = rig.input;
  rig.sights->hipFieldOfView = settings.hipFieldOfView;

  GameObject& lean = body.AddChild("LeanPoint");
  lean.setLayer(kPlayerLayer);
  lean.transform().setLocalPosition({0.0f, rig.motor->standingEyeHeight, 0.0f});
  rig.motor->leanPoint = &lean;
  auto& lean_collider = lean.AddComponent<SphereCollider>();
  lean_collider.radius = kLeanColliderRadius;
  rig.motor->leanCollider = &lean_collider;
}

void BuildView(GameObject& body, PlayerRig& rig) {
  GameObject& pivot = body.AddChild("CameraPivot");
  pivot.transform().setLocalPosition({0.0f, rig.motor->standingEyeHeight, 0.0f});
  rig.pivot = &pivot;
  rig.look = &pivot.AddComponent<LookController>();
  rig.look->inputState = rig.input;
  // The motor and sights are made before the view exists, so their links to it are filled in here.
  rig.motor->lookController = rig.look;
  auto& animator = pivot.AddComponent<ViewAnimator>();
  animator.motor = rig.motor;

  GameObject& camera = pivot.AddChild("Main Camera");
  camera.setTag("MainCamera");
  rig.sights->viewCamera = &camera.AddComponent<Camera>();
  camera.AddComponent<AudioListener>();
  rig.cameraAnimator = &camera.AddComponent<Animator>();
  rig.cameraAnimator->controller = MakeCameraController();
  rig.cameraControl = &camera.AddComponent<CameraControl>();
  rig.cameraControl->playerObj = &body;
  rig.camera = &camera;
}

void BuildWeapons(PlayerRig& rig, const PlayerRigSettings& settings) {
  GameObject& holder = rig.camera->AddChild("Weapons");
  holder.transform().setLocalPosition(rig.sights->hipPosition);
  rig.weaponHolder = &holder;
  rig.vitals->weaponObj = &holder;
  rig.arsenal = &holder.AddComponent<PlayerArsenal>();
  rig.arsenal->inputState = rig.input;
  rig.sights->arsenal = rig.arsenal;
  auto& sway = holder.AddComponent<WeaponSway>();
  sway.sights = rig.sights;
  sway.viewAnimator = rig.pivot->GetComponent<ViewAnimator>();

  // Each listener outlives this function and so captures its own copy, tested on every shot.
  Ref<Animator> kick(rig.cameraAnimator);
  for (const RigFirearm& firearm : settings.firearms) {
    GameObject& object = holder.AddChild(std::string(firearm.name));
    auto& weapon = object.AddComponent<WeaponHandler>();
    weapon.weaponNumber = firearm.number;
    // A firearm starts full, with the reserve on top: 30 and 90 make 120 rounds.
    weapon.roundsInMagazine = weapon.magazineSize = firearm.magazine;
    weapon.reserveAmmo = firearm.reserve;
    weapon.damage = firearm.damage;
    weapon.roundsPerMinute = firearm.roundsPerMinute;
    weapon.eye = rig.camera;
    weapon.shooter = rig.body;
    weapon.inputState = rig.input;
    weapon.fireSound = settings.fireSound;
    weapon.reloadSound = settings.reloadSound;
    object.AddComponent<AudioSource>();
    weapon.AddShotListener([kick](const ShotReport&) {
      if (kick) kick->SetTrigger(kFireTrigger);
    });
    // Both lists grow together, so one index means the same firearm in each; the shop number is
    // separate.
    rig.arsenal->weapons.emplace_back(weapon);
    rig.firearms.push_back(&object);
  }
}

}  // namespace

// The returned rig only points at the scene's objects and must not be used after they are
// destroyed.
PlayerRig BuildPlayerRig(Scene& scene, const PlayerRigSettings& settings) {
  PlayerRig rig;
  GameObject& body = scene.CreateObject("Player");
  rig.body = &body;
  BuildBody(body, rig, settings);
  BuildView(body, rig);
  BuildWeapons(rig, settings);
  return rig;
}

}  // namespace fo
