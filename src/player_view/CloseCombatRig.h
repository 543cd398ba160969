// What close combat adds to the player the rig built (PlayerRig.h), and what makes the mission's
// explosions. The mission scene's builder calls BuildCloseCombat once, after the rig and its
// first-person view (FirstPersonView.h), whose weapon camera draws the knife and the off hand:
//
//   Player            + BodyController, WeaponSwitcher (both sets), AutoFireHandler,
//                       PlayerAvatar; Avatar: the soldiers' figure, seen in third person
//     ...Main Camera  + CameraFade1, MissionFadeIn; WeaponCamera + CameraFade2
//       Striker         the knife's and the butt strokes' HitScanner, along the view
//       GrenadeThrower  the off hand (hidden but while it throws), its animator and hand
//       Weapons
//         each firearm  + Melee: its butt stroke (meleeWeapon)
//         Knife         knife, its clip player and sounds; Blade, the model it swings
#pragma once

#include <functional>

#include "platform/kit2/Explosive.h"

namespace fo {

struct PlayerRig;
class AutoFireHandler;
class BodyController;
class GameObject;
class GrenadeThrower;
class Scene;
class WeaponSwitcher;
class knife;

struct CloseCombatSettings {
  const bool* fireControl = nullptr;  // the on-screen fire control, which also slashes
  // Builds the figure others see of the player in third person under the holder it is given
  // (the mission scene gives the soldiers' figure in the player's colours); without one the
  // player has no body to see in third person.
  std::function<void(GameObject& holder)> avatarFigure;
};

struct CloseCombat {
  BodyController* body = nullptr;
  WeaponSwitcher* switcher = nullptr;
  AutoFireHandler* autoFire = nullptr;
  GrenadeThrower* thrower = nullptr;
  knife* blade = nullptr;
};

// An explosion object where asked: its sound, its blast (explosionForce) and a flash.
ExplosionMaker MakeExplosions();

CloseCombat BuildCloseCombat(Scene& scene, const PlayerRig& rig,
                             const CloseCombatSettings& settings);

}  // namespace fo
