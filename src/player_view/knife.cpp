/*
 * Turns held buttons into slashes, grip switches and grenade throws, coordinated by two pieces of
 * state: the clip player's isPlaying gates the actions and retract picks the pose. OnCreate
 * resolves the linked components; OnStart and each doNormal message then go through Draw, which
 * loads the knife's numbers into the HitScanner that later deals the blow. OnUpdate eases cameras
 * and pose and starts the actions, while the delayed strike and the throw go on as routines that
 * wait across frames. Without a Draw before it, a slash would strike with whatever numbers the
 * HitScanner already held.
 */
#include "player_view/knife.h"

#include "platform/animation/ModelAnimation.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/kit/AimDownSights.h"
#include "platform/kit/InputState.h"
#include "platform/kit2/Kit2.h"
#include "platform/math/Math.h"
#include "platform/render/Camera.h"

namespace fo {
namespace {

constexpr float kAxisHeld = 0.1f;

}  // namespace

// sights, fireControl and mainCamera_ are not listed: the first two have to be set from code, and
// OnCreate finds the third.
void knife::Describe(Fields& fields) {
  fields("normalposition", normalposition);
  fields("speed", speed);
  fields("player", player);
  fields("myAudioSource", myAudioSource);
  fields("fireAudioSource", fireAudioSource);
  fields("fireSounds", fireSounds);
  fields("readySound", readySound);
  fields("fireAnimsA", fireAnimsA);
  fields("fireAnimsB", fireAnimsB);
  fields("hideA", hideA);
  fields("hideB", hideB);
  fields("readytoA", readytoA);
  fields("switchA", switchA);
  fields("switchB", switchB);
  fields("normalFOV", normalFOV);
  fields("weaponnormalFOV", weaponnormalFOV);
  fields("isA", isA);
  fields("inaccuracy", inaccuracy);
  fields("force", force);
  fields("damage", damage);
  fields("range", range);
  fields("retractPos", retractPos);
  fields("retract", retract);
  fields("rayfirer", rayfirer);
  fields("grenadethrower", grenadethrower);
  fields("wantedrotation", wantedrotation);
  fields("runXrotation", runXrotation);
  fields("runYrotation", runYrotation);
  fields("runposition", runposition);
  fields("weaponfirer", weaponfirer);
  fields("inventory", inventory);
  fields("weaponcamera", weaponcamera);
  fields("bodyController", bodyController);
  fields("myanimation", myanimation);
  fields("slashes", slashes);
}

void knife::OnCreate() {
  if (rayfirer) weaponfirer = rayfirer->GetComponent<HitScanner>();
  if (player) bodyController = player->GetComponent<BodyController>();
  myanimation = gameObject().GetComponent<ModelAnimation>();
  scene().ForEachObject([this](GameObject& object) {
    // A tagged object without a Camera leaves the reference empty, so the search goes on to the
    // next one.
    if (!mainCamera_ && object.CompareTag(kMainCameraTag))
      mainCamera_ = object.GetComponent<Camera>();
  });
}

void knife::OnStart() {
  if (myanimation) myanimation->Stop();
  Draw();
}

bool knife::OnMessage(const Message& message) {
  if (message.Is("doNormal")) {
    retract = false;
    Draw();
    return true;
  }
  // Only the clip starts here, chosen by the grip now held; isA keeps its value until the next
  // Draw sets it back to grip A.
  if (message.Is("doRetract")) {
    if (myanimation) myanimation->Play(isA ? hideA : hideB);
    return true;
  }
  return false;
}

// Put away in the middle of a throw, the knife takes the off hand with it.
void knife::OnDisable() {
  retract = false;
  if (grenadethrower) grenadethrower->SetActive(false);
}

// Restarts from grip A whatever the knife was doing. Clips are stopped first, so the draw clip
// replaces a half-played slash instead of waiting for it.
void knife::Draw() {
  if (myAudioSource) myAudioSource->Stop();
  if (fireAudioSource) fireAudioSource->Stop();
  retract = false;
  if (myanimation) myanimation->Stop();
  if (!weaponfirer && rayfirer) weaponfirer = rayfirer->GetComponent<HitScanner>();
  if (weaponfirer) {
    // These are copies: a change to damage or range while the knife is out reaches the HitScanner
    // only at the next draw.
    weaponfirer->inaccuracy = inaccuracy;
    weaponfirer->damage = damage;
    weaponfirer->range = range;
    weaponfirer->force = force;
    weaponfirer->projectilecount = 1;
  }
  if (!inventory && player) {
    inventory = player->GetComponent<WeaponSwitcher>();
    if (inventory) inventory->PrepareAmmo(-1);
  }
  if (inventory) inventory->ShowCrosshair(false);
  if (myAudioSource) {
    myAudioSource->loop = false;
    myAudioSource->clip = readySound;
    myAudioSource->Play();
  }
  if (myanimation) myanimation->Play(readytoA);
  isA = true;
}

// Nothing moves and no key counts while the game is frozen.
void knife::OnUpdate() {
  const float dt = engine().clock().deltaTime;
  if (dt <= 0.0f) return;
  if (inventory) inventory->currentAmmo = 0;
  KeepFieldsOfView(dt);
  // WantsGrenade is true only when inventory is set, so the next line uses it without a test.
  if (WantsGrenade()) {
    inventory->lastGrenade = static_cast<float>(engine().clock().timeSinceSceneLoad());
    Start(ThrowGrenade(), "ThrowGrenade");
  }
  Pose(dt);
  // The grip switch comes first, so with both buttons held it starts its clip and Slash then finds
  // the clip player busy.
  if (Held(InputState::kAimButton)) SwitchGrip();
  if (Held(InputState::kFireButton) || (fireControl != nullptr && *fireControl)) Slash();
}

bool knife::Held(std::string_view name) const {
  const Input* input = services().input;
  return input != nullptr && (input->GetButton(name) || input->GetAxis(name) > kAxisHeld);
}

// Each frame closes the share 2 * dt of the remaining gap, so the change slows near its goal: at
// dt = 0.02 a view at 40 degrees heading for 65 moves 4 percent of 25, to 41.
void knife::KeepFieldsOfView(float dt) const {
  const float normal = sights ? sights->defaultFov : normalFOV;
  if (Camera* main = mainCamera_.get())
    main->fieldOfView = Lerp(main->fieldOfView, normal, 2.0f * dt);
  if (weaponcamera)
    weaponcamera->fieldOfView = Lerp(weaponcamera->fieldOfView, weaponnormalFOV, 2.0f * dt);
}

bool knife::WantsGrenade() const {
  const Input* input = services().input;
  if (input == nullptr || !input->GetButton(InputState::kThrowGrenadeButton)) return false;
  if (myanimation && myanimation->isPlaying()) return false;
  return inventory && inventory->GrenadeReady();
}

void knife::Pose(float dt) {
  const float step = speed * dt;
  Transform& model = transform();
  if (retract) {
    model.setLocalPosition(MoveTowards(model.localPosition(), retractPos, 2.0f * step));
  } else if (bodyController && bodyController->running) {
    model.setLocalPosition(MoveTowards(model.localPosition(), runposition, step));
    wantedrotation = Vec3(runXrotation, runYrotation, 0.0f);
  } else {
    wantedrotation = Vec3(0.0f);
    model.setLocalPosition(MoveTowards(model.localPosition(), normalposition, step));
  }
  model.setLocalRotation(QuatLerp(model.localRotation(), Euler(wantedrotation), 3.0f * step));
}

void knife::SwitchGrip() {
  if (myanimation && myanimation->isPlaying()) return;
  if (myanimation) myanimation->Play(isA ? switchB : switchA);
  isA = !isA;
  if (myAudioSource) myAudioSource->PlayOneShot(readySound, 1.0f);
}

void knife::Slash() {
  if (myanimation && myanimation->isPlaying()) return;
  RandomGenerator& random = engine().random();
  if (fireAudioSource && !fireSounds.empty()) {
    // The pick indexes the list directly, so Range's upper bound has to be exclusive.
    const int pick = random.Range(0, static_cast<int>(fireSounds.size()));
    fireAudioSource->clip = fireSounds[static_cast<std::size_t>(pick)];
    fireAudioSource->pitch = 0.98f + random.Value() * 0.1f;
    fireAudioSource->Play();
  }
  const std::vector<std::string>& slashes_of_grip = isA ? fireAnimsA : fireAnimsB;
  if (myanimation && !slashes_of_grip.empty()) {
    const int pick = random.Range(0, static_cast<int>(slashes_of_grip.size()));
    myanimation->clip = slashes_of_grip[static_cast<std::size_t>(pick)];
    myanimation->Play();
  }
  ++slashes;
  Start(DelayedStrike(), "DelayedStrike");
}

Routine knife::DelayedStrike() {
  // The HitScanner is looked at only after the wait, so the blow uses the numbers it holds at that
  // moment.
  co_await Wait(kStrikeDelay);
  if (weaponfirer) weaponfirer->MeleeStrike();
}

Routine knife::ThrowGrenade() {
  retract = true;
  GameObject* thrower = grenadethrower.get();
  if (thrower == nullptr) {
    retract = false;
    co_return;
  }
  // BeginThrow runs at once and returns the seconds to wait; only after them does the knife come
  // back and the thrower go inactive.
  co_await Wait(GrenadeThrower::BeginThrow(*thrower));
  retract = false;
  thrower->SetActive(false);
}

}  // namespace fo
