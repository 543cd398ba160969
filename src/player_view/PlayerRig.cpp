#include "player_view/PlayerRig.h"

#include <string>

#include "platform/audio/Audio.h"
#include "platform/core/Core.h"
#include "platform/kit/Kit.h"
#include "platform/render/Camera.h"

namespace fo {

PlayerRig BuildPlayerRig(Scene& scene, const PlayerRigSettings& settings) {
  PlayerRig rig;
  GameObject& body = scene.CreateObject("Player");
  body.setTag("Player");
  rig.body = &body;
  rig.vitals = &body.AddComponent<PlayerVitals>();
  rig.input = &body.AddComponent<InputState>();
  rig.input->touchFlags = settings.touchFlags;
  rig.input->storedSensitivity = settings.storedSensitivity;

  GameObject& pivot = body.AddChild("CameraPivot");
  pivot.transform().setLocalPosition({0.0f, 1.6f, 0.0f});
  rig.pivot = &pivot;
  rig.look = &pivot.AddComponent<LookController>();
  rig.look->inputState = rig.input;
  GameObject& camera = pivot.AddChild("Main Camera");
  camera.setTag("MainCamera");
  camera.AddComponent<Camera>();
  camera.AddComponent<AudioListener>();
  rig.camera = &camera;

  GameObject& holder = camera.AddChild("Weapons");
  holder.transform().setLocalPosition({0.25f, -0.25f, 0.5f});
  rig.weaponHolder = &holder;
  rig.vitals->weaponObj = &holder;
  rig.arsenal = &holder.AddComponent<PlayerArsenal>();
  rig.arsenal->inputState = rig.input;
  for (const RigFirearm& firearm : settings.firearms) {
    GameObject& object = holder.AddChild(std::string(firearm.name));
    auto& weapon = object.AddComponent<WeaponHandler>();
    weapon.weaponNumber = firearm.number;
    weapon.roundsInMagazine = weapon.magazineSize = firearm.magazine;
    weapon.reserveAmmo = firearm.reserve;
    weapon.damage = firearm.damage;
    weapon.roundsPerMinute = firearm.roundsPerMinute;
    rig.arsenal->weapons.emplace_back(weapon);
    rig.firearms.push_back(&object);
  }
  return rig;
}

}  // namespace fo
