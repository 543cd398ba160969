// The mission's loadout: which firearms the player carries and which one is in hand at the
// start, from what the shop stored; and the firearms' figures against the shop's stat bars.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <initializer_list>

#include "front_end/FrontEndTestSupport.h"
#include "front_end/ShopWeapons.h"
#include "front_end/WeaponManager.h"
#include "platform/kit/Kit.h"

namespace fo {
namespace {

// Runs the loadout component in a scene holding one object per row of the firearm table, then
// reads what the arsenal carries and holds. The builder fills two lists in the same order, weapon
// handlers for the arsenal and game objects for the loadout. StartMission writes the stored choice
// first and loads the scene after it, because the loadout is decided as the scene starts. The last
// test needs no scene and compares the firearm table with the shop's.
struct Loadout : testing::FrontEndFixture {
  PlayerArsenal* arsenal = nullptr;

  Loadout() {
    runtime.engine().AddScene("mission", [this](Scene& scene) {
      GameObject& holder = scene.CreateObject("Weapons");
      arsenal = &holder.AddComponent<PlayerArsenal>();
      auto& loadout = holder.AddComponent<WeaponManager>();
      for (const MissionFirearm& firearm : kMissionFirearms) {
        GameObject& object = holder.AddChild(std::string(firearm.name));
        auto& weapon = object.AddComponent<WeaponHandler>();
        weapon.weaponNumber = firearm.number;
        arsenal->weapons.emplace_back(weapon);
        loadout.weapons.emplace_back(object);
      }
    });
  }
  void StartMission(std::initializer_list<int> owned, int weaponId) {
    // Numbers not listed keep the state of a fresh store, which counts as not owned; the empty
    // list relies on that.
    for (int n : owned)
      progress.SetWeapon(n, Progress::kUnlocked);
    progress.SetWeaponId(weaponId);
    runtime.engine().LoadScene(0);
    Frames(1);
  }
  // Lists the numbers in the arsenal's order, so the expected lists are in table order too.
  std::vector<int> Carried() const {
    std::vector<int> carried;
    for (const auto& weapon : arsenal->weapons) {
      if (weapon->carried) carried.push_back(weapon->weaponNumber);
    }
    return carried;
  }
};

TEST_F(Loadout, TheOwnedWeaponsAreCarriedAndTheEquippedOneIsInHand) {
  StartMission({1, 3, 6}, 3);
  EXPECT_THAT(Carried(), ::testing::ElementsAre(1, 3, 6));
  EXPECT_EQ(arsenal->startingWeapon, 3);
  EXPECT_EQ(arsenal->currentWeapon, 3);
}

TEST_F(Loadout, AStoredWeaponThatIsNotOwnedIsNotCarried) {
  // Weapon 4 is stored as equipped but not unlocked. It must be neither carried nor in hand, and
  // the choice falls to 1, the lower of 1 and 5.
  StartMission({1, 5}, 4);
  EXPECT_THAT(Carried(), ::testing::ElementsAre(1, 5));
  EXPECT_EQ(arsenal->currentWeapon, 1) << "the lowest-numbered weapon carried instead";
}

TEST_F(Loadout, NothingOwnedNothingInHand) {
  StartMission({}, 1);
  EXPECT_TRUE(Carried().empty());
  EXPECT_EQ(arsenal->CurrentWeapon(), nullptr);
}

// Weapon n is the shop's weapon n, and a higher damage or fire-rate bar always means a higher
// figure in play.
TEST(MissionFirearms, AreNumberedAsTheShopAndFollowItsBars) {
  constexpr std::size_t kDamageBar = 0;
  constexpr std::size_t kFireRateBar = 1;
  ASSERT_EQ(kMissionFirearms.size(), kShopWeapons.size());
  for (const MissionFirearm& firearm : kMissionFirearms) {
    const ShopWeapon* shop = FindShopWeapon(firearm.number);
    // Stops the test on a missing shop row, which also lets the pair loops below use the lookup's
    // result without a check.
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(firearm.name, shop->name);
    EXPECT_GT(firearm.magazine, 0);
    EXPECT_GT(firearm.reserve, 0);
  }
  for (const MissionFirearm& a : kMissionFirearms) {
    for (const MissionFirearm& b : kMissionFirearms) {
      const auto& bars_a = FindShopWeapon(a.number)->bars;
      const auto& bars_b = FindShopWeapon(b.number)->bars;
      // The loops visit every pair in both orders, so testing "less than" alone covers both
      // directions. Equal bars ask nothing of the figures.
      if (bars_a[kDamageBar] < bars_b[kDamageBar]) {
        EXPECT_LT(a.damage, b.damage) << a.name << " against " << b.name;
      }
      if (bars_a[kFireRateBar] < bars_b[kFireRateBar]) {
        EXPECT_LT(a.roundsPerMinute, b.roundsPerMinute) << a.name << " against " << b.name;
      }
    }
  }
}

}  // namespace
}  // namespace fo
