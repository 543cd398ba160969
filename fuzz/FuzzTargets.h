// The entry points the fuzzers drive: one per loader of text from outside the program (the
// automation script parser, the mission map loader, the game config loader). The normal test
// build calls the same functions on every input kept in tests/fuzz/regressions/, so a crash the
// fuzzers once found stays fixed in builds that never see clang.
//
// Each takes the bytes as the game would read them from a file and returns what went against
// the loader's promises beyond not crashing (empty when all held): a refusal says why, names the
// file, and quotes at most short excerpts of what it found; a map that goes in holds what the
// mission scene takes for granted.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace fo::fuzz {

// The longest refusal any loader may give: the file, the place and short excerpts of a few values.
inline constexpr std::size_t kMaxMessageBytes = 512;

std::string FeedScript(std::string_view bytes);
std::string FeedMissionMap(std::string_view bytes);
std::string FeedGameConfig(std::string_view bytes);

}  // namespace fo::fuzz
