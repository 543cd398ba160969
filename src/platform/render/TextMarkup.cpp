/*
 * Reads one tag at the start of a string and turns its colour text into a Vec4. ReadMarkupTag
 * checks for the closing tag, then for the opening prefix, and hands what lies between the equals
 * sign and the end bracket to ParseMarkupColor, whose failure makes the whole tag fail.
 * ForEachColorRun calls it at each opening bracket and steps over the returned length.
 */
#include "platform/render/TextMarkup.h"

#include <algorithm>

namespace fo {
namespace {

struct NamedColor {
  std::string_view name;
  Vec4 color;
};

constexpr std::array<NamedColor, 11> kNamedColors{{
    {"red", {1.0f, 0.0f, 0.0f, 1.0f}},
    {"green", {0.0f, 0.5f, 0.0f, 1.0f}},
    {"blue", {0.0f, 0.0f, 1.0f, 1.0f}},
    {"white", {1.0f, 1.0f, 1.0f, 1.0f}},
    {"black", {0.0f, 0.0f, 0.0f, 1.0f}},
    {"yellow", {1.0f, 0.92f, 0.016f, 1.0f}},
    {"cyan", {0.0f, 1.0f, 1.0f, 1.0f}},
    {"magenta", {1.0f, 0.0f, 1.0f, 1.0f}},
    {"grey", {0.5f, 0.5f, 0.5f, 1.0f}},
    {"gray", {0.5f, 0.5f, 0.5f, 1.0f}},
    {"orange", {1.0f, 0.65f, 0.0f, 1.0f}},
}};

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           // Setting bit 0x20 turns an ASCII capital into its small letter: 'R' is 0x52 and
           // becomes 0x72, 'r'.
           return (x | 0x20) == (y | 0x20);
         });
}

}  // namespace

std::optional<Vec4> ParseMarkupColor(std::string_view text) {
  // The size test keeps a lone quote from counting as both ends of a pair.
  if (text.size() >= 2 && (text.front() == '"' || text.front() == '\'') &&
      text.back() == text.front()) {
    text = text.substr(1, text.size() - 2);
  }
  if (text.empty()) return std::nullopt;
  if (text.front() != '#') {
    for (const NamedColor& named : kNamedColors) {
      if (EqualsIgnoringCase(named.name, text)) return named.color;
    }
    return std::nullopt;
  }
  const std::string_view digits = text.substr(1);
  // With every digit checked first, HexDigit cannot return -1 in the sums below.
  for (char c : digits) {
    if (HexDigit(c) < 0) return std::nullopt;
  }
  // Alpha stays 1 when only three or six digits are given.
  Vec4 color(1.0f);
  if (digits.size() == 3 || digits.size() == 4) {
    // Times 17 doubles a digit: 8 becomes 136, which is 0x88, and F becomes 255.
    for (std::size_t i = 0; i < digits.size(); ++i)
      color[static_cast<int>(i)] = static_cast<float>(HexDigit(digits[i]) * 17) / 255.0f;
    return color;
  }
  if (digits.size() == 6 || digits.size() == 8) {
    for (std::size_t i = 0; i < digits.size() / 2; ++i) {
      const int value = HexDigit(digits[2 * i]) * 16 + HexDigit(digits[2 * i + 1]);
      color[static_cast<int>(i)] = static_cast<float>(value) / 255.0f;
    }
    return color;
  }
  return std::nullopt;
}

std::optional<MarkupTag> ReadMarkupTag(std::string_view text) {
  constexpr std::string_view kClose = "</color>";
  constexpr std::string_view kOpen = "<color=";
  if (text.size() >= kClose.size() && EqualsIgnoringCase(text.substr(0, kClose.size()), kClose)) {
    return MarkupTag{.length = kClose.size(), .closes = true};
  }
  if (text.size() < kOpen.size() || !EqualsIgnoringCase(text.substr(0, kOpen.size()), kOpen)) {
    return std::nullopt;
  }
  const std::size_t end = text.find('>', kOpen.size());
  if (end == std::string_view::npos) return std::nullopt;
  const std::optional<Vec4> color = ParseMarkupColor(text.substr(kOpen.size(), end - kOpen.size()));
  if (!color) return std::nullopt;
  // The length includes the end bracket: with the unquoted colour red it stands at index 10, so
  // the length is 11.
  return MarkupTag{.length = end + 1, .closes = false, .color = *color};
}

}  // namespace fo
