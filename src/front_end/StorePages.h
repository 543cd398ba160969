// The one way the game opens an address: only the configured pages reach the address opener
// (this game's store page, the developer's page, or the store's details page followed by one of
// the promoted games' ids). Anything else is refused with one log line and opens nothing.
#pragma once

#include <cstdint>
#include <string_view>

namespace fo {

class Application;
class Log;

enum class StorePage : std::uint8_t { kGameStorePage, kDeveloperPage };

// Both return whether the address was handed to the application.
bool OpenStorePage(Application* app, Log& log, StorePage page);
// `packageId` empty opens the details address alone (no game chosen yet).
bool OpenPromotedGame(Application* app, Log& log, std::string_view packageId);

}  // namespace fo
