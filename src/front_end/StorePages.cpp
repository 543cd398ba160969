/*
 * Turns a page choice or a promoted game's id into an address from the installed configuration and
 * hands it to the application. Both public functions end in Open, which makes the final address
 * check.
 */
#include "front_end/StorePages.h"

#include <string>

#include "front_end/GameConfig.h"
#include "platform/app/Application.h"
#include "platform/core/Log.h"

namespace fo {
namespace {
bool Open(Application* app, Log& log, std::string_view address) {
  // The address is checked before the application, so a refused address is logged even when there
  // is no application to open it.
  if (!IsHttpsAddress(address)) {
    log.Write("store pages: no address configured; nothing opened");
    return false;
  }
  if (app == nullptr) return false;
  app->OpenAddress(address);
  return true;
}
}  // namespace

bool OpenStorePage(Application* app, Log& log, StorePage page) {
  const GameConfig& config = InstalledGameConfig();
  return Open(app, log,
              page == StorePage::kGameStorePage ? config.gameStorePageAddress
                                                : config.developerPageAddress);
}

bool OpenPromotedGame(Application* app, Log& log, std::string_view packageId) {
  const GameConfig& config = InstalledGameConfig();
  // An empty id skips the promoted list, because it adds nothing to the configured details
  // address.
  if (!packageId.empty() && !config.IsPromotedId(packageId)) {
    log.Write("store pages: \"" + std::string(packageId) +
              "\" is not a promoted game; nothing opened");
    return false;
  }
  return Open(app, log, config.storeDetailsAddress + std::string(packageId));
}

}  // namespace fo
