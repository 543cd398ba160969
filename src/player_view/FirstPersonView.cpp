#include "player_view/FirstPersonView.h"

#include "platform/core/Core.h"
#include "platform/kit/Kit.h"
#include "platform/render/Camera.h"
#include "platform/ui/Ui.h"
#include "player_view/FirearmModels.h"
#include "player_view/ImpactMarks.h"
#include "player_view/PlayerRig.h"
#include "player_view/ViewFeedback.h"

namespace fo {

void AddFirstPersonView(const PlayerRig& rig) {
  if (rig.camera == nullptr) return;
  constexpr int kBit = 1 << kFirstPersonLayer;
  if (auto* main = rig.camera->GetComponent<Camera>()) main->cullingMask &= ~kBit;
  GameObject& holder = rig.camera->AddChild("WeaponCamera");
  auto& camera = holder.AddComponent<Camera>();
  camera.clearFlags = CameraClear::kDepth;
  camera.depth = 1.0f;
  camera.fieldOfView = 55.0f;
  camera.nearClipPlane = 0.02f;
  camera.farClipPlane = 5.0f;
  camera.cullingMask = kBit;
  for (GameObject* firearm : rig.firearms) {
    const auto* weapon = firearm->GetComponent<WeaponHandler>();
    AddFirearmModel(*firearm, weapon != nullptr ? weapon->weaponNumber : 1, kFirstPersonLayer);
  }
  rig.camera->scene().CreateObject("ImpactMarks").AddComponent<ImpactMarks>();
}

ViewFeedback& AddViewFeedback(const PlayerRig& rig, GameObject& display) {
  GameObject& object = display.AddChild("ViewFeedback");
  object.AddComponent<UiRect>().Stretch();
  auto& feedback = object.AddComponent<ViewFeedback>();
  feedback.vitals = rig.vitals;
  feedback.arsenal = rig.arsenal;
  feedback.view = rig.camera;
  SpriteLibrary* sprites = display.scene().engine().services().sprites;
  const auto sprite = [sprites](std::string_view path) {
    return sprites != nullptr ? sprites->Load(path) : nullptr;
  };
  feedback.crosshairSprite = sprite("Graphics/UI/Crosshair");
  feedback.hitMarkerSprite = sprite("Graphics/UI/HitMarker");
  feedback.hurtSprites = {sprite("Graphics/UI/HurtTop"), sprite("Graphics/UI/HurtRight"),
                          sprite("Graphics/UI/HurtBottom"), sprite("Graphics/UI/HurtLeft")};
  return feedback;
}

}  // namespace fo
