// Everything the game remembers between runs, as typed accessors on the preference store: one
// accessor per key, each read with its one default. No other code spells a key.
//
// Every set writes the store at once; nothing is cached here, so two Progress views on the same
// store always agree. Texts compare exactly ("On" is on; anything else is not).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace fo {

class PreferenceStore;

inline constexpr int kMissionCount = 30;
inline constexpr int kWeaponCount = 6;

class Progress {
 public:
  explicit Progress(PreferenceStore& store) : store_(&store) {}

  int Gold() const;
  void SetGold(int gold);
  int Cash() const;
  void SetCash(int cash);

  // The mission chosen on the level selection; the mission scene plays it. A stored number
  // outside 1..30 reads as mission 1.
  int LevelId() const;
  void SetLevelId(int mission);
  // The highest mission that may be played; a stored number outside 1..30 reads as the nearer
  // end of that range.
  int UnlockedLevels() const;
  void SetUnlockedLevels(int mission);
  // The best stars earned in a mission (1..30).
  int Stars(int mission) const;
  void SetStars(int mission, int stars);

  // 1 once the player accepted the rating prompt.
  int RateUs() const;
  void SetRateUs(int rated);

  std::string_view Sound() const;  // "On" or "Off"
  void SetSound(std::string_view value);
  bool SoundOn() const { return Sound() == kOn; }
  std::string_view Music() const;
  void SetMusic(std::string_view value);
  bool MusicOn() const { return Music() == kOn; }
  float Sensitivity() const;
  void SetSensitivity(float sensitivity);

  // Ownership of weapon n (1..6): "Locked" or "Unlocked".
  std::string_view Weapon(int weapon) const;
  void SetWeapon(int weapon, std::string_view value);
  bool WeaponUnlocked(int weapon) const { return Weapon(weapon) == kUnlocked; }
  // The equipped weapon.
  int WeaponId() const;
  void SetWeaponId(int weapon);
  // The very first run: firearm 1 owned and equipped while it is still locked. Whatever starts
  // the player's game (the main menu, a mission chosen on the command line) calls it.
  void GiveFirstFirearm();

  static constexpr std::string_view kOn = "On";
  static constexpr std::string_view kOff = "Off";
  static constexpr std::string_view kLocked = "Locked";
  static constexpr std::string_view kUnlocked = "Unlocked";
  static constexpr int kFirstFirearm = 1;

 private:
  PreferenceStore* store_;
};

// The default the game reads a key with, as text ("0", "0.5", "On"), for automation scripts;
// nothing for a key the game does not use.
std::optional<std::string> ProgressDefaultText(std::string_view key);

}  // namespace fo
