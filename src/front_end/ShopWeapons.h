// The weapon shop's table of the six firearms. The number (1..6) is the key to everything: the
// button name, the ownership key, the display model, lock and tag, and the firearm's number in a
// mission's arsenal. Prices are texts: they are written into labels and parsed back at purchase.
#pragma once

#include <array>
#include <string_view>

namespace fo {

inline constexpr int kShopWeaponCount = 6;
inline constexpr int kStatBarCount = 5;
inline constexpr int kStatSegments = 5;

struct ShopWeapon {
  int number;
  std::string_view name;       // the button's name and the selection's key
  std::string_view goldPrice;  // a cash price is always ten times the gold price
  std::string_view cashPrice;
  std::array<int, kStatBarCount> bars;  // lit segments of each stat bar, of 5
};

inline constexpr std::array<ShopWeapon, kShopWeaponCount> kShopWeapons{{
    {1, "SCRifle", "3500", "35000", {4, 4, 3, 4, 3}},
    {2, "AMRifle", "4500", "45000", {4, 3, 4, 3, 3}},
    {3, "CQ16", "5500", "55000", {4, 4, 3, 5, 3}},
    {4, "SMG", "6500", "65000", {5, 4, 4, 3, 4}},
    {5, "SMG3", "7500", "75000", {3, 4, 4, 5, 5}},
    {6, "Slugger", "8500", "85000", {5, 4, 4, 5, 5}},
}};

// The captions of the five stat bars, left to right.
inline constexpr std::array<std::string_view, kStatBarCount> kStatBarCaptions{
    "DAMAGE", "FIRE RATE", "ACCURACY", "RANGE", "MOBILITY"};

// The weapon of that button name, or of that number; null when there is none.
const ShopWeapon* FindShopWeapon(std::string_view name);
const ShopWeapon* FindShopWeapon(int number);

}  // namespace fo
