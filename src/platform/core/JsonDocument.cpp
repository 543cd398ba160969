#include "platform/core/JsonDocument.h"

#include <algorithm>

#include "platform/core/InputText.h"

namespace fo {
namespace {

using Json = nlohmann::json;

// The byte offset of the first bracket that opens level kMaxJsonDepth + 1, if any. Strings are
// skipped, escapes included, so brackets inside texts do not count; the text need not be valid.
std::optional<std::size_t> TooDeep(std::string_view text) {
  int depth = 0;
  bool in_string = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (in_string) {
      if (c == '\\') {
        ++i;
      } else if (c == '"') {
        in_string = false;
      }
    } else if (c == '"') {
      in_string = true;
    } else if (c == '[' || c == '{') {
      if (++depth > kMaxJsonDepth) return i;
    } else if ((c == ']' || c == '}') && depth > 0) {
      --depth;
    }
  }
  return std::nullopt;
}

// The library's message without its "[json.exception.…] " tag and its own position, and with
// the token it last read (which can be the whole rest of a long text) cut to an excerpt.
std::string LibraryReason(std::string_view message) {
  if (message.starts_with("[")) {
    if (const std::size_t end = message.find("] "); end != message.npos) {
      message.remove_prefix(end + 2);
    }
  }
  if (message.starts_with("parse error at ")) {
    if (const std::size_t end = message.find(": "); end != message.npos) {
      message.remove_prefix(end + 2);
    }
  }
  constexpr std::string_view kLastRead = "last read: '";
  const std::size_t token = message.find(kLastRead);
  if (token == message.npos) return Excerpt(message, 4 * kExcerptLength);
  const std::size_t start = token + kLastRead.size();
  std::size_t end = message.rfind("'; expected ");
  if (end == message.npos || end < start) end = message.ends_with("'") ? message.size() - 1 : start;
  const std::string tail = end < message.size() ? std::string(message.substr(end)) : "";
  return std::string(message.substr(0, start)) + Excerpt(message.substr(start, end - start)) +
         Excerpt(tail, kExcerptLength);
}

void AppendExcerpt(const Json& value, std::string& out, std::size_t budget) {
  if (out.size() > budget) return;
  constexpr auto kReplace = Json::error_handler_t::replace;
  switch (value.type()) {
    case Json::value_t::object: {
      out += '{';
      bool first = true;
      for (const auto& [key, member] : value.items()) {
        if (out.size() > budget) break;
        if (!first) out += ',';
        first = false;
        out += Json(Excerpt(key)).dump(-1, ' ', false, kReplace);
        out += ':';
        AppendExcerpt(member, out, budget);
      }
      out += '}';
      return;
    }
    case Json::value_t::array: {
      out += '[';
      bool first = true;
      for (const Json& element : value) {
        if (out.size() > budget) break;
        if (!first) out += ',';
        first = false;
        AppendExcerpt(element, out, budget);
      }
      out += ']';
      return;
    }
    case Json::value_t::string:
      out +=
          Json(Excerpt(value.get_ref<const std::string&>(), budget)).dump(-1, ' ', false, kReplace);
      return;
    default:
      out += value.dump();
      return;
  }
}

}  // namespace

std::string JsonPlace(std::string_view text, std::size_t offset) {
  offset = std::min(offset, text.size());
  const std::string_view before = text.substr(0, offset);
  const std::size_t line =
      1 + static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n'));
  const std::size_t line_start = before.rfind('\n');
  const std::size_t column = line_start == before.npos ? offset + 1 : offset - line_start;
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

std::optional<nlohmann::json> ParseJsonDocument(std::string_view text, std::string& error) {
  if (const auto deep = TooDeep(text)) {
    error = JsonPlace(text, *deep) + ": nested deeper than " + std::to_string(kMaxJsonDepth) +
            " levels";
    return std::nullopt;
  }
  try {
    return Json::parse(text);
  } catch (const Json::parse_error& failure) {
    // The library counts bytes from 1 and points just past the byte it could not take.
    const std::size_t offset = failure.byte == 0 ? 0 : failure.byte - 1;
    error = JsonPlace(text, offset) + ": not valid JSON: " + LibraryReason(failure.what());
  } catch (const Json::exception& failure) {  // a number out of range
    error = "not valid JSON: " + LibraryReason(failure.what());
  }
  return std::nullopt;
}

std::string JsonExcerpt(const nlohmann::json& value) {
  std::string text;
  AppendExcerpt(value, text, kExcerptLength);
  return Excerpt(text);
}

}  // namespace fo
