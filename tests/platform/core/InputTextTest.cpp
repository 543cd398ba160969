// Numbers as people type them, refused with the reason and the limits in plain words, and the
// excerpts that stand for long texts in messages.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/core/InputText.h"

namespace fo {
namespace {

using ::testing::HasSubstr;

// Surrounding spaces, a leading plus and exponents are accepted, and both limits belong to the
// range: 0.0001 and 1 pass. The comparison is exact, so the text must give the same double as the
// literal.
TEST(ReadNumber, AcceptsFiniteNumbersWithinTheLimits) {
  struct Case {
    const char* text;
    double value;
  };
  for (const Case& c : {Case{"0.02", 0.02}, Case{" 1 ", 1.0}, Case{"+0.5", 0.5},
                        Case{"1e-3", 0.001}, Case{"0.0001", 0.0001}}) {
    std::string error;
    EXPECT_EQ(ReadNumber(c.text, 0.0001, 1.0, "--frame-dt", error), c.value) << c.text;
    EXPECT_EQ(error, "") << c.text;
  }
}

// The wording follows the limits: "between" with two, "from" with only a lower one, "up to" with
// only an upper one, and no range with neither. A reason in brackets is added for text that is no
// number or is infinite; a number merely out of range has none.
TEST(ReadNumber, SaysWhyItRefusesAndNamesTheLimitsPlainly) {
  struct Case {
    const char* text;
    // An infinite limit, -kNoLimit here or kNoLimit for max, drops that side from the message.
    double min;
    double max;
    const char* message;
  };
  // "1e400" is too large for a double but was typed as a finite number, so it is reported as out
  // of range and not as infinite. Hexadecimal and text left over after a number count as not a
  // number.
  for (const Case& c : {
           Case{"abc", 0.0001, 1.0,
                "--x must be a number between 0.0001 and 1, got \"abc\" (not a number)"},
           Case{"nan", 0.0001, 1.0,
                "--x must be a number between 0.0001 and 1, got \"nan\" (not a number)"},
           Case{"-NaN", 0.0, kNoLimit, "--x must be a number from 0, got \"-NaN\" (not a number)"},
           Case{"inf", 0.0, kNoLimit, "--x must be a number from 0, got \"inf\" (infinite)"},
           Case{"-infinity", -kNoLimit, kNoLimit,
                "--x must be a number, got \"-infinity\" (infinite)"},
           Case{"-1", 0.0, kNoLimit, "--x must be a number from 0, got \"-1\""},
           Case{"5", 0.0001, 1.0, "--x must be a number between 0.0001 and 1, got \"5\""},
           Case{"1e400", 0.0, 3600.0, "--x must be a number between 0 and 3600, got \"1e400\""},
           Case{"2", -kNoLimit, 1.0, "--x must be a number up to 1, got \"2\""},
           Case{"", 0.0, 1.0, "--x must be a number between 0 and 1, got \"\" (not a number)"},
           Case{"1 2", 0.0, 1.0,
                "--x must be a number between 0 and 1, got \"1 2\" (not a number)"},
           Case{"0x10", 0.0, 100.0,
                "--x must be a number between 0 and 100, got \"0x10\" (not a number)"},
       }) {
    std::string error;
    EXPECT_FALSE(ReadNumber(c.text, c.min, c.max, "--x", error)) << c.text;
    // The whole message is compared, so the text must be quoted just as typed, "-NaN" with its
    // capitals included.
    EXPECT_EQ(error, c.message) << c.text;
  }
}

TEST(ReadWholeNumber, RefusesFractionsNonNumbersAndValuesPastTheLimits) {
  std::string error;
  // The largest unsigned 32-bit value is accepted at its own limit and comes back whole, so the
  // result must be wider than 32 bits.
  EXPECT_EQ(ReadWholeNumber("4294967295", 0, 4294967295LL, "--seed", error), 4294967295LL);
  struct Case {
    const char* text;
    const char* message;
  };
  // "2.5" and "1e3" are numbers, so they are refused without the "not a number" reason, although
  // 1e3 is whole in value. The twenty nines do not fit in 64 bits and must be refused as out of
  // range, not wrapped around to some accepted value.
  for (const Case& c : {
           Case{"2.5", "N must be a whole number between 0 and 1000000, got \"2.5\""},
           Case{"1e3", "N must be a whole number between 0 and 1000000, got \"1e3\""},
           Case{"many",
                "N must be a whole number between 0 and 1000000, got \"many\" (not a number)"},
           Case{"nan",
                "N must be a whole number between 0 and 1000000, got \"nan\" (not a number)"},
           Case{"-1", "N must be a whole number between 0 and 1000000, got \"-1\""},
           Case{"99999999999999999999",
                "N must be a whole number between 0 and 1000000, got "
                "\"99999999999999999999\""},
       }) {
    // The same string serves all cases, so each refusal has to replace the message before it.
    EXPECT_FALSE(ReadWholeNumber(c.text, 0, 1000000, "N", error)) << c.text;
    EXPECT_EQ(error, c.message) << c.text;
  }
}

TEST(Excerpt, CutsLongTextBetweenCharacters) {
  EXPECT_EQ(Excerpt("short"), "short");
  // The length limits the text that is kept; the three dots come on top of it.
  EXPECT_EQ(Excerpt(std::string(500, 'a')), std::string(kExcerptLength, 'a') + "...");
  // "é" is two bytes; a cut after 4 bytes of "aéé" would split the second one.
  EXPECT_EQ(Excerpt("a\xC3\xA9\xC3\xA9", 5), "a\xC3\xA9\xC3\xA9");
  // The fourth byte is the first half of the second "é", so the cut moves back to 3 bytes before
  // the dots are added.
  EXPECT_EQ(Excerpt("a\xC3\xA9\xC3\xA9", 4), "a\xC3\xA9...");
}

}  // namespace
}  // namespace fo
