// Messages sent by name: a method name and at most one value, delivered to every component of
// the receiving objects that answers to that name. No receiver is required.
#pragma once

#include <string_view>
#include <variant>

namespace fo {

using MessageArg = std::variant<std::monostate, float, int, bool>;

struct Message {
  std::string_view name;
  MessageArg arg;

  bool Is(std::string_view wanted) const { return name == wanted; }
  // The value as a float; an int converts, anything else reads as 0.
  float AsFloat() const;
  bool AsBool() const;
};

inline float Message::AsFloat() const {
  if (const float* value = std::get_if<float>(&arg)) return *value;
  if (const int* value = std::get_if<int>(&arg)) return static_cast<float>(*value);
  return 0.0f;
}

inline bool Message::AsBool() const {
  if (const bool* value = std::get_if<bool>(&arg)) return *value;
  return false;
}

}  // namespace fo
