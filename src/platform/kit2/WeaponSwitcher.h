// The player's weapon switch over both sets he carries: first the firearms of the arsenal (the
// loadout's, in their shop numbers), then the second set's weapons (the knife), round and round
// on each new press of the next-weapon input; a weapon key takes that firearm. It also keeps
// what the second set shares: the ammunition table, the grenades and when the last one went, and
// the crosshair.
//
// A weapon of the second set is told `doRetract` when it is put away and `doNormal` once it is
// out, and is hidden for the time in between; a firearm is simply hidden and shown. The switch
// owns the arsenal's input: give the arsenal none, or both would switch on one press.
//
// With a firearm in hand the switcher also gives it the second set's close combat: the melee
// input shows the firearm's "Melee" object and sends it `melee`, and the grenade input throws a
// grenade with the off hand (the firearm lowered meanwhile), at most one a second, as the knife
// does.
#pragma once

#include <vector>

#include "platform/core/Component.h"

namespace fo {

class InputState;
class PlayerArsenal;

class WeaponSwitcher : public Component {
 public:
  FO_COMPONENT(WeaponSwitcher)

  std::vector<Ref<GameObject>> weapons;  // the second set, in switch order
  Ref<PlayerArsenal> arsenal;            // the firearms, which come first
  Ref<InputState> inputState;            // without one only code switches
  int currentWeapon = 0;       // 0: a firearm of the arsenal is in hand; n: weapons[n - 1]
  int currentAmmo = 0;         // what the weapon in hand shows as its ammunition
  std::vector<int> ammo;       // the ammunition table, an entry per weapon of the second set
  int grenade = 3;             // grenades left
  float lastGrenade = -16.0f;  // seconds since the scene was loaded when the last one went
  Ref<GameObject> crosshair;   // hidden while a weapon that needs none is out
  float retractTime = 0.35f;   // seconds a weapon takes to be put away
  bool switching = false;
  Ref<GameObject> grenadeThrower;  // the off hand, shown while it throws
  bool throwing = false;           // an off-hand throw is under way

  static constexpr float kGrenadeSpacing = 1.0f;  // seconds between two grenades at least
  static constexpr std::string_view kMeleeObject = "Melee";

  void Describe(Fields& fields) override;
  void OnStart() override;
  void OnUpdate() override;

  // The next weapon after the one in hand, over both sets.
  void SelectNextWeapon();
  // Takes firearm `number` of the arsenal in hand, if carried; false otherwise.
  bool SelectFirearm(int number);
  // Takes weapon `index` (from 1) of the second set in hand; false when there is none.
  bool SelectWeapon(int index);
  // The second set's weapon in hand, or nullptr while a firearm is.
  GameObject* CurrentWeapon() const;

  // Creates the ammunition table (0 for each weapon) when it is empty, then adds `change` to
  // the entry of the weapon in hand.
  void PrepareAmmo(int change);
  void ShowCrosshair(bool shown) const;
  // Whether a grenade may go now: one left, and a second since the last.
  bool GrenadeReady() const;

 private:
  Routine SwitchTo(int weapon, int firearm);
  Routine OffHandThrow();
  void StrikeWithFirearm() const;
  int FirstCarriedFirearm(int after) const;
  void HideFirearm() const;

  bool switchHeld_ = false;
};

}  // namespace fo
