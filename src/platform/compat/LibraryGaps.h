// What the web build's libc++ 13 lacks of the C++20 library our code uses, given in namespace
// std so that the one source tree compiles unchanged: to_chars and from_chars for floats and
// doubles (exact, by RealDigits; with a precision, by printf), bit_cast, and ranges::equal, find
// and mismatch on whole ranges. Included before every C++ source of that build only
// (cmake/Web.cmake); a newer libc++ has them and skips this.
#pragma once

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <iterator>
#include <type_traits>

#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000

#include "platform/core/RealDigits.h"

namespace fo::library_gaps {

inline RealTextFormat Format(std::chars_format format) {
  switch (format) {
    case std::chars_format::fixed:
      return RealTextFormat::kFixed;
    case std::chars_format::scientific:
      return RealTextFormat::kScientific;
    default:
      return RealTextFormat::kGeneral;
  }
}

template <typename Real>
std::to_chars_result Write(char* first, char* last, Real value, RealTextFormat format) {
  const RealWriteResult result = WriteRealText(first, last, value, format);
  return {result.end, result.ec};
}

template <typename Real>
std::from_chars_result Read(const char* first, const char* last, Real& value) {
  const RealReadResult result = ReadRealText(first, last, value);
  return {result.end, result.ec};
}

}  // namespace fo::library_gaps

namespace std {

inline to_chars_result to_chars(char* first, char* last, double value) {
  return fo::library_gaps::Write(first, last, value, fo::RealTextFormat::kShortest);
}
inline to_chars_result to_chars(char* first, char* last, float value) {
  return fo::library_gaps::Write(first, last, value, fo::RealTextFormat::kShortest);
}
inline to_chars_result to_chars(char* first, char* last, double value, chars_format format) {
  return fo::library_gaps::Write(first, last, value, fo::library_gaps::Format(format));
}
inline to_chars_result to_chars(char* first, char* last, float value, chars_format format) {
  return fo::library_gaps::Write(first, last, value, fo::library_gaps::Format(format));
}
// With a precision: printf's own conversion at that precision, as the standard defines it.
inline to_chars_result to_chars(char* first, char* last, double value, chars_format format,
                                int precision) {
  const char* conversion = format == chars_format::fixed        ? "%.*f"
                           : format == chars_format::scientific ? "%.*e"
                                                                : "%.*g";
  const auto room = static_cast<std::size_t>(last - first);
  const int length = std::snprintf(first, room, conversion, precision, value);
  if (length < 0 || static_cast<std::size_t>(length) >= room) {
    return {last, errc::value_too_large};
  }
  return {first + length, errc()};
}
// Only the general format is read (fixed and scientific would refuse some texts it takes).
inline from_chars_result from_chars(const char* first, const char* last, double& value) {
  return fo::library_gaps::Read(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, float& value) {
  return fo::library_gaps::Read(first, last, value);
}

template <typename To, typename From>
requires(sizeof(To) == sizeof(From) && std::is_trivially_copyable_v<To> &&
         std::is_trivially_copyable_v<From>) constexpr To bit_cast(const From& from) noexcept {
  return __builtin_bit_cast(To, from);
}

namespace ranges {
template <typename First, typename Second>
constexpr bool equal(const First& first, const Second& second) {
  return std::equal(std::begin(first), std::end(first), std::begin(second), std::end(second));
}
template <typename Range, typename Value>
constexpr auto find(const Range& range, const Value& value) {
  return std::find(std::begin(range), std::end(range), value);
}
template <typename First, typename Second>
constexpr auto mismatch(const First& first, const Second& second) {
  return std::mismatch(std::begin(first), std::end(first), std::begin(second), std::end(second));
}
}  // namespace ranges

}  // namespace std

#endif
