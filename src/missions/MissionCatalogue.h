// The constant catalogue of the campaign's 30 missions: objective, star conditions and reward of
// each, and the texts derived from them. There is no data file: the table is part of the game.
// Scene content (spawn points, enemy groups, routes) and countdowns live with the mission scene.
#pragma once

#include <span>
#include <string_view>

namespace fo {

struct MissionTerms {
  int number;                  // 1..30
  std::string_view objective;  // typed out on the level selection
  std::string_view star1Text;  // the first star's condition as shown
  int kills;                   // kills required for star 1
  int headshots;               // headshot kills required for star 2
  int seconds;                 // seconds left on the countdown required for star 3
  int gold;                    // reward
  int cash;                    // reward, always ten times the gold
};

inline constexpr int kFirstMission = 1;
inline constexpr int kLastMission = 30;

// The record of mission n, or null when n is not 1..30.
const MissionTerms* FindMission(int number);
std::span<const MissionTerms> AllMissions();

// The derived texts, as parts to join with a number: "MISSION " n, "+" gold, "+" cash,
// "ACCOMPLISH WITH HEADSHOTS ≥ " headshots, "ACCOMPLISH WITH TIME ≥ " seconds "S".
// "≥" is U+2265, in UTF-8.
inline constexpr std::string_view kTitlePrefix = "MISSION ";
inline constexpr std::string_view kRewardPrefix = "+";
inline constexpr std::string_view kStar2Prefix = "ACCOMPLISH WITH HEADSHOTS \u2265 ";
inline constexpr std::string_view kStar3Prefix = "ACCOMPLISH WITH TIME \u2265 ";
inline constexpr std::string_view kStar3Suffix = "S";

}  // namespace fo
