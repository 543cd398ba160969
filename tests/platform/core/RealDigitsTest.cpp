// The decimal text of reals must be the standard library's to the character: the texts of
// fields, options and messages are compared in scripts and tests. Known texts hold on every
// build; where the library has its own floating-point to_chars, random values are checked
// against it too.
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>

#include "platform/core/RealDigits.h"

namespace fo {
namespace {

// Checks WriteRealText and ReadRealText from three sides: tables of fixed texts, a round trip over
// random bit patterns, and a comparison with std::to_chars where the library has it for reals.
// Both functions take a pointer range and hand back an end pointer with a std::errc, in the manner
// of to_chars and from_chars. Written turns the write side into a string and expects success; its
// 512 characters hold the longest fixed text of a finite double, a sign, "0." and some 325 digits
// for the smallest values. The random engines have fixed seeds, so a failure comes back on the
// next run.
template <typename Real>
std::string Written(Real value, RealTextFormat format = RealTextFormat::kShortest) {
  char buffer[512];
  const RealWriteResult result = WriteRealText(buffer, buffer + sizeof buffer, value, format);
  EXPECT_EQ(result.ec, std::errc());
  return std::string(buffer, result.end);
}

// The rows sit on the borders where a format changes its notation, so a wrong comparison there
// shows at once.
TEST(RealDigits, WritesTheKnownTextsOfDoubles) {
  struct Case {
    double value;
    RealTextFormat format;
    const char* text;
  };
  constexpr auto kShortest = RealTextFormat::kShortest;
  constexpr auto kFixed = RealTextFormat::kFixed;
  constexpr auto kGeneral = RealTextFormat::kGeneral;
  for (const Case& c : {
           // Shortest takes whichever notation has fewer characters, and fixed on a tie: 100000
           // would need six against five for 1e+05, while 0.00015 and 1.5e-04 both need seven and
           // stay fixed. General goes by the exponent instead, fixed from -4 to 5, so 1e5 is
           // 100000 but 1.2e6 is 1.2e+06. Large whole numbers in fixed notation show the exact
           // value of the double, which for 1e23 is 99999999999999991611392.
           Case{0.1, kShortest, "0.1"},
           Case{1.0 / 3.0, kShortest, "0.3333333333333333"},
           Case{100.0, kShortest, "100"},
           Case{1230.0, kShortest, "1230"},
           Case{1e5, kShortest, "1e+05"},
           Case{0.0001, kShortest, "1e-04"},
           Case{0.00015, kShortest, "0.00015"},
           Case{1e-5, kShortest, "1e-05"},
           Case{123456789012345678.0, kShortest, "123456789012345680"},
           Case{12345678901234567890.0, kShortest, "12345678901234567168"},
           Case{5e-324, kShortest, "5e-324"},
           Case{1.7976931348623157e308, kShortest, "1.7976931348623157e+308"},
           Case{-2.5, kShortest, "-2.5"},
           Case{-0.0, kShortest, "-0"},
           Case{1e15, kFixed, "1000000000000000"},
           Case{1e-5, kFixed, "0.00001"},
           Case{1e23, kFixed, "99999999999999991611392"},
           Case{0.0001, kGeneral, "0.0001"},
           Case{1e5, kGeneral, "100000"},
           Case{1.2e6, kGeneral, "1.2e+06"},
           Case{123456789.0, kGeneral, "1.23456789e+08"},
           Case{1e-5, kGeneral, "1e-05"},
           Case{INFINITY, kShortest, "inf"},
           Case{-INFINITY, kGeneral, "-inf"},
           Case{NAN, kShortest, "nan"},
       }) {
    EXPECT_EQ(Written(c.value, c.format), c.text) << c.text;
  }
}

TEST(RealDigits, WritesTheKnownTextsOfFloats) {
  struct Case {
    float value;
    const char* text;
  };
  // 123456789 lies between two floats that are 8 apart, and the nearer is 123456792. The smallest
  // float, about 1.4e-45, is written as 1e-45 because one digit is enough to read it back.
  for (const Case& c :
       {Case{0.1f, "0.1"}, Case{0.5f, "0.5"}, Case{1.1f, "1.1"}, Case{16777216.0f, "16777216"},
        Case{123456789.0f, "123456792"}, Case{3e38f, "3e+38"}, Case{1e-45f, "1e-45"},
        Case{1e-4f, "1e-04"}, Case{0.3f, "0.3"}, Case{-100.0f, "-100"}}) {
    EXPECT_EQ(Written(c.value), c.text) << c.text;
  }
}

// "0.125" needs five characters and the buffer has four. The end pointer is then the end of the
// buffer, as with std::to_chars, and says nothing of how much was written.
TEST(RealDigits, RefusesToWritePastTheBuffer) {
  char buffer[4];
  const RealWriteResult result =
      WriteRealText(buffer, buffer + sizeof buffer, 0.125, RealTextFormat::kShortest);
  EXPECT_EQ(result.ec, std::errc::value_too_large);
  EXPECT_EQ(result.end, buffer + sizeof buffer);
}

TEST(RealDigits, ReadsWhatFromCharsReadsAndStopsWhereItStops) {
  struct Case {
    const char* text;
    std::errc ec;
    // Characters taken from the start of the text, also counted when the number is well formed but
    // out of range.
    std::size_t used;
    double value;  // when ec is success
  };
  constexpr std::errc kOk{};
  constexpr std::errc kRange = std::errc::result_out_of_range;
  constexpr std::errc kInvalid = std::errc::invalid_argument;
  for (const Case& c : {
           // An exponent without digits is not part of the number, so "1e" and "1e+" stop after
           // the 1, and "0x10" is a zero followed by an unread x. "infin" gives up the longer word
           // and takes "inf". A leading plus or space is refused with nothing used.
           Case{"2.5", kOk, 3, 2.5},
           Case{"1.", kOk, 2, 1.0},
           Case{".5", kOk, 2, 0.5},
           Case{"-.5e2", kOk, 5, -50.0},
           Case{"1e", kOk, 1, 1.0},
           Case{"1e+", kOk, 1, 1.0},
           Case{"00012", kOk, 5, 12.0},
           Case{"0x10", kOk, 1, 0.0},
           Case{"1e-310", kOk, 6, 1e-310},
           Case{"infin", kOk, 3, INFINITY},
           Case{"-Infinity", kOk, 9, -INFINITY},
           Case{"1e400", kRange, 5, 0.0},
           Case{"1e-400", kRange, 6, 0.0},
           Case{"+1", kInvalid, 0, 0.0},
           Case{" 1", kInvalid, 0, 0.0},
           Case{"-", kInvalid, 0, 0.0},
           Case{".", kInvalid, 0, 0.0},
           Case{"e5", kInvalid, 0, 0.0},
       }) {
    const std::string text = c.text;
    // 7.0 is the result of no row, so finding it afterwards proves that a failed read left the
    // caller's value alone.
    double value = 7.0;
    const RealReadResult result = ReadRealText(text.data(), text.data() + text.size(), value);
    EXPECT_EQ(result.ec, c.ec) << c.text;
    EXPECT_EQ(static_cast<std::size_t>(result.end - text.data()), c.used) << c.text;
    EXPECT_EQ(value, c.ec == kOk ? c.value : 7.0) << c.text;
  }
  // The bracketed part belongs to the nan, three characters and five more, and the x after it
  // stays unread.
  const std::string nan = "nan(abc)x";
  double value = 0.0;
  const RealReadResult result = ReadRealText(nan.data(), nan.data() + nan.size(), value);
  EXPECT_EQ(result.end - nan.data(), 8);
  // A nan is unequal even to itself, so EXPECT_EQ could not check it.
  EXPECT_TRUE(std::isnan(value));
}

TEST(RealDigits, FloatsOutOfTheirRangeAreRefusedWhereDoublesAreNot) {
  // Both are ordinary doubles, but 1e-50 is far below the smallest float and 4e38 above the
  // largest, about 3.4e38. Reading through a double and narrowing would give 0 or infinity in
  // place of the error.
  for (const std::string text : {"1e-50", "4e38"}) {
    float value = 7.0f;
    const RealReadResult result = ReadRealText(text.data(), text.data() + text.size(), value);
    EXPECT_EQ(result.ec, std::errc::result_out_of_range) << text;
    EXPECT_EQ(value, 7.0f) << text;
  }
  // Below the smallest normal float, about 1.2e-38, yet still held with fewer bits, so this is no
  // range error.
  const std::string subnormal = "1e-40";
  float value = 0.0f;
  EXPECT_EQ(ReadRealText(subnormal.data(), subnormal.data() + subnormal.size(), value).ec,
            std::errc());
  EXPECT_EQ(value, 1e-40f);
}

// Any bit pattern: the text reads back as the same value, in every format.
TEST(RealDigits, EveryTextReadsBackAsTheSameValue) {
  std::mt19937_64 random(17);
  for (int i = 0; i < 4000; ++i) {
    const double value = std::bit_cast<double>(random());
    const auto single = std::bit_cast<float>(static_cast<std::uint32_t>(random()));
    // Infinities and nans are left out, a nan because it would never compare equal. One such value
    // skips the pair.
    if (!std::isfinite(value) || !std::isfinite(single)) continue;
    for (RealTextFormat format : {RealTextFormat::kShortest, RealTextFormat::kFixed,
                                  RealTextFormat::kScientific, RealTextFormat::kGeneral}) {
      const std::string text = Written(value, format);
      double back = 0.0;
      ReadRealText(text.data(), text.data() + text.size(), back);
      ASSERT_EQ(back, value) << text;
      const std::string short_text = Written(single, format);
      float single_back = 0.0f;
      ReadRealText(short_text.data(), short_text.data() + short_text.size(), single_back);
      ASSERT_EQ(single_back, single) << short_text;
    }
  }
}

#if defined(__cpp_lib_to_chars)
// The counterpart of Written, with the same buffer size, so that the two strings can be compared
// directly.
template <typename Real>
std::string Library(Real value, RealTextFormat format) {
  char buffer[512];
  std::to_chars_result result{};
  switch (format) {
    case RealTextFormat::kShortest:
      // The overload without a format is the one that chooses the shorter notation.
      result = std::to_chars(buffer, buffer + sizeof buffer, value);
      break;
    case RealTextFormat::kFixed:
      result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
      break;
    case RealTextFormat::kScientific:
      result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
      break;
    case RealTextFormat::kGeneral:
      result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general);
      break;
  }
  return std::string(buffer, result.ptr);
}

// Random bit patterns and random short decimals (the values people type), against the library.
TEST(RealDigits, WritesWhatTheStandardLibraryWrites) {
  std::mt19937_64 random(5);
  std::uniform_int_distribution<int> digits(0, 99999);
  std::uniform_int_distribution<int> exponent(-12, 12);
  for (int i = 0; i < 10000; ++i) {
    double value = std::bit_cast<double>(random());
    float single = std::bit_cast<float>(static_cast<std::uint32_t>(random()));
    // Random bits nearly always give 16 or 17 digits and huge or tiny exponents. Every other round
    // therefore takes up to five digits and a small power of ten, such as 12345 and -3 for about
    // 12.345, where the choice of notation matters.
    if (i % 2 == 0) {
      value = digits(random) * std::pow(10.0, exponent(random));
      single = static_cast<float>(value);
    }
    if (!std::isfinite(value) || !std::isfinite(single)) continue;
    for (RealTextFormat format : {RealTextFormat::kShortest, RealTextFormat::kFixed,
                                  RealTextFormat::kScientific, RealTextFormat::kGeneral}) {
      ASSERT_EQ(Written(value, format), Library(value, format));
      ASSERT_EQ(Written(single, format), Library(single, format));
    }
  }
}
#endif

}  // namespace
}  // namespace fo
