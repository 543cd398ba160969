// Reading JSON files: nesting refused before the library recurses, the place of a syntax error,
// and excerpts in place of long values.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/core/InputText.h"
#include "platform/core/JsonDocument.h"

namespace fo {
namespace {

using ::testing::HasSubstr;

TEST(JsonDocument, NestingDeeperThanTheLimitIsRefusedWithItsPlace) {
  std::string error;
  const std::string deep(70000, '[');
  EXPECT_FALSE(ParseJsonDocument(deep, error));
  EXPECT_EQ(error, "line 1, column 65: nested deeper than 64 levels");
  EXPECT_FALSE(ParseJsonDocument("{\n  \"a\": " + std::string(100, '{'), error));
  EXPECT_EQ(error, "line 2, column 71: nested deeper than 64 levels");

  const std::string at_limit = std::string(kMaxJsonDepth, '[') + std::string(kMaxJsonDepth, ']');
  EXPECT_TRUE(ParseJsonDocument(at_limit, error)) << error;
  // Brackets inside texts are no nesting, escaped quotes included.
  const std::string in_text = "[\"\\\"" + std::string(200, '[') + "\"]";
  EXPECT_TRUE(ParseJsonDocument(in_text, error)) << error;
}

TEST(JsonDocument, ASyntaxErrorNamesItsPlaceAndQuotesLittleOfTheToken) {
  std::string error;
  EXPECT_FALSE(ParseJsonDocument("{\n  \"a\": tru }", error));
  EXPECT_THAT(error, HasSubstr("line 2, column 11: not valid JSON: syntax error"));
  // An unterminated text is one token as long as the rest of the file.
  EXPECT_FALSE(ParseJsonDocument("[\"" + std::string(1000000, 'z') + "\x01\"]", error));
  EXPECT_LT(error.size(), 400u) << error.substr(0, 400);
  EXPECT_THAT(error, HasSubstr("zzz..."));
  EXPECT_FALSE(ParseJsonDocument("[1e400]", error));
  EXPECT_THAT(error, HasSubstr("not valid JSON: number overflow"));
}

TEST(JsonDocument, AnExcerptOfALargeValueIsShortAndNeverWritesItAllOut) {
  const nlohmann::json wide = nlohmann::json::array({std::string(100000, 'w'), 1, 2});
  EXPECT_LT(JsonExcerpt(wide).size(), 2 * kExcerptLength);
  EXPECT_THAT(JsonExcerpt(wide), ::testing::StartsWith("[\"www"));
  nlohmann::json deep = 1;
  for (int i = 0; i < 60; ++i)
    deep = nlohmann::json::array({deep, std::string(10, 'd')});
  EXPECT_LE(JsonExcerpt(deep).size(), kExcerptLength + 3);
  EXPECT_EQ(JsonExcerpt(nlohmann::json::parse(R"({"a":[1,2],"b":"x"})")), R"({"a":[1,2],"b":"x"})");
}

}  // namespace
}  // namespace fo
