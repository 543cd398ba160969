// The writes that PreferenceWriter makes, numbered from 1, and how the process tests read them
// back. Write s of run r sets one of kKeys integer keys, or (every third write) one of kKeys text
// keys to a text of up to seven pages, so that the writes grow and shrink the file, split its
// pages and take many pages to commit. A writer's keys may carry a prefix of its own.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace fo::numbered_writes {

inline constexpr int kKeys = 50;
// A value names its run and its write: run * kPerRun + s.
inline constexpr int kPerRun = 1000000;

inline bool IsText(int write) {
  return write % 3 == 0;
}

inline std::string Key(bool text, int index, std::string_view prefix = {}) {
  return std::string(prefix) + (text ? "Text" : "Key") + std::to_string(index);
}

inline std::string KeyOf(int write, std::string_view prefix = {}) {
  return Key(IsText(write), write % kKeys, prefix);
}

inline int Value(int run, int write) {
  return run * kPerRun + write;
}

inline std::string TextOf(int value) {
  return std::to_string(value) + ":" + std::string(static_cast<std::size_t>(value % 9973) * 3, '#');
}

// The value a text holds, or nothing when it is not a text that TextOf writes.
inline std::optional<int> ValueOfText(std::string_view text) {
  const std::size_t colon = text.find(':');
  if (colon == std::string_view::npos || colon == 0 || colon > 9) return std::nullopt;
  int value = 0;
  for (char c : text.substr(0, colon)) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  if (TextOf(value) != text) return std::nullopt;
  return value;
}

}  // namespace fo::numbered_writes
