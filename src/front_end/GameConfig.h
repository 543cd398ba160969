// The game's endpoint and identifier settings, read once at start-up from assets/config: the
// store and developer pages, the store's details-page address and the promoted games' ids, and
// the advertising service's application key. A malformed file is reported with the file and the
// place and the game does not start; nothing in it is ever taken half-way.
#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace fo {

inline constexpr std::size_t kGamePromotionRows = 4;
inline constexpr std::size_t kInGameAdsRows = 3;

struct GameConfig {
  std::string gameStorePageAddress;  // this game's page in the app store
  std::string developerPageAddress;  // the publisher's page, listing its games
  std::string storeDetailsAddress;   // a promoted game's page is this followed by its id
  // The promoted games of each promotion table, row by row (row n is element n - 1).
  std::array<std::string, kGamePromotionRows> gamePromotionIds;
  std::array<std::string, kInGameAdsRows> inGameAdsIds;
  std::string appKey;  // the advertising service's application key, 8 hexadecimal characters

  // Whether `id` is one of the promoted games' ids.
  bool IsPromotedId(std::string_view id) const;
};

struct GameConfigResult {
  std::optional<GameConfig> config;
  std::string error;  // "FILE: PLACE: reason" when there is no config
};

// Parses and checks a configuration text; `file` names it in messages.
GameConfigResult ParseGameConfig(std::string_view text, const std::string& file);
GameConfigResult LoadGameConfig(const std::filesystem::path& path);

// The configuration of this run, shared by every scene; empty until one is installed, in which
// case nothing can be opened and no advertising key is known.
const GameConfig& InstalledGameConfig();
void InstallGameConfig(GameConfig config);
// Loads, checks and installs; false with the message when the file is not a good configuration.
bool InstallGameConfigFrom(const std::filesystem::path& path, std::string& error);

// The checks, for whoever else handles these values.
bool IsHttpsAddress(std::string_view address);
bool IsStoreId(std::string_view id);

}  // namespace fo
