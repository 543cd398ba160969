// The patterns of expect-match and expect-opened, matched against a whole value, in RE2's syntax
// (Debian's libre2): characters, classes ([a-z], \d, \w, \s, [[:alpha:]]), groups ((…), (?:…)),
// alternatives, repetitions (*, +, ?, {n,m} with counts up to 1000, lazy forms), anchors and \b.
// It has no back-references (\1) and no look-around ((?=…), (?!…), (?<=…), (?<!…)): those are
// refused. RE2 never backtracks and walks neither pattern nor value by recursion, so a check
// takes time in proportion to the value's length times the pattern's size, and no pattern can
// overflow the stack or keep a check busy. Both are bounded: a pattern compiles within
// kPatternMemory (some 5,400 characters, classes or alternatives), and a value is matched up to
// kMaxMatchedValue characters, so that the slowest check takes milliseconds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace re2 {
class RE2;
}

namespace fo {

inline constexpr std::int64_t kPatternMemory = 64 * 1024;  // bytes, program and matcher state
// Values longer than this are not matched (a check fails with the value's length instead): the
// game's labels and addresses are far shorter.
inline constexpr std::size_t kMaxMatchedValue = 1024;

class ScriptPattern {
 public:
  // The pattern ready to match, or nothing with the reason in `error` (quoting at most excerpts
  // of the pattern).
  static std::optional<ScriptPattern> Compile(std::string_view pattern, std::string& error);

  // The whole of `value` matches (not only a part of it).
  bool MatchesWhole(std::string_view value) const;

 private:
  explicit ScriptPattern(std::shared_ptr<const re2::RE2> compiled);

  std::shared_ptr<const re2::RE2> compiled_;
};

}  // namespace fo
