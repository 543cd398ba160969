// The progress keys: their defaults on a fresh store, the composite keys, and that each
// accessor reaches the key the rest of the game (and old saves) know.
#include <gtest/gtest.h>

#include "platform/prefs/PreferenceStore.h"
#include "progress/Progress.h"

namespace fo {
namespace {

// Nothing is written before the reads, so each value must come from the accessor's own default.
// Missions and weapons are numbered from 1, and both loops include the last number.
TEST(Progress, AFreshStoreReadsEveryDefault) {
  PreferenceStore store(":memory:");
  const Progress progress(store);
  EXPECT_EQ(progress.Gold(), 0);
  EXPECT_EQ(progress.Cash(), 0);
  EXPECT_EQ(progress.LevelId(), 1);
  EXPECT_EQ(progress.UnlockedLevels(), 1);
  for (int mission = 1; mission <= kMissionCount; ++mission)
    EXPECT_EQ(progress.Stars(mission), 0);
  EXPECT_EQ(progress.RateUs(), 0);
  EXPECT_EQ(progress.Sound(), "On");
  EXPECT_EQ(progress.Music(), "On");
  EXPECT_FLOAT_EQ(progress.Sensitivity(), 0.5f);
  for (int weapon = 1; weapon <= kWeaponCount; ++weapon) {
    EXPECT_EQ(progress.Weapon(weapon), "Locked");
  }
  // Weapon 1 is the default selection although the loop has just read it as "Locked", so selected
  // does not imply unlocked.
  EXPECT_EQ(progress.WeaponId(), 1);
}

// Values go in through Progress and come out through the raw store, so a misspelt key fails here
// even where setter and getter agree on it.
TEST(Progress, AccessorsWriteTheKeysByTheirExactNames) {
  PreferenceStore store(":memory:");
  Progress progress(store);
  progress.SetGold(150);
  progress.SetCash(1500);
  progress.SetLevelId(12);
  progress.SetUnlockedLevels(13);
  progress.SetStars(12, 3);
  progress.SetRateUs(1);
  progress.SetSound("Off");
  progress.SetMusic("off");
  progress.SetSensitivity(0.125f);
  progress.SetWeapon(4, "Unlocked");
  progress.SetWeaponId(4);
  // The fallback -1 differs from every number written above, so a missing key cannot pass for a
  // stored value.
  EXPECT_EQ(store.GetInt("Gold", -1), 150);
  EXPECT_EQ(store.GetInt("Cash", -1), 1500);
  EXPECT_EQ(store.GetInt("LevelId", -1), 12);
  EXPECT_EQ(store.GetInt("UnlockedLevels", -1), 13);
  EXPECT_EQ(store.GetInt("Stars12", -1), 3);
  // Writing mission 12 must leave mission 1 without a key, which the fallback coming back shows.
  EXPECT_EQ(store.GetInt("Stars1", -1), -1);
  EXPECT_EQ(store.GetInt("RateUs", -1), 1);
  EXPECT_EQ(store.GetText("Sound", ""), "Off");
  EXPECT_EQ(store.GetText("Music", ""), "off");
  EXPECT_FALSE(progress.MusicOn()) << "only the exact text \"On\" is on";
  EXPECT_FLOAT_EQ(store.GetReal("Sensitivity", -1.0f), 0.125f);
  EXPECT_EQ(store.GetText("Weapon4", ""), "Unlocked");
  EXPECT_TRUE(progress.WeaponUnlocked(4));
  EXPECT_EQ(store.GetInt("WeaponId", -1), 4);
}

// The two keys treat a number above 30 differently: a stored 31 reads as level 1 but as 30
// unlocked levels. Below 1, both read as 1.
TEST(Progress, StoredMissionNumbersOutsideTheCampaignAreReadWithinIt) {
  struct Case {
    int stored;
    int levelId;
    int unlockedLevels;
  };
  PreferenceStore store(":memory:");
  const Progress progress(store);
  for (const Case& c :
       {Case{0, 1, 1}, Case{-1, 1, 1}, Case{31, 1, 30}, Case{1000000, 1, 30},
        Case{-2147483647 - 1, 1, 1}, Case{1, 1, 1}, Case{30, 30, 30}, Case{17, 17, 17}}) {
    // The accessors must follow writes made after progress was constructed, so they cannot rely on
    // values read once at construction.
    store.SetInt("LevelId", c.stored);
    store.SetInt("UnlockedLevels", c.stored);
    EXPECT_EQ(progress.LevelId(), c.levelId) << c.stored;
    EXPECT_EQ(progress.UnlockedLevels(), c.unlockedLevels) << c.stored;
    EXPECT_EQ(store.GetInt("LevelId", 1), c.stored) << "what is stored stays as it is";
  }
}

TEST(Progress, DefaultsAsTextForScripts) {
  struct Case {
    const char* key;
    std::optional<std::string> text;
  };
  // A numbered key has a default only in its exact form: Stars30 is the last mission, Stars31 is
  // past it, Stars012 has a leading zero and Weapon lacks its number.
  for (const Case& c : {Case{"Gold", "0"}, Case{"LevelId", "1"}, Case{"Sensitivity", "0.5"},
                        Case{"Music", "On"}, Case{"Stars30", "0"}, Case{"Weapon6", "Locked"},
                        Case{"Stars31", std::nullopt}, Case{"Stars012", std::nullopt},
                        Case{"Weapon", std::nullopt}, Case{"Game Type", std::nullopt}}) {
    EXPECT_EQ(ProgressDefaultText(c.key), c.text) << c.key;
  }
}

}  // namespace
}  // namespace fo
