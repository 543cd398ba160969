/*
 * Sets up the first-person view on a rig that already exists and links each firearm's shots to
 * what they show. A second camera under the main one is created first, because the feedback needs
 * it; the marks and the feedback are then made once and shared by the listeners of all the
 * firearms. After that the work is done by those listeners: each reported shot goes to the
 * firearm's own flash, to the marks and to the hit marker.
 */
#include "player_view/FirstPersonView.h"

#include "platform/core/Core.h"
#include "platform/kit/Kit.h"
#include "platform/render/Camera.h"
#include "platform/render/MuzzleFlash.h"
#include "platform/ui/Ui.h"
#include "player_view/FirearmModels.h"
#include "player_view/ImpactMarks.h"
#include "player_view/PlayerRig.h"
#include "player_view/ViewFeedback.h"

namespace fo {
namespace {

// The firearm low and to the right at the hip; through the sights its sight line on the view's
// axis, a hand's breadth from the eye.
constexpr Vec3 kHip{0.14f, -0.09f, 0.3f};
// Zero across and up is enough to aim, because AddFirearmModel shifts each model until its sight
// line runs through the firearm object's origin. Only the distance ahead is chosen here.
constexpr Vec3 kSights{0.0f, 0.0f, 0.22f};

GameObject& AddWeaponCamera(GameObject& main) {
  constexpr int kBit = 1 << kFirstPersonLayer;
  // The layer's bit is taken from the main camera and given to the weapon camera alone; left in
  // both, the firearm would be drawn twice.
  if (auto* camera = main.GetComponent<Camera>()) camera->cullingMask &= ~kBit;
  GameObject& holder = main.AddChild("WeaponCamera");
  auto& camera = holder.AddComponent<Camera>();
  // Only depth is cleared, so the world's picture stays while the firearm is never hidden by
  // nearer walls.
  camera.clearFlags = CameraClear::kDepth;
  camera.depth = 1.0f;
  camera.fieldOfView = 55.0f;
  camera.nearClipPlane = 0.02f;
  camera.farClipPlane = 5.0f;
  camera.cullingMask = kBit;
  return holder;
}

ViewFeedback& AddFeedback(const PlayerRig& rig, GameObject& display, GameObject& weaponView) {
  // A canvas of its own below the display's: drawn under the display's labels and controls,
  // and hidden with the display all the same.
  GameObject& object = display.AddChild("ViewFeedback");
  object.setLayer(display.layer());
  object.AddComponent<Canvas>().sortOrder = -1;
  auto& feedback = object.AddComponent<ViewFeedback>();
  feedback.vitals = rig.vitals;
  feedback.arsenal = rig.arsenal;
  feedback.view = rig.camera;
  feedback.weaponView = &weaponView;
  SpriteLibrary* sprites = display.scene().engine().services().sprites;
  const auto sprite = [sprites](std::string_view path) {
    // Without a sprite library the sprites stay null and the rest of the view is still built.
    return sprites != nullptr ? sprites->Load(path) : nullptr;
  };
  feedback.crosshairSprite = sprite("Graphics/UI/Crosshair");
  feedback.hitMarkerSprite = sprite("Graphics/UI/HitMarker");
  feedback.scopeSprite = sprite("Graphics/UI/ScopeView");
  feedback.hurtSprites = {sprite("Graphics/UI/HurtTop"), sprite("Graphics/UI/HurtRight"),
                          sprite("Graphics/UI/HurtBottom"), sprite("Graphics/UI/HurtLeft")};
  return feedback;
}

}  // namespace

void AddFirstPersonView(const PlayerRig& rig, GameObject& display) {
  if (rig.camera == nullptr) return;
  GameObject& weapon_view = AddWeaponCamera(*rig.camera);
  if (rig.sights != nullptr) {
    rig.sights->hipPosition = kHip;
    rig.sights->sightsPosition = kSights;
  }
  if (rig.weaponHolder != nullptr) rig.weaponHolder->transform().setLocalPosition(kHip);
  Ref<ImpactMarks> marks(
      rig.camera->scene().CreateObject("ImpactMarks").AddComponent<ImpactMarks>());
  Ref<ViewFeedback> feedback(AddFeedback(rig, display, weapon_view));
  for (GameObject* firearm : rig.firearms) {
    auto* weapon = firearm->GetComponent<WeaponHandler>();
    // A firearm object without a WeaponHandler still gets a model, the first one, but reports no
    // shots.
    const int number = weapon != nullptr ? weapon->weaponNumber : 1;
    Ref<MuzzleFlash> flash(AddFirearmModel(*firearm, number, kFirstPersonLayer));
    if (weapon == nullptr) continue;
    // The listener holds its own copies of the references and tests each before use. A miss only
    // flashes; a hit on a body leaves its mark and shows the hit marker too.
    weapon->AddShotListener([flash, marks, feedback](const ShotReport& shot) {
      if (flash) flash->Flash();
      if (shot.hit && marks) marks->Mark(shot.point, shot.normal, shot.hitZone);
      if (shot.hitZone && feedback) feedback->ShowHit();
    });
  }
}

}  // namespace fo
