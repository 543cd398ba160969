// Reading what people type and files hold: numbers within stated limits, and short excerpts of
// long text for messages. Every number the command line and automation scripts take goes through
// here, so that a non-number, NaN or an infinity is refused as such and the limits a message
// names are written the way a person would write them ("between 0.0001 and 1").
#pragma once

#include <cfloat>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace fo {

inline constexpr std::size_t kExcerptLength = 100;

// The text as it goes into a message: whole when short, else its first bytes (never cutting a
// UTF-8 character in two) and "...".
std::string Excerpt(std::string_view text, std::size_t length = kExcerptLength);

// A finite decimal number from min to max, both included (blanks around it and a leading '+'
// allowed). On refusal returns nothing and puts the reason into `error`, naming `what`:
// "--frame-dt must be a number between 0.0001 and 1, got \"abc\"".
std::optional<double> ReadNumber(std::string_view text, double min, double max,
                                 std::string_view what, std::string& error);
// The same for a whole number; "1.5" and "1e3" are refused.
std::optional<long long> ReadWholeNumber(std::string_view text, long long min, long long max,
                                         std::string_view what, std::string& error);

// An open-ended limit for ReadNumber: "a number from 0" rather than a range. Limits at or beyond
// a float's largest value are enforced but not named in messages.
inline constexpr double kNoLimit = DBL_MAX;

}  // namespace fo
