#include "platform/core/InputText.h"

#include <cfloat>
#include <charconv>
#include <climits>
#include <cmath>

namespace fo {
namespace {

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
    text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
    text.remove_suffix(1);
  if (text.size() > 1 && text.front() == '+' && text[1] != '-') text.remove_prefix(1);
  return text;
}

// Plain decimal, the shortest that reads back the same (0.0001, 1000000, 2.5); in exponent form
// only where that would run to more than 15 digits.
std::string Plain(double value) {
  char buffer[64];
  const auto format =
      std::fabs(value) < 1e15 ? std::chars_format::fixed : std::chars_format::general;
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, format);
  return std::string(buffer, result.ptr);
}

std::string Limits(const std::string& min, const std::string& max, bool has_min, bool has_max) {
  if (has_min && has_max) return " between " + min + " and " + max;
  if (has_min) return " from " + min;
  if (has_max) return " up to " + max;
  return {};
}

std::string Refusal(std::string_view what, std::string_view kind, const std::string& limits,
                    std::string_view text, std::string_view why = {}) {
  std::string message = std::string(what) + " must be " + std::string(kind) + limits + ", got \"" +
                        Excerpt(text) + "\"";
  if (!why.empty()) message += " (" + std::string(why) + ")";
  return message;
}

}  // namespace

std::string Excerpt(std::string_view text, std::size_t length) {
  if (text.size() <= length) return std::string(text);
  std::size_t end = length;
  // Back off continuation bytes (10xxxxxx) so that the cut falls between two characters.
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
    --end;
  return std::string(text.substr(0, end)) + "...";
}

std::optional<double> ReadNumber(std::string_view text, double min, double max,
                                 std::string_view what, std::string& error) {
  // The limits of a float or beyond are not worth a word: no one types such a number.
  const std::string limits = Limits(Plain(min), Plain(max), min > -FLT_MAX, max < FLT_MAX);
  const std::string_view number = Trimmed(text);
  double value = 0.0;
  const auto result = std::from_chars(number.data(), number.data() + number.size(), value);
  const bool whole_text = !number.empty() && result.ptr == number.data() + number.size();
  if (!whole_text || (result.ec != std::errc() && result.ec != std::errc::result_out_of_range)) {
    error = Refusal(what, "a number", limits, text, "not a number");
    return std::nullopt;
  }
  if (std::isnan(value)) {
    error = Refusal(what, "a number", limits, text, "not a number");
    return std::nullopt;
  }
  if (std::isinf(value) && result.ec == std::errc()) {
    error = Refusal(what, "a number", limits, text, "infinite");
    return std::nullopt;
  }
  // Beyond what a double holds ("1e400") is out of range like any other value past the limits.
  if (result.ec == std::errc::result_out_of_range || value < min || value > max) {
    error = Refusal(what, "a number", limits, text);
    return std::nullopt;
  }
  return value;
}

std::optional<long long> ReadWholeNumber(std::string_view text, long long min, long long max,
                                         std::string_view what, std::string& error) {
  const std::string limits =
      Limits(std::to_string(min), std::to_string(max), min > LLONG_MIN, max < LLONG_MAX);
  const std::string_view number = Trimmed(text);
  long long value = 0;
  const auto result = std::from_chars(number.data(), number.data() + number.size(), value);
  const bool whole_text = !number.empty() && result.ptr == number.data() + number.size();
  if (!whole_text || (result.ec != std::errc() && result.ec != std::errc::result_out_of_range)) {
    // Say which way it fails: "1.5" is a number, only not a whole one.
    std::string ignored;
    const bool is_number = ReadNumber(text, -kNoLimit, kNoLimit, what, ignored).has_value();
    error = Refusal(what, "a whole number", limits, text, is_number ? "" : "not a number");
    return std::nullopt;
  }
  if (result.ec == std::errc::result_out_of_range || value < min || value > max) {
    error = Refusal(what, "a whole number", limits, text);
    return std::nullopt;
  }
  return value;
}

}  // namespace fo
