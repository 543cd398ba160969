/*
 * Maps each remembered value to a key in the preference store, and each getter supplies the
 * default for a key that is not there. Stars and weapon ownership have one key per number, built
 * by CompositeKey; NumberAfter takes such a key apart again for ProgressDefaultText. Setters write
 * whatever they are given, so range rules are applied on reading, and only for the mission
 * numbers.
 */
#include "progress/Progress.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "platform/prefs/PreferenceStore.h"

namespace fo {
namespace {

constexpr std::string_view kGold = "Gold";
constexpr std::string_view kCash = "Cash";
constexpr std::string_view kLevelId = "LevelId";
constexpr std::string_view kUnlockedLevels = "UnlockedLevels";
constexpr std::string_view kStarsPrefix = "Stars";
constexpr std::string_view kRateUs = "RateUs";
constexpr std::string_view kSound = "Sound";
constexpr std::string_view kMusic = "Music";
constexpr std::string_view kSensitivity = "Sensitivity";
constexpr std::string_view kWeaponPrefix = "Weapon";
constexpr std::string_view kWeaponId = "WeaponId";

// ProgressDefaultText repeats these defaults as text, so a change here needs the same change
// there, or scripts will report a value the game does not use.
constexpr int kDefaultGold = 0;
constexpr int kDefaultCash = 0;
constexpr int kDefaultLevelId = 1;
constexpr int kDefaultUnlockedLevels = 1;
constexpr int kDefaultStars = 0;
constexpr int kDefaultRateUs = 0;
constexpr float kDefaultSensitivity = 0.5f;
constexpr int kDefaultWeaponId = 1;

// A prefix and a number without leading zeros, without a separator ("Stars12"), built in place
// so that reading a composite key every frame allocates nothing.
class CompositeKey {
 public:
  // The longest prefix here has 6 characters and an int takes at most 11 with its sign, so 32 is
  // enough and the result of to_chars needs no error check. "Stars" and 12 give a size of 7; no
  // terminator is counted.
  CompositeKey(std::string_view prefix, int number) {
    std::copy(prefix.begin(), prefix.end(), text_.begin());
    auto end = std::to_chars(text_.data() + prefix.size(), text_.data() + text_.size(), number);
    size_ = static_cast<std::size_t>(end.ptr - text_.data());
  }
  // The view points into this object, so it must not outlive the key. A temporary key passed
  // straight to a store call lasts until that call returns.
  operator std::string_view() const { return {text_.data(), size_}; }  // NOLINT

 private:
  std::array<char, 32> text_{};
  std::size_t size_ = 0;
};

// The number after a prefix, when the key is the prefix and a number without leading zeros.
std::optional<int> NumberAfter(std::string_view key, std::string_view prefix) {
  if (!key.starts_with(prefix) || key.size() == prefix.size()) return std::nullopt;
  std::string_view digits = key.substr(prefix.size());
  // Refuses "Stars0" as well as "Stars07": CompositeKey would write mission 7 as "Stars7", so the
  // padded spelling is a key the game never reads.
  if (digits.front() == '0') return std::nullopt;
  int number = 0;
  auto result = std::from_chars(digits.data(), digits.data() + digits.size(), number);
  // from_chars stops at the first character that is no digit, so "Stars3x" parses as 3 but ends
  // short of the key's end and is refused. A number too large for int fails through the error
  // code.
  if (result.ec != std::errc() || result.ptr != digits.data() + digits.size()) return std::nullopt;
  return number;
}

}  // namespace

int Progress::Gold() const {
  return store_->GetInt(kGold, kDefaultGold);
}
void Progress::SetGold(int gold) {
  store_->SetInt(kGold, gold);
}
int Progress::Cash() const {
  return store_->GetInt(kCash, kDefaultCash);
}
void Progress::SetCash(int cash) {
  store_->SetInt(kCash, cash);
}

// A mission number outside 1..30 comes only from a damaged or edited store; read as stored it
// would start a mission without enemies, won at once. What is stored stays as it is.
int Progress::LevelId() const {
  const int mission = store_->GetInt(kLevelId, kDefaultLevelId);
  return mission >= 1 && mission <= kMissionCount ? mission : kDefaultLevelId;
}
void Progress::SetLevelId(int mission) {
  store_->SetInt(kLevelId, mission);
}
int Progress::UnlockedLevels() const {
  // A stored 45 reads as 30 and a stored -2 as 1. LevelId treats the same values differently: both
  // fall back to mission 1.
  return std::clamp(store_->GetInt(kUnlockedLevels, kDefaultUnlockedLevels), 1, kMissionCount);
}
void Progress::SetUnlockedLevels(int mission) {
  store_->SetInt(kUnlockedLevels, mission);
}

int Progress::Stars(int mission) const {
  return store_->GetInt(CompositeKey(kStarsPrefix, mission), kDefaultStars);
}
void Progress::SetStars(int mission, int stars) {
  store_->SetInt(CompositeKey(kStarsPrefix, mission), stars);
}

int Progress::RateUs() const {
  return store_->GetInt(kRateUs, kDefaultRateUs);
}
void Progress::SetRateUs(int rated) {
  store_->SetInt(kRateUs, rated);
}

std::string_view Progress::Sound() const {
  return store_->GetText(kSound, kOn);
}
void Progress::SetSound(std::string_view value) {
  store_->SetText(kSound, value);
}
std::string_view Progress::Music() const {
  return store_->GetText(kMusic, kOn);
}
void Progress::SetMusic(std::string_view value) {
  store_->SetText(kMusic, value);
}
float Progress::Sensitivity() const {
  return store_->GetReal(kSensitivity, kDefaultSensitivity);
}
void Progress::SetSensitivity(float sensitivity) {
  store_->SetReal(kSensitivity, sensitivity);
}

std::string_view Progress::Weapon(int weapon) const {
  return store_->GetText(CompositeKey(kWeaponPrefix, weapon), kLocked);
}
void Progress::SetWeapon(int weapon, std::string_view value) {
  store_->SetText(CompositeKey(kWeaponPrefix, weapon), value);
}
// Returned as stored, without the range check that LevelId makes.
int Progress::WeaponId() const {
  return store_->GetInt(kWeaponId, kDefaultWeaponId);
}
void Progress::SetWeaponId(int weapon) {
  store_->SetInt(kWeaponId, weapon);
}

void Progress::GiveFirstFirearm() {
  // Makes repeated calls harmless: a player who owns firearm 1 and has equipped weapon 4 keeps
  // weapon 4. The test is for the exact locked text, which a missing key also reads as.
  if (Weapon(kFirstFirearm) != kLocked) return;
  SetWeapon(kFirstFirearm, kUnlocked);
  SetWeaponId(kFirstFirearm);
}

std::optional<std::string> ProgressDefaultText(std::string_view key) {
  if (key == kGold || key == kCash || key == kRateUs) return "0";
  if (key == kLevelId || key == kUnlockedLevels || key == kWeaponId) return "1";
  if (key == kSound || key == kMusic) return std::string(Progress::kOn);
  if (key == kSensitivity) return "0.5";
  // "Stars30" gets a default, while "Stars31" falls through to the end and has none, since there
  // is no such mission.
  if (auto mission = NumberAfter(key, kStarsPrefix); mission && *mission <= kMissionCount) {
    return "0";
  }
  if (auto weapon = NumberAfter(key, kWeaponPrefix); weapon && *weapon <= kWeaponCount) {
    return std::string(Progress::kLocked);
  }
  return std::nullopt;
}

}  // namespace fo
