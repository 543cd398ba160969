/*
 * Start-up, the next-weapon search and the weapon keys all switch through SelectWeapon, which
 * turns down a weapon not carried, stamps the time of a real change and shows that weapon alone.
 * Weapon numbers start at 1, so 0 can mean an empty hand.
 */
#include "platform/kit/PlayerArsenal.h"

#include "platform/core/Engine.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/kit/InputState.h"
#include "platform/kit/WeaponHandler.h"

namespace fo {

void PlayerArsenal::Describe(Fields& fields) {
  fields("weapons", weapons);
  fields("startingWeapon", startingWeapon);
  fields("currentWeapon", currentWeapon);
  fields("switchTime", switchTime);
  fields("inputState", inputState);
}

void PlayerArsenal::OnStart() {
  currentWeapon = 0;
  if (!SelectWeapon(startingWeapon)) SelectNextWeapon();
  // With nothing carried no selection has run, and this call with 0 hides every weapon.
  ShowOnly(currentWeapon);
}

// The touch control's flag stays set while the control is held, so only a new press counts.
void PlayerArsenal::OnUpdate() {
  const bool pressed = inputState && inputState->selectNextPress;
  const bool running = engine().timeScale() > 0.0f;
  if (pressed && !switchHeld_ && running) SelectNextWeapon();
  // Recorded even while frozen, so a press begun then and held on does not switch when time
  // resumes.
  switchHeld_ = pressed;
  if (inputState && inputState->selectWeaponPress > 0 && running) {
    SelectWeapon(inputState->selectWeaponPress);
  }
}

WeaponHandler* PlayerArsenal::WeaponNumbered(int number) const {
  if (number < 1 || static_cast<std::size_t>(number) > weapons.size()) return nullptr;
  return weapons[static_cast<std::size_t>(number - 1)].get();
}

bool PlayerArsenal::Carries(int number) const {
  const WeaponHandler* weapon = WeaponNumbered(number);
  return weapon != nullptr && weapon->carried;
}

WeaponHandler* PlayerArsenal::CurrentWeapon() const {
  // Carrying is checked again here, so a weapon no longer carried is not handed out.
  return Carries(currentWeapon) ? WeaponNumbered(currentWeapon) : nullptr;
}

bool PlayerArsenal::SelectWeapon(int number) {
  if (!Carries(number)) return false;
  if (number != currentWeapon) switchTime = static_cast<float>(engine().clock().time);
  currentWeapon = number;
  ShowOnly(number);
  return true;
}

void PlayerArsenal::SelectNextWeapon() {
  const int count = static_cast<int>(weapons.size());
  for (int step = 1; step <= count; ++step) {
    // With 4 weapons and number 3 in hand the order is 4, 1, 2, 3; from 0 it is 1 to 4. The weapon
    // in hand comes last, so a lone weapon is simply selected again and switchTime stays.
    const int candidate = (currentWeapon + step - 1) % count + 1;
    if (SelectWeapon(candidate)) return;
  }
}

void PlayerArsenal::ShowOnly(int number) const {
  for (std::size_t i = 0; i < weapons.size(); ++i) {
    if (WeaponHandler* weapon = weapons[i].get()) {
      weapon->gameObject().SetActive(static_cast<int>(i) + 1 == number);
    }
  }
}

}  // namespace fo
