// One libFuzzer target; FIELDOPS_FUZZ_ENTRY names the entry point of FuzzTargets.h it drives.
// A broken promise aborts, so libFuzzer keeps the input like that of any crash.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string broken =
      fo::fuzz::FIELDOPS_FUZZ_ENTRY(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!broken.empty()) {
    std::fprintf(stderr, "%s\n", broken.c_str());
    std::abort();
  }
  return 0;
}
