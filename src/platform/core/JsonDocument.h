// The one way the program reads a JSON file (the mission map, the configuration): nesting
// deeper than kMaxJsonDepth is refused before the JSON library sees the text, so no file can
// exhaust the stack, and every message quotes at most a short excerpt of what it found.
#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace fo {

inline constexpr int kMaxJsonDepth = 64;

// The document, or nothing with "line L, column C: reason" in `error` (the place is left out
// when the library does not give one).
std::optional<nlohmann::json> ParseJsonDocument(std::string_view text, std::string& error);

// "line L, column C" of byte `offset` of the text, both from 1.
std::string JsonPlace(std::string_view text, std::size_t offset);

// A value as JSON text for a message: short values whole, long ones (deep lists, long texts)
// cut to about kExcerptLength characters without writing out the rest.
std::string JsonExcerpt(const nlohmann::json& value);

}  // namespace fo
