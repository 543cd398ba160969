// The bot's errand to the weapon shop between missions, as a player saves up his rewards: when
// the purse on the level selection could pay for the firearm it wants next (by the prices it read
// on its last visit; the first visit is to look), it goes to the main menu and into the shop,
// looks at the best-rated firearm it does not own, buys it when the purse pays (gold first, then
// cash), puts the best one it owns in hand and goes back to play. One visit per return to the
// menu, one purchase per visit.
//
// Its rating of the six: a round to the head kills at once, and a long magazine and reserve are
// worth more than a slow heavy round. SMG3 does neither and is left alone.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "platform/core/Object.h"

namespace fo {

class GameObject;
class LevelSelection;
class MenuUI;
class Scene;
class WeaponSelection;

class BotShopper {
 public:
  static constexpr std::array<std::string_view, 5> kRating = {"SMG", "CQ16", "Slugger", "AMRifle",
                                                              "SCRifle"};

  // The button the errand wants clicked now in the menu scene, or "" when it wants none (the bot
  // then plays on).
  std::string_view Wanted(const Scene& scene);
  // The bot clicked `name`.
  void Clicked(std::string_view name);
  // On an errand: nothing else is to be clicked in the menu meanwhile.
  bool busy() const { return step_ != Step::kIdle; }

 private:
  enum class Step : std::uint8_t {
    kIdle,
    kToMainMenu,
    kToShop,
    kBrowse,
    kRead,
    kBuy,
    kEquip,
    kLeave
  };

  void Find(const Scene& scene);
  bool Owns(std::string_view weapon) const;
  bool WorthAVisit() const;
  std::string_view Browse();
  std::string_view Read();
  std::string_view Equip();
  void Visited();

  std::uint64_t serial_ = 0;
  Ref<LevelSelection> levelSelection_;
  Ref<MenuUI> mainMenu_;
  Ref<WeaponSelection> shop_;
  Step step_ = Step::kIdle;
  std::uint64_t visitedSerial_ = 0;  // the menu scene shopped in last
  std::size_t looking_ = 0;          // the rating's firearm looked at
  std::string_view buy_;             // "GoldPrice" or "CashPrice"
  // The cheapest wanted firearm as last seen; 0 before the first visit, -1 when none is left.
  int cheapestGold_ = 0;
  int cheapestCash_ = 0;
  int seenGold_ = -1;
  int seenCash_ = -1;
};

}  // namespace fo
