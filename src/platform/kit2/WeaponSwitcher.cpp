/*
 * Moves the player between the arsenal's firearms and this component's own list of weapons, and
 * starts melee blows and off-hand throws from input. currentWeapon is 0 while a firearm is in
 * hand, otherwise a place in the list counted from 1. SelectFirearm and SelectWeapon check a
 * choice and start the SwitchTo routine, which puts the old weapon away before it brings out the
 * new one. The switching and throwing flags keep input from starting a blow or a throw while
 * either is under way.
 */
#include "platform/kit2/WeaponSwitcher.h"

#include "platform/core/Engine.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/kit/InputState.h"
#include "platform/kit/PlayerArsenal.h"
#include "platform/kit/WeaponHandler.h"
#include "platform/kit2/GrenadeThrower.h"

namespace fo {

void WeaponSwitcher::Describe(Fields& fields) {
  fields("weapons", weapons);
  fields("arsenal", arsenal);
  fields("inputState", inputState);
  fields("currentWeapon", currentWeapon);
  fields("currentAmmo", currentAmmo);
  fields("ammo", ammo);
  fields("grenade", grenade);
  fields("lastGrenade", lastGrenade);
  fields("crosshair", crosshair);
  fields("retractTime", retractTime);
  fields("switching", switching);
  fields("grenadeThrower", grenadeThrower);
  fields("throwing", throwing);
}

// Every second-set weapon starts put away, unless the player carries no firearm at all.
void WeaponSwitcher::OnStart() {
  for (const Ref<GameObject>& weapon : weapons) {
    if (weapon) weapon->SetActive(false);
  }
  currentWeapon = 0;
  if (FirstCarriedFirearm(0) == 0) SelectWeapon(1);
}

// The touch control's flag stays set while the control is held, so only a new press counts. A
// throw of the off hand ends before anything else is taken in hand.
void WeaponSwitcher::OnUpdate() {
  if (!inputState) return;
  const bool pressed = inputState->selectNextPress;
  const bool new_press = pressed && !switchHeld_;
  switchHeld_ = pressed;
  // The held flag is updated before this return, so a press made while the game is paused or a
  // throw runs is used up and does not switch weapons later.
  if (engine().timeScale() <= 0.0f || throwing) return;
  if (new_press) SelectNextWeapon();
  if (inputState->selectWeaponPress > 0) SelectFirearm(inputState->selectWeaponPress);
  // Blows and off-hand throws go with a firearm only; with a weapon of the list in hand, or during
  // a switch, both inputs are ignored here.
  if (currentWeapon != 0 || switching) return;
  if (inputState->meleePress) StrikeWithFirearm();
  if (inputState->throwGrenadeHold && grenadeThrower && GrenadeReady()) {
    lastGrenade = static_cast<float>(engine().clock().timeSinceSceneLoad());
    Start(OffHandThrow(), "OffHandThrow");
  }
}

bool WeaponSwitcher::GrenadeReady() const {
  // The spacing counts from the start of the last throw, not its end, so holding the input throws
  // again once both the spacing and the running throw are over.
  return grenade >= 1 && engine().clock().timeSinceSceneLoad() > lastGrenade + kGrenadeSpacing;
}

void WeaponSwitcher::StrikeWithFirearm() const {
  WeaponHandler* firearm = arsenal ? arsenal->CurrentWeapon() : nullptr;
  GameObject* melee = firearm != nullptr ? firearm->gameObject().FindChild(kMeleeObject) : nullptr;
  if (melee == nullptr) return;
  melee->SetActive(true);
  melee->BroadcastMessage("melee");
}

// The firearm goes down while the off hand throws, and comes back up after.
Routine WeaponSwitcher::OffHandThrow() {
  throwing = true;
  HideFirearm();
  co_await Wait(GrenadeThrower::BeginThrow(*grenadeThrower));
  if (grenadeThrower) grenadeThrower->SetActive(false);
  // Selecting the arsenal's own current number again brings back the firearm hidden above. It is
  // skipped if a weapon of the list was taken in hand during the wait.
  if (arsenal && currentWeapon == 0) arsenal->SelectWeapon(arsenal->currentWeapon);
  throwing = false;
}

// With firearms 1 and 3 carried and two weapons in the list, repeated calls go from firearm 1 to
// firearm 3, then weapon 1, weapon 2 and back to firearm 1.
void WeaponSwitcher::SelectNextWeapon() {
  const int count = static_cast<int>(weapons.size());
  if (currentWeapon == 0) {
    const int in_hand = arsenal ? arsenal->currentWeapon : 0;
    if (const int next = FirstCarriedFirearm(in_hand); next != 0) {
      SelectFirearm(next);
    } else if (!SelectWeapon(1)) {
      SelectFirearm(FirstCarriedFirearm(0));
    }
    return;
  }
  if (currentWeapon < count) {
    SelectWeapon(currentWeapon + 1);
  } else if (!SelectFirearm(FirstCarriedFirearm(0))) {
    SelectWeapon(1);
  }
}

bool WeaponSwitcher::SelectFirearm(int number) {
  if (!arsenal || number <= 0) return false;
  const auto& firearms = arsenal->weapons;
  if (number > static_cast<int>(firearms.size())) return false;
  const WeaponHandler* firearm = firearms[static_cast<std::size_t>(number - 1)].get();
  if (firearm == nullptr || !firearm->carried) return false;
  // What is already in hand counts as selected without a new switch. During a switch this does not
  // hold, as the running one may be heading elsewhere.
  if (currentWeapon == 0 && number == arsenal->currentWeapon && !switching) return true;
  // The new choice replaces a switch still running. If that one was waiting for a retract, the old
  // weapon is still current, so it is told to retract again and the wait starts over.
  StopRoutine("SwitchTo");
  Start(SwitchTo(0, number), "SwitchTo");
  return true;
}

bool WeaponSwitcher::SelectWeapon(int index) {
  if (index < 1 || index > static_cast<int>(weapons.size())) return false;
  if (!weapons[static_cast<std::size_t>(index - 1)]) return false;
  if (index == currentWeapon && !switching) return true;
  StopRoutine("SwitchTo");
  Start(SwitchTo(index, 0), "SwitchTo");
  return true;
}

GameObject* WeaponSwitcher::CurrentWeapon() const {
  if (currentWeapon < 1 || currentWeapon > static_cast<int>(weapons.size())) return nullptr;
  return weapons[static_cast<std::size_t>(currentWeapon - 1)].get();
}

Routine WeaponSwitcher::SwitchTo(int weapon, int firearm) {
  switching = true;
  if (GameObject* out = CurrentWeapon()) {
    out->BroadcastMessage("doRetract");
    co_await Wait(retractTime);
    out->SetActive(false);
  } else {
    HideFirearm();
  }
  // Changed only after the old weapon is away, because CurrentWeapon() reads it above to find what
  // to retract.
  currentWeapon = weapon;
  if (GameObject* in = CurrentWeapon()) {
    in->SetActive(true);
    in->BroadcastMessage("doNormal");
  } else if (arsenal) {
    arsenal->SelectWeapon(firearm);
    ShowCrosshair(true);
  }
  switching = false;
}

// Looks upwards from the number after the given one and does not wrap round; passing 0 searches
// them all, and a result of 0 means none was found.
int WeaponSwitcher::FirstCarriedFirearm(int after) const {
  if (!arsenal) return 0;
  const auto& firearms = arsenal->weapons;
  for (int number = after + 1; number <= static_cast<int>(firearms.size()); ++number) {
    const WeaponHandler* firearm = firearms[static_cast<std::size_t>(number - 1)].get();
    if (firearm != nullptr && firearm->carried) return number;
  }
  return 0;
}

void WeaponSwitcher::HideFirearm() const {
  if (!arsenal) return;
  if (WeaponHandler* firearm = arsenal->CurrentWeapon()) firearm->gameObject().SetActive(false);
}

// An empty table first gets a zero for each weapon in the list. Weapon 2 is counted at index 1;
// with a firearm in hand no count changes.
void WeaponSwitcher::PrepareAmmo(int change) {
  if (ammo.empty()) ammo.assign(weapons.size(), 0);
  if (currentWeapon >= 1 && currentWeapon <= static_cast<int>(ammo.size()))
    ammo[static_cast<std::size_t>(currentWeapon - 1)] += change;
}

void WeaponSwitcher::ShowCrosshair(bool shown) const {
  if (crosshair) crosshair->SetActive(shown);
}

}  // namespace fo
