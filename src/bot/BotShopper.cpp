#include "bot/BotShopper.h"

#include <charconv>
#include <string>

#include "front_end/MenuUI.h"
#include "front_end/ShopWeapons.h"
#include "front_end/WeaponSelection.h"
#include "missions/LevelSelection.h"
#include "platform/core/Core.h"
#include "platform/ui/Ui.h"

namespace fo {
namespace {

// The whole number a label shows, or -1.
int Shows(const Ref<Text>& label) {
  const Text* text = label.get();
  if (text == nullptr) return -1;
  int value = -1;
  const std::string& shown = text->text;
  std::from_chars(shown.data(), shown.data() + shown.size(), value);
  return value;
}

bool Shown(const Ref<LevelSelection>& panel) {
  return panel && panel->gameObject().activeInHierarchy();
}
bool Shown(const Ref<MenuUI>& panel) {
  return panel && panel->gameObject().activeInHierarchy();
}
bool Shown(const Ref<WeaponSelection>& panel) {
  return panel && panel->gameObject().activeInHierarchy();
}

}  // namespace

void BotShopper::Find(const Scene& scene) {
  if (scene.serial() == serial_) return;
  serial_ = scene.serial();
  levelSelection_ = scene.FindComponent<LevelSelection>();
  mainMenu_ = scene.FindComponent<MenuUI>();
  shop_ = scene.FindComponent<WeaponSelection>();
  step_ = Step::kIdle;
}

// A firearm is owned when its button's lock is hidden, as the shop's list shows it.
bool BotShopper::Owns(std::string_view weapon) const {
  const WeaponSelection* shop = shop_.get();
  const ShopWeapon* entry = FindShopWeapon(weapon);
  if (shop == nullptr || entry == nullptr) return false;
  const auto index = static_cast<std::size_t>(entry->number - 1);
  if (index >= shop->weaponLocks.size()) return false;
  const GameObject* lock = shop->weaponLocks[index].get();
  return lock != nullptr && !lock->activeInHierarchy();
}

bool BotShopper::WorthAVisit() const {
  const LevelSelection* panel = levelSelection_.get();
  if (panel == nullptr) return false;
  // Prices not seen yet: worth a look once there is money to spend.
  const int gold = Shows(panel->gold);
  const int cash = Shows(panel->cash);
  if (cheapestGold_ == 0 && cheapestCash_ == 0) return gold > 0 || cash > 0;
  return (cheapestGold_ > 0 && gold >= cheapestGold_) ||
         (cheapestCash_ > 0 && cash >= cheapestCash_);
}

std::string_view BotShopper::Wanted(const Scene& scene) {
  Find(scene);
  if (!shop_ || !mainMenu_ || !levelSelection_) return {};
  switch (step_) {
    case Step::kIdle:
      if (visitedSerial_ == serial_ || !Shown(levelSelection_) || !WorthAVisit()) return {};
      step_ = Step::kToMainMenu;
      [[fallthrough]];
    case Step::kToMainMenu:
      if (Shown(levelSelection_)) return "Cross";
      if (Shown(mainMenu_)) return "Weapon";
      return {};
    case Step::kToShop:
      return Shown(shop_) ? Browse() : std::string_view{};
    case Step::kBrowse:
      return Browse();
    case Step::kRead:
      return Read();
    case Step::kBuy:
      return buy_;
    case Step::kEquip:
      return Equip();
    case Step::kLeave:
      return Shown(shop_) ? "Cross" : std::string_view{};
  }
  return {};
}

// The best-rated firearm not owned, clicked to see its prices; the ones below it are not worth
// the money while it is still to be bought.
std::string_view BotShopper::Browse() {
  if (step_ == Step::kToShop) {
    looking_ = 0;
    while (looking_ < kRating.size() && Owns(kRating[looking_]))
      ++looking_;
  }
  step_ = Step::kBrowse;
  if (looking_ < kRating.size()) return kRating[looking_];
  return Equip();
}

// The best firearm owned, clicked: selecting an owned one puts it in hand.
std::string_view BotShopper::Equip() {
  step_ = Step::kEquip;
  for (std::string_view weapon : kRating) {
    if (Owns(weapon)) return weapon;
  }
  step_ = Step::kLeave;
  return "Cross";
}

// On display: bought when the purse pays for it, else its prices remembered.
std::string_view BotShopper::Read() {
  const WeaponSelection* shop = shop_.get();
  const int gold_price = Shows(shop->weaponGoldPrice);
  const int cash_price = Shows(shop->weaponCashPrice);
  if (gold_price > 0 && Shows(shop->gold) >= gold_price) {
    buy_ = "GoldPrice";
  } else if (cash_price > 0 && Shows(shop->cash) >= cash_price) {
    buy_ = "CashPrice";
  } else {
    seenGold_ = gold_price;
    seenCash_ = cash_price;
    looking_ = kRating.size();
    return Browse();
  }
  step_ = Step::kBuy;
  return buy_;
}

void BotShopper::Clicked(std::string_view name) {
  switch (step_) {
    case Step::kToMainMenu:
      if (name == "Weapon") {
        step_ = Step::kToShop;
        seenGold_ = seenCash_ = -1;
      }
      break;
    case Step::kBrowse:
      step_ = Step::kRead;
      break;
    case Step::kBuy:
      // Bought, and in hand; the next one waits for the next visit, which looks at its price.
      looking_ = kRating.size();
      seenGold_ = seenCash_ = 0;
      step_ = Step::kEquip;
      break;
    case Step::kEquip:
      step_ = Step::kLeave;
      break;
    case Step::kLeave:
      Visited();
      break;
    case Step::kIdle:
    case Step::kToShop:
    case Step::kRead:
      break;
  }
}

// What the next visit waits for: the cheapest firearm seen that the purse could not pay.
void BotShopper::Visited() {
  visitedSerial_ = serial_;
  step_ = Step::kIdle;
  cheapestGold_ = seenGold_;
  cheapestCash_ = seenCash_;
}

}  // namespace fo
