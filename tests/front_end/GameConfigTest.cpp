// The endpoint and identifier settings: a good file, and every malformed one named by file and
// place; and the address gate that lets only the configured pages through.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "front_end/GameConfig.h"
#include "front_end/StorePages.h"
#include "platform/app/Application.h"
#include "platform/app/AssetLocator.h"
#include "platform/core/Log.h"

namespace fo {
namespace {

using ::testing::HasSubstr;

// Runs the settings parser on one good text and on copies of it with a piece damaged, then checks
// that the installed settings decide which pages may open. kGood is the base of most cases: With()
// swaps a piece of it, and ParseGameConfig() takes the text and the name its messages start with,
// giving back a config or an error. The page tests install a parsed config first, because the
// calls that open pages are handed none.
const std::string kGood = R"({
  "gameStorePageAddress": "https://play.example.com/store/apps/details?id=com.fieldops.game",
  "developerPageAddress": "https://play.example.com/store/apps/developer?id=Field+Ops+Studio",
  "storeDetailsAddress": "https://play.example.com/store/apps/details?id=",
  "promotedStoreIds": {
    "GamePromotion": ["com.a.one", "com.a.two", "com.a.three", "com.a.four"],
    "InGameAds": ["com.b.one", "com.b_two", "com.b.three"]
  },
  "appKey": "1a2B3c4D"
})";

// The good text with one piece replaced.
std::string With(const std::string& from, const std::string& to) {
  std::string text = kGood;
  // Only the first match is replaced, so a piece must be long enough to pick its place: the
  // details address with its closing quote picks storeDetailsAddress, since in
  // gameStorePageAddress an id comes before the quote. A piece that is absent makes find() return
  // npos, and replace() then throws std::out_of_range.
  text.replace(text.find(from), from.size(), to);
  return text;
}

TEST(GameConfig, AGoodFileGivesEverySetting) {
  const GameConfigResult result = ParseGameConfig(kGood, "game.json");
  ASSERT_TRUE(result.config) << result.error;
  const GameConfig& config = *result.config;
  EXPECT_EQ(config.storeDetailsAddress, "https://play.example.com/store/apps/details?id=");
  EXPECT_EQ(config.gamePromotionIds[3], "com.a.four");
  EXPECT_EQ(config.inGameAdsIds[1], "com.b_two");
  EXPECT_EQ(config.appKey, "1a2B3c4D");
  EXPECT_TRUE(config.IsPromotedId("com.b.three"));
  // Two listed ids begin with this text, but only a whole id counts.
  EXPECT_FALSE(config.IsPromotedId("com.b"));
}

TEST(GameConfig, TheShippedFileIsGood) {
  const GameConfigResult result = LoadGameConfig(AssetPath("config/game.json"));
  EXPECT_TRUE(result.config) << result.error;
}

TEST(GameConfig, AMalformedFileIsNamedWithThePlaceAndTheReason) {
  struct Case {
    std::string text;
    // A part the error must contain; several cases leave off the quoted value that follows it.
    std::string message;
  };
  // Seventy thousand open brackets are stopped at the 65th, the first past 64 levels, hence column
  // 65. Taking out com.a.two leaves three ids where four are needed. The case of the missing key
  // removes the comma before it as well, so the text stays valid JSON and the error is about the
  // key.
  const Case cases[] = {
      {"{\n  \"appKey\": \"1a2b3c4d\",\n  oops\n}", "game.json: line 3, column 3: not valid JSON"},
      {"[]", "game.json: line 1: expected an object of settings"},
      {std::string(70000, '['), "game.json: line 1, column 65: nested deeper than 64 levels"},
      {With("https://play.example.com/store/apps/developer", "http://play.example.com/x"),
       "game.json: developerPageAddress: expected an https address, got "
       "\"http://play.example.com/x?id=Field+Ops+Studio\""},
      {With("https://play.example.com/store/apps/details?id=com.fieldops.game",
            "https://play.example.com/a b"),
       "game.json: gameStorePageAddress: expected an https address"},
      {With("https://play.example.com/store/apps/details?id=\"", "https://-bad.example/\""),
       "game.json: storeDetailsAddress: expected an https address"},
      {With("\"gameStorePageAddress\"", "\"gameStorePage\""),
       "game.json: gameStorePage: unknown setting \"gameStorePage\""},
      {With("\"com.a.two\", ", ""),
       "game.json: promotedStoreIds.GamePromotion: expected a list of 4 store ids"},
      {With("\"com.b_two\"", "\"com.b;rm -rf\""),
       "game.json: promotedStoreIds.InGameAds[1]: expected a store id of letters, digits, dots and "
       "underscores"},
      {With("\"com.b_two\"", "7"), "game.json: promotedStoreIds.InGameAds[1]: expected a store id"},
      {With("\"InGameAds\"", "\"Extra\": [], \"InGameAds\""),
       "game.json: promotedStoreIds: unknown setting \"Extra\""},
      {With("\"1a2B3c4D\"", "\"1a2B3c4\""), "game.json: appKey: expected 8 hexadecimal characters"},
      {With("\"1a2B3c4D\"", "\"1a2B3c4Z\""),
       "game.json: appKey: expected 8 hexadecimal characters"},
      {With("\"1a2B3c4D\"", "12345678"), "game.json: appKey: expected a text, got number"},
      {With(",\n  \"appKey\": \"1a2B3c4D\"", ""), "game.json: appKey: missing"},
  };
  for (const Case& c : cases) {
    const GameConfigResult result = ParseGameConfig(c.text, "game.json");
    EXPECT_FALSE(result.config) << c.text;
    EXPECT_THAT(result.error, HasSubstr(c.message)) << c.text;
  }
}

TEST(GameConfig, MessagesQuoteOnlyAnExcerptOfALongValue) {
  const std::string long_text(100000, 'q');
  // The long text stands in turn as an address, as a setting's name and inside a list where an id
  // belongs, so each of these messages has to shorten what it quotes.
  for (const std::string& text :
       {With("https://play.example.com/store/apps/developer", "http://" + long_text),
        With("\"gameStorePageAddress\"", "\"" + long_text + "\""),
        With("\"com.b_two\"", "[\"" + long_text + "\"]")}) {
    const GameConfigResult result = ParseGameConfig(text, "game.json");
    EXPECT_FALSE(result.config);
    EXPECT_LT(result.error.size(), 400u) << result.error.substr(0, 400);
    EXPECT_THAT(result.error, HasSubstr("qqq...")) << result.error.substr(0, 400);
  }
}

// The value has the right length of eight, but s, r, t and z are not hexadecimal digits, so it is
// refused. An address error quotes the value it got; this one must leave it out.
TEST(GameConfig, AKeyIsNeverEchoedInAMessage) {
  const GameConfigResult result =
      ParseGameConfig(With("\"1a2B3c4D\"", "\"secretzz\""), "game.json");
  EXPECT_THAT(result.error, ::testing::Not(HasSubstr("secretzz")));
}

TEST(GameConfig, AFileThatCannotBeReadIsNamed) {
  const GameConfigResult result = LoadGameConfig("/nonexistent/game.json");
  EXPECT_EQ(result.error, "/nonexistent/game.json: cannot be read");
}

struct StorePagesTest : ::testing::Test {
  // Declared before app, which is built from it: members are constructed in this order and
  // destroyed in reverse.
  Log log;
  Application app{log};
  StorePagesTest() { InstallGameConfig(*ParseGameConfig(kGood, "game.json").config); }
  // The installed config is not a member of the fixture, so it is emptied here to keep it from
  // reaching the next test.
  ~StorePagesTest() override { InstallGameConfig({}); }
};

TEST_F(StorePagesTest, OnlyConfiguredPagesAreOpened) {
  EXPECT_TRUE(OpenStorePage(&app, log, StorePage::kDeveloperPage));
  EXPECT_EQ(app.lastOpenedAddress(),
            "https://play.example.com/store/apps/developer?id=Field+Ops+Studio");
  EXPECT_TRUE(OpenPromotedGame(&app, log, "com.b.three"));
  EXPECT_EQ(app.lastOpenedAddress(), "https://play.example.com/store/apps/details?id=com.b.three");
  // An empty id is let through and opens the details address with nothing after it.
  EXPECT_TRUE(OpenPromotedGame(&app, log, ""));
  EXPECT_EQ(app.lastOpenedAddress(), "https://play.example.com/store/apps/details?id=");

  EXPECT_FALSE(OpenPromotedGame(&app, log, "com.evil&x=1"));
  // Still the three pages opened above: the refused id, which would have added a parameter to the
  // address, opened nothing and left a line in the log.
  EXPECT_EQ(app.openedCount(), 3u);
  EXPECT_TRUE(log.Contains("not a promoted game"));
}

TEST_F(StorePagesTest, WithoutAConfigurationNothingIsOpened) {
  // Replaces the config the fixture's constructor installed, so even the empty id accepted in the
  // test above is refused.
  InstallGameConfig({});
  EXPECT_FALSE(OpenStorePage(&app, log, StorePage::kGameStorePage));
  EXPECT_FALSE(OpenPromotedGame(&app, log, ""));
  EXPECT_EQ(app.openedCount(), 0u);
}

}  // namespace
}  // namespace fo
