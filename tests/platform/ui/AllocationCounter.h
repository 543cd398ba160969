// Counts heap allocations made through operator new, for tests of "allocates nothing in steady
// state". AllocationCounter.cpp replaces the global operator new of the test binary that links
// it; count only around the calls under test, since the test framework allocates freely.
#pragma once

#include <cstddef>

namespace fo::testing {

std::size_t AllocationsSoFar();

// Allocations made between construction and count().
class AllocationScope {
 public:
  AllocationScope() : start_(AllocationsSoFar()) {}
  std::size_t count() const { return AllocationsSoFar() - start_; }

 private:
  std::size_t start_;
};

}  // namespace fo::testing
