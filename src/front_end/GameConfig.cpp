/*
 * Turns the settings file into a checked GameConfig and holds the one in use. Loading reads the
 * whole file as text, parsing checks it against a fixed set of members, and installing replaces
 * the shared instance. One Checker serves a whole parse and remembers a failure while the later
 * checks carry on, so the result is either a full configuration or an error, never both.
 * Installing from a path touches the shared instance only after loading and checking have
 * succeeded.
 */
#include "front_end/GameConfig.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/ads/AdsService.h"
#include "platform/core/InputText.h"
#include "platform/core/JsonDocument.h"

namespace fo {
namespace {

using Json = nlohmann::json;

constexpr std::string_view kGameStorePage = "gameStorePageAddress";
constexpr std::string_view kDeveloperPage = "developerPageAddress";
constexpr std::string_view kStoreDetails = "storeDetailsAddress";
constexpr std::string_view kPromotedIds = "promotedStoreIds";
constexpr std::string_view kGamePromotionTable = "GamePromotion";
constexpr std::string_view kInGameAdsTable = "InGameAds";
constexpr std::string_view kAppKey = "appKey";

// The one instance that both the reader and the installer go through. As a function-local static
// it is built on first use, whatever the initialisation order of other files. Installing assigns
// into it, so a reference taken earlier then sees the new values.
GameConfig& Installed() {
  static GameConfig config;
  return config;
}

// The ranges are spelled out so that the answer does not depend on the locale; a negative char
// simply falls outside them, where std::isalnum would be undefined.
bool IsAsciiAlnum(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

bool IsHostCharacter(char c) {
  return IsAsciiAlnum(c) || c == '.' || c == '-';
}

// The characters an address may carry after its host: RFC 3986's unreserved and reserved ones
// and percent escapes. No blanks, quotes, backslashes, control or non-ASCII characters.
bool IsAddressCharacter(char c) {
  return IsAsciiAlnum(c) ||
         std::string_view("-._~:/?#[]@!$&'()*+,;=%").find(c) != std::string_view::npos;
}

class Checker {
 public:
  explicit Checker(const std::string& file) : file_(file) {}

  bool failed() const { return !error_.empty(); }
  const std::string& error() const { return error_; }

  // Only the first failure is kept, so the message names the earliest one in the order of the
  // checks, which need not be the order in the file.
  void Fail(std::string_view place, std::string_view reason) {
    if (error_.empty()) error_ = file_ + ": " + std::string(place) + ": " + std::string(reason);
  }

  // The text member `key` of `object`, checked by `valid`; empty after a failure.
  std::string Text(const Json& object, std::string_view key, std::string_view place,
                   bool (*valid)(std::string_view), std::string_view expectation,
                   bool echo = true) {
    const auto member = object.find(key);
    if (member == object.end()) {
      Fail(place, "missing");
      return {};
    }
    // The type is tested before get<std::string>(), which throws on a JSON value that is not a
    // string.
    if (!member->is_string()) {
      Fail(place, "expected a text, got " + std::string(member->type_name()));
      return {};
    }
    std::string value = member->get<std::string>();
    if (!valid(value)) {
      // A key is not echoed: messages end up in logs.
      Fail(place, "expected " + std::string(expectation) +
                      (echo ? ", got \"" + Excerpt(value) + "\"" : std::string{}));
      return {};
    }
    return value;
  }

  // N comes from the destination array, so the list must have exactly as many entries as the table
  // has rows; any other length is refused before an element is read. Entries keep their order,
  // element 0 being row 1.
  template <std::size_t N>
  void Ids(const Json& tables, std::string_view table, std::array<std::string, N>& ids) {
    const std::string place = std::string(kPromotedIds) + "." + std::string(table);
    const auto list = tables.find(table);
    if (list == tables.end()) return Fail(place, "missing");
    if (!list->is_array() || list->size() != N) {
      return Fail(place, "expected a list of " + std::to_string(N) + " store ids");
    }
    for (std::size_t i = 0; i < N && !failed(); ++i) {
      const std::string element = place + "[" + std::to_string(i) + "]";
      const Json& id = (*list)[i];
      if (!id.is_string() || !IsStoreId(id.get<std::string>())) {
        Fail(element, "expected a store id of letters, digits, dots and underscores, got " +
                          JsonExcerpt(id));
      } else {
        ids[i] = id.get<std::string>();
      }
    }
  }

  void NoOtherMembers(const Json& object, std::string_view place,
                      std::initializer_list<std::string_view> known) {
    for (const auto& [key, value] : object.items()) {
      if (std::find(known.begin(), known.end(), key) == known.end()) {
        const std::string name = Excerpt(key);
        // At the top level there is no enclosing place, so the unknown name itself stands in for
        // it.
        Fail(place.empty() ? std::string_view(name) : place, "unknown setting \"" + name + "\"");
      }
    }
  }

 private:
  // Held by reference: the string given to the constructor must outlive the checker, as the `file`
  // parameter of ParseGameConfig does.
  const std::string& file_;
  std::string error_;
};

}  // namespace

bool GameConfig::IsPromotedId(std::string_view id) const {
  return std::find(gamePromotionIds.begin(), gamePromotionIds.end(), id) !=
             gamePromotionIds.end() ||
         std::find(inGameAdsIds.begin(), inGameAdsIds.end(), id) != inGameAdsIds.end();
}

bool IsHttpsAddress(std::string_view address) {
  constexpr std::string_view kScheme = "https://";
  if (!address.starts_with(kScheme)) return false;
  std::string_view rest = address.substr(kScheme.size());
  // The host ends at the first port, path, query or fragment mark: if "shop-1:80/x" follows the
  // scheme, the host is "shop-1" and the remainder ":80/x".
  const std::size_t host_end = rest.find_first_of(":/?#");
  const std::string_view host = rest.substr(0, host_end);
  if (host.empty() || host.front() == '.' || host.front() == '-' ||
      !std::all_of(host.begin(), host.end(), IsHostCharacter)) {
    return false;
  }
  // Without such a mark host_end is npos, and substr(npos) would throw, so the remainder is made
  // empty, which all_of accepts.
  rest = host_end == std::string_view::npos ? std::string_view{} : rest.substr(host_end);
  return std::all_of(rest.begin(), rest.end(), IsAddressCharacter);
}

bool IsStoreId(std::string_view id) {
  // all_of is true for an empty range, so an empty id has to be refused separately.
  return !id.empty() && std::all_of(id.begin(), id.end(),
                                    [](char c) { return IsAsciiAlnum(c) || c == '.' || c == '_'; });
}

GameConfigResult ParseGameConfig(std::string_view text, const std::string& file) {
  std::string error;
  std::optional<Json> document = ParseJsonDocument(text, error);
  if (!document) return {std::nullopt, file + ": " + error};
  const Json& root = *document;
  Checker check(file);
  if (!root.is_object()) {
    check.Fail("line 1", "expected an object of settings");
    return {std::nullopt, check.error()};
  }
  // Unknown members are looked for before the values, so a misspelt setting is reported under its
  // wrong spelling and not as a missing one.
  check.NoOtherMembers(root, {},
                       {kGameStorePage, kDeveloperPage, kStoreDetails, kPromotedIds, kAppKey});
  GameConfig config;
  constexpr std::string_view kAddress = "an https address";
  config.gameStorePageAddress =
      check.Text(root, kGameStorePage, kGameStorePage, IsHttpsAddress, kAddress);
  config.developerPageAddress =
      check.Text(root, kDeveloperPage, kDeveloperPage, IsHttpsAddress, kAddress);
  config.storeDetailsAddress =
      check.Text(root, kStoreDetails, kStoreDetails, IsHttpsAddress, kAddress);
  const auto tables = root.find(kPromotedIds);
  if (tables == root.end()) {
    check.Fail(kPromotedIds, "missing");
  } else if (!tables->is_object()) {
    check.Fail(kPromotedIds, "expected an object with the lists GamePromotion and InGameAds");
  } else {
    check.NoOtherMembers(*tables, kPromotedIds, {kGamePromotionTable, kInGameAdsTable});
    check.Ids(*tables, kGamePromotionTable, config.gamePromotionIds);
    check.Ids(*tables, kInGameAdsTable, config.inGameAdsIds);
  }
  // The service's own rule, so that a key that passes here is never refused at initialisation.
  config.appKey =
      check.Text(root, kAppKey, kAppKey, IsValidAppKey, "8 hexadecimal characters", false);
  if (check.failed()) return {std::nullopt, check.error()};
  return {std::move(config), {}};
}

GameConfigResult LoadGameConfig(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {std::nullopt, path.string() + ": cannot be read"};
  std::ostringstream text;
  text << in.rdbuf();
  return ParseGameConfig(text.str(), path.string());
}

const GameConfig& InstalledGameConfig() {
  return Installed();
}

void InstallGameConfig(GameConfig config) {
  Installed() = std::move(config);
}

bool InstallGameConfigFrom(const std::filesystem::path& path, std::string& error) {
  GameConfigResult result = LoadGameConfig(path);
  if (!result.config) {
    error = std::move(result.error);
    return false;
  }
  InstallGameConfig(std::move(*result.config));
  return true;
}

}  // namespace fo
