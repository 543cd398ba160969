// The mission's loadout: on the object that carries the player's arsenal, it hands the arsenal
// the firearms the player owns and the equipped one as the starting weapon, once, when the
// player is created and before the arsenal takes its first weapon in hand.
//
// The mission's six firearms are numbered as the shop numbers them (kMissionFirearms), so that
// weapon n bought in the shop is weapon n in hand; their figures follow the shop's stat bars.
#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"

namespace fo {

// One firearm as a mission builds it. A higher damage or fire-rate bar in the shop always means a
// higher figure here; weapons that share a bar may differ within it.
struct MissionFirearm {
  int number;
  std::string_view name;  // the shop's name of the weapon
  int magazine;           // rounds in a full magazine
  int reserve;            // rounds carried besides the magazine at the start
  float damage;           // per round
  float roundsPerMinute;
};

inline constexpr std::array<MissionFirearm, 6> kMissionFirearms{{
    {1, "SCRifle", 30, 90, 30.0f, 600.0f},
    {2, "AMRifle", 10, 40, 40.0f, 240.0f},
    {3, "CQ16", 30, 120, 34.0f, 700.0f},
    {4, "SMG", 32, 128, 46.0f, 800.0f},
    {5, "SMG3", 40, 160, 22.0f, 850.0f},
    {6, "Slugger", 8, 32, 60.0f, 450.0f},
}};

class WeaponManager : public Component {
 public:
  FO_COMPONENT(WeaponManager)

  // Element n - 1 is weapon n and carries its WeaponHandler.
  std::vector<Ref<GameObject>> weapons;

  void Describe(Fields& fields) override;
  void OnCreate() override;

  // Marks every owned weapon carried and makes `weaponId` the arsenal's starting weapon. A
  // weapon that is not owned stays uncarried even when it is `weaponId`; the arsenal then starts
  // with the lowest-numbered weapon the player carries.
  void EnableSelectedWeapon(int weaponId);
};

}  // namespace fo
