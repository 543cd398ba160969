// The player's weapons: the firearms numbered like the shop (element n - 1 is weapon n), which of
// them the player carries, and the one in hand. Only the weapon in hand is shown.
//
// The arsenal takes its first weapon when it starts, after the loadout has marked the carried
// weapons when the player was created: the starting weapon when it is carried, else the carried
// weapon with the lowest number, else none. From then on each new press of the player's
// next-weapon input takes the next carried weapon in hand, and a weapon key takes that weapon if
// carried; a held press switches once, and a press while the game is frozen switches nothing.
#pragma once

#include <vector>

#include "platform/core/Component.h"

namespace fo {

class InputState;
class WeaponHandler;

class PlayerArsenal : public Component {
 public:
  FO_COMPONENT(PlayerArsenal)

  std::vector<Ref<WeaponHandler>> weapons;
  int startingWeapon = 1;
  int currentWeapon = 0;       // the number of the weapon in hand; 0 for none
  float switchTime = -16.0f;   // game time the weapon in hand was last changed
  Ref<InputState> inputState;  // the player's input; without one only code switches weapons

  void Describe(Fields& fields) override;
  void OnStart() override;
  void OnUpdate() override;

  // The weapon in hand, or nullptr.
  WeaponHandler* CurrentWeapon() const;
  // Takes weapon `number` in hand when the player carries it; false (and nothing changed)
  // otherwise.
  bool SelectWeapon(int number);
  // The next carried weapon after the one in hand, wrapping round.
  void SelectNextWeapon();

 private:
  WeaponHandler* WeaponNumbered(int number) const;
  bool Carries(int number) const;
  void ShowOnly(int number) const;

  bool switchHeld_ = false;  // the next-weapon input was down last frame
};

}  // namespace fo
