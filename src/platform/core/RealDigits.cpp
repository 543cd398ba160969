#include "platform/core/RealDigits.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace fo {
namespace {

// A finite, non-zero magnitude as digits d1 d2 ... dn (no leading or trailing zero) times
// 10^(exponent - n + 1): d1.d2...dn e exponent.
struct Decimal {
  std::string digits;
  int exponent = 0;
};

// "d.ddde+X" as printf's %e writes it, read back into digits and exponent.
Decimal FromScientific(const char* text) {
  Decimal decimal;
  const char* cursor = text;
  for (; *cursor != 'e'; ++cursor) {
    if (*cursor >= '0' && *cursor <= '9') decimal.digits += *cursor;
  }
  decimal.exponent = std::atoi(cursor + 1);
  while (decimal.digits.size() > 1 && decimal.digits.back() == '0')
    decimal.digits.pop_back();
  return decimal;
}

std::string ScientificText(const Decimal& decimal) {
  std::string text(1, decimal.digits[0]);
  if (decimal.digits.size() > 1) text += "." + decimal.digits.substr(1);
  char exponent[16];
  std::snprintf(exponent, sizeof exponent, "e%+03d", decimal.exponent);
  return text + exponent;
}

// The neighbour one unit of the last of `places` digits up or down; keeps `places` digits (so
// below 1000 the neighbour of 1.00e3 is 9.99e2).
Decimal Neighbour(const Decimal& decimal, std::size_t places, bool up) {
  Decimal next = decimal;
  next.digits.resize(places, '0');
  if (up) {
    std::size_t at = places;
    while (at > 0 && next.digits[at - 1] == '9')
      next.digits[--at] = '0';
    if (at == 0) {
      next.digits.insert(next.digits.begin(), '1');
      next.digits.pop_back();
      ++next.exponent;
    } else {
      ++next.digits[at - 1];
    }
  } else if (next.digits == "1" + std::string(places - 1, '0')) {
    next.digits.assign(places, '9');
    --next.exponent;
  } else {
    std::size_t at = places;
    while (next.digits[at - 1] == '0')
      next.digits[--at] = '9';
    --next.digits[at - 1];
  }
  while (next.digits.size() > 1 && next.digits.back() == '0')
    next.digits.pop_back();
  return next;
}

template <typename Real>
Real Parse(const std::string& text) {
  if constexpr (sizeof(Real) == sizeof(float)) {
    return std::strtof(text.c_str(), nullptr);
  } else {
    return std::strtod(text.c_str(), nullptr);
  }
}

// The fewest digits that read back as `magnitude` (positive, finite); of two such, the nearer.
// The correctly rounded text of each length is tried first; where the values that read back as
// `magnitude` lie unevenly about it (at a power of two), the neighbour on the other side too.
template <typename Real>
Decimal Shortest(Real magnitude) {
  constexpr int kMaxDigits = sizeof(Real) == sizeof(float) ? 9 : 17;
  char text[64];
  for (int places = 1; places < kMaxDigits; ++places) {
    std::snprintf(text, sizeof text, "%.*e", places - 1, static_cast<double>(magnitude));
    const Decimal rounded = FromScientific(text);
    const Real back = Parse<Real>(text);
    if (back == magnitude) return rounded;
    const Decimal other = Neighbour(rounded, static_cast<std::size_t>(places), back < magnitude);
    if (Parse<Real>(ScientificText(other)) == magnitude) return other;
  }
  std::snprintf(text, sizeof text, "%.*e", kMaxDigits - 1, static_cast<double>(magnitude));
  return FromScientific(text);
}

// Fixed notation of the shortest digits; a value without a fraction in them is written out
// exactly (1e23 as 99999999999999991611392), as the standard library does.
template <typename Real>
std::string FixedText(const Decimal& decimal, Real magnitude) {
  const int count = static_cast<int>(decimal.digits.size());
  if (decimal.exponent >= count - 1) {
    std::string text(static_cast<std::size_t>(decimal.exponent) + 40, '\0');
    const int length =
        std::snprintf(text.data(), text.size(), "%.0f", static_cast<double>(magnitude));
    text.resize(static_cast<std::size_t>(length));
    return text;
  }
  if (decimal.exponent < 0) {
    return "0." + std::string(static_cast<std::size_t>(-decimal.exponent - 1), '0') +
           decimal.digits;
  }
  const auto whole = static_cast<std::size_t>(decimal.exponent + 1);
  return decimal.digits.substr(0, whole) + "." + decimal.digits.substr(whole);
}

template <typename Real>
std::string Text(Real value, RealTextFormat format) {
  if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
  const std::string sign = std::signbit(value) ? "-" : "";
  if (std::isinf(value)) return sign + "inf";
  const Real magnitude = std::fabs(value);
  if (magnitude == Real(0)) {
    return sign + (format == RealTextFormat::kScientific ? "0e+00" : "0");
  }
  const Decimal decimal = Shortest(magnitude);
  switch (format) {
    case RealTextFormat::kFixed:
      return sign + FixedText(decimal, magnitude);
    case RealTextFormat::kScientific:
      return sign + ScientificText(decimal);
    case RealTextFormat::kGeneral:
      // printf's %g choice at its default precision of 6, with the shortest digits.
      return sign + (decimal.exponent >= -4 && decimal.exponent < 6 ? FixedText(decimal, magnitude)
                                                                    : ScientificText(decimal));
    case RealTextFormat::kShortest:
      break;
  }
  const std::string fixed = FixedText(decimal, magnitude);
  const std::string scientific = ScientificText(decimal);
  return sign + (fixed.size() <= scientific.size() ? fixed : scientific);
}

RealWriteResult Copy(const std::string& text, char* first, char* last) {
  if (static_cast<std::ptrdiff_t>(text.size()) > last - first) {
    return {last, std::errc::value_too_large};
  }
  std::memcpy(first, text.data(), text.size());
  return {first + text.size(), std::errc()};
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// The length of `word` at `at` regardless of case, or 0.
std::size_t Word(const char* at, const char* last, const char* word) {
  const std::size_t length = std::strlen(word);
  if (last - at < static_cast<std::ptrdiff_t>(length)) return 0;
  for (std::size_t i = 0; i < length; ++i) {
    if ((at[i] | 0x20) != word[i]) return 0;
  }
  return length;
}

template <typename Real>
RealReadResult Read(const char* first, const char* last, Real& value) {
  const char* cursor = first;
  const bool negative = cursor != last && *cursor == '-';
  if (negative) ++cursor;
  if (const std::size_t inf = Word(cursor, last, "inf")) {
    cursor += inf;
    cursor += Word(cursor, last, "inity");
    value = negative ? -INFINITY : INFINITY;
    return {cursor, std::errc()};
  }
  if (const std::size_t nan = Word(cursor, last, "nan")) {
    cursor += nan;
    if (cursor != last && *cursor == '(') {
      const char* close = cursor + 1;
      while (close != last &&
             (IsDigit(*close) || std::isalpha(static_cast<unsigned char>(*close)) || *close == '_'))
        ++close;
      if (close != last && *close == ')') cursor = close + 1;
    }
    value = negative ? -NAN : NAN;
    return {cursor, std::errc()};
  }
  bool digits = false;
  bool nonZero = false;
  for (; cursor != last && IsDigit(*cursor); ++cursor) {
    digits = true;
    nonZero = nonZero || *cursor != '0';
  }
  if (cursor != last && *cursor == '.') {
    ++cursor;
    for (; cursor != last && IsDigit(*cursor); ++cursor) {
      digits = true;
      nonZero = nonZero || *cursor != '0';
    }
  }
  if (!digits) return {first, std::errc::invalid_argument};
  if (cursor != last && (*cursor == 'e' || *cursor == 'E')) {
    const char* exponent = cursor + 1;
    if (exponent != last && (*exponent == '+' || *exponent == '-')) ++exponent;
    if (exponent != last && IsDigit(*exponent)) {
      cursor = exponent;
      while (cursor != last && IsDigit(*cursor))
        ++cursor;
    }
  }
  const Real parsed = Parse<Real>(std::string(first, cursor));
  // Past the largest finite value, or so small that nothing but zero is left of it.
  if (std::isinf(parsed) || (parsed == Real(0) && nonZero)) {
    return {cursor, std::errc::result_out_of_range};
  }
  value = parsed;
  return {cursor, std::errc()};
}

}  // namespace

RealWriteResult WriteRealText(char* first, char* last, double value, RealTextFormat format) {
  return Copy(Text(value, format), first, last);
}

RealWriteResult WriteRealText(char* first, char* last, float value, RealTextFormat format) {
  return Copy(Text(value, format), first, last);
}

RealReadResult ReadRealText(const char* first, const char* last, double& value) {
  return Read(first, last, value);
}

RealReadResult ReadRealText(const char* first, const char* last, float& value) {
  return Read(first, last, value);
}

}  // namespace fo
