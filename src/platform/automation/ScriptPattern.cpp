/*
 * Turns a pattern's text into a compiled RE2 object and matches whole values against it. Outside
 * code gets a ScriptPattern only through Compile, since the constructor is private, so
 * MatchesWhole can rely on a pattern RE2 has accepted. When RE2 refuses one, its error code and
 * the piece at fault become a sentence for the script's author. The compiled object is const and
 * shared, so copying a ScriptPattern compiles nothing again.
 */
#include "platform/automation/ScriptPattern.h"

#include <re2/re2.h>

#include "platform/core/InputText.h"

namespace fo {
namespace {

std::string Quote(std::string_view text) {
  return "\"" + Excerpt(text) + "\"";
}

// RE2's reasons, in the words of the rest of the script checks. `arg` is the part of the
// pattern at fault.
std::string Reason(re2::RE2::ErrorCode code, std::string_view arg) {
  switch (code) {
    case re2::RE2::ErrorBadEscape:
      // RE2 reports \1 as a bad escape like any other; the digit after the backslash tells it
      // apart. The size test comes first so that arg[1] exists.
      if (arg.size() > 1 && arg[1] >= '0' && arg[1] <= '9') {
        return "back-references such as " + Quote(arg) + " are not supported";
      }
      return "an escape it does not know: " + Quote(arg);
    case re2::RE2::ErrorBadCharClass:
      return "a character class it does not know: " + Quote(arg);
    case re2::RE2::ErrorBadCharRange:
      return "a range out of order in a character class: " + Quote(arg);
    case re2::RE2::ErrorMissingBracket:
      return "a [ without its ]";
    case re2::RE2::ErrorMissingParen:
      return "a ( without its )";
    case re2::RE2::ErrorUnexpectedParen:
      return "a ) without its (";
    case re2::RE2::ErrorTrailingBackslash:
      return "a \\ at the end";
    case re2::RE2::ErrorRepeatArgument:
      return "nothing before the repetition " + Quote(arg);
    case re2::RE2::ErrorRepeatSize:
      return "a count above 1000, or counts within counts above 1000 in all: " + Quote(arg);
    case re2::RE2::ErrorRepeatOp:
      return "a repetition of a repetition: " + Quote(arg);
    case re2::RE2::ErrorBadPerlOp:
      return "a group it does not know (look-around is not supported): " + Quote(arg);
    case re2::RE2::ErrorBadUTF8:
      return "text that is not UTF-8";
    case re2::RE2::ErrorBadNamedCapture:
      return "a bad group name: " + Quote(arg);
    case re2::RE2::ErrorPatternTooLarge:
      // 65536 / 1024 makes this read 64 KiB.
      return "larger than a pattern may be (" + std::to_string(kPatternMemory / 1024) +
             " KiB compiled)";
    case re2::RE2::NoError:
    case re2::RE2::ErrorInternal:
      break;
  }
  return "the matcher cannot take it";
}

}  // namespace

ScriptPattern::ScriptPattern(std::shared_ptr<const re2::RE2> compiled)
    : compiled_(std::move(compiled)) {}

std::optional<ScriptPattern> ScriptPattern::Compile(std::string_view pattern, std::string& error) {
  re2::RE2::Options options;
  options.set_log_errors(false);  // the reason goes into `error` instead of standard error
  // Only a yes or no is wanted, so groups need not record what they matched.
  options.set_never_capture(true);
  options.set_max_mem(kPatternMemory);
  // Pointer and length are passed together because a string_view need not end in a zero byte.
  auto compiled =
      std::make_shared<const re2::RE2>(re2::StringPiece(pattern.data(), pattern.size()), options);
  if (!compiled->ok()) {
    error = "not a regular expression the matcher takes: " + Quote(pattern) + " (" +
            Reason(compiled->error_code(), compiled->error_arg()) + ")";
    return std::nullopt;
  }
  return ScriptPattern(std::move(compiled));
}

bool ScriptPattern::MatchesWhole(std::string_view value) const {
  // FullMatch ties the pattern to both ends: ab matches "ab" but not "abc".
  return re2::RE2::FullMatch(re2::StringPiece(value.data(), value.size()), *compiled_);
}

}  // namespace fo
