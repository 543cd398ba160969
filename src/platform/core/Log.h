// The platform log: every line is kept (the most recent ones, in a ring whose strings keep their
// capacity, so a line written every frame costs no allocation once warm) for tests and scripts
// to read, and optionally echoed to standard error.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace fo {

class Log {
 public:
  explicit Log(std::size_t capacity = 4096);

  // Line breaks inside `line` become blanks.
  void Write(std::string_view line);
  void setEcho(bool echo) { echo_ = echo; }

  // Whether one of the kept lines contains the text.
  bool Contains(std::string_view text) const;
  // The kept lines, oldest first.
  std::vector<std::string> Lines() const;

 private:
  std::vector<std::string> ring_;
  std::size_t written_ = 0;
  bool echo_ = false;
};

}  // namespace fo
