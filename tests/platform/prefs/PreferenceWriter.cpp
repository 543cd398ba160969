// A process that writes the preference store as a game does: PreferenceWriter PATH RUN [WRITES
// [PREFIX]] opens the store at PATH and makes the numbered writes of NumberedWrites.h (under keys
// that start with PREFIX), printing each number on a line of its own once its set has returned,
// until it is killed or has made WRITES writes. The store's own log lines are printed as
// "log: …".
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "NumberedWrites.h"
#include "platform/prefs/PreferenceStore.h"

namespace {

// Unbuffered, so that a number printed is a number the reader gets even after a kill.
void Say(const std::string& line) {
  const std::string text = line + "\n";
  if (write(STDOUT_FILENO, text.data(), text.size()) != static_cast<ssize_t>(text.size())) {
    std::_Exit(3);  // the reader has gone
  }
}

}  // namespace

int main(int argc, char** argv) {
  namespace writes = fo::numbered_writes;
  if (argc < 3 || argc > 5) {
    Say("usage: PreferenceWriter PATH RUN [WRITES [PREFIX]]");
    return 2;
  }
  const int run = std::atoi(argv[2]);
  const int last = argc > 3 ? std::atoi(argv[3]) : writes::kPerRun - 1;
  const std::string prefix = argc > 4 ? argv[4] : "";
  fo::PreferenceStore store(argv[1],
                            [](std::string_view line) { Say("log: " + std::string(line)); });
  for (int number = 1; number <= last && number < writes::kPerRun; ++number) {
    const int value = writes::Value(run, number);
    if (writes::IsText(number)) {
      store.SetText(writes::KeyOf(number, prefix), writes::TextOf(value));
    } else {
      store.SetInt(writes::KeyOf(number, prefix), value);
    }
    Say(std::to_string(number));
  }
  return 0;
}
