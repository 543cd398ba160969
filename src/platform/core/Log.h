// The platform log: every line is kept (the most recent ones, in a ring whose strings keep their
// capacity, so a line written every frame costs no allocation once warm) for tests and scripts
// to read, optionally echoed to standard error, and handed to a sink (the run's log file).
#pragma once

#include <cstddef>
#include <functional>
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
  // Also given every line as written (one line, without its end); none: nobody. The sink must
  // not write to this log.
  void setSink(std::function<void(std::string_view)> sink) { sink_ = std::move(sink); }

  // Whether one of the kept lines contains the text.
  bool Contains(std::string_view text) const;
  // The kept lines, oldest first.
  std::vector<std::string> Lines() const;

 private:
  std::vector<std::string> ring_;
  std::size_t written_ = 0;
  bool echo_ = false;
  std::function<void(std::string_view)> sink_;
};

}  // namespace fo
