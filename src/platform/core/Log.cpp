/*
 * Keeps the latest lines in a fixed ring, addressed by a running count of writes from which both
 * readers work out the filled slots.
 */
#include "platform/core/Log.h"

#include <algorithm>
#include <cstdio>

namespace fo {

// At least one slot, since Write divides by the ring's size.
Log::Log(std::size_t capacity) : ring_(capacity == 0 ? 1 : capacity) {}

void Log::Write(std::string_view line) {
  std::string& kept = ring_[written_ % ring_.size()];
  kept.assign(line);
  // One line each, whatever a library's text holds: readers go by lines.
  std::replace(kept.begin(), kept.end(), '\n', ' ');
  std::replace(kept.begin(), kept.end(), '\r', ' ');
  ++written_;
  if (echo_) std::fprintf(stderr, "%.*s\n", static_cast<int>(kept.size()), kept.data());
  // The sink views the slot itself, which a later write reuses.
  if (sink_) sink_(kept);
}

bool Log::Contains(std::string_view text) const {
  const std::size_t kept = written_ < ring_.size() ? written_ : ring_.size();
  for (std::size_t i = 0; i < kept; ++i) {
    if (ring_[i].find(text) != std::string::npos) return true;
  }
  return false;
}

std::vector<std::string> Log::Lines() const {
  std::vector<std::string> lines;
  const std::size_t kept = written_ < ring_.size() ? written_ : ring_.size();
  // With 4 slots and 6 writes, i runs 2 to 5: slots 2, 3, 0, 1.
  for (std::size_t i = written_ - kept; i < written_; ++i)
    lines.push_back(ring_[i % ring_.size()]);
  return lines;
}

}  // namespace fo
