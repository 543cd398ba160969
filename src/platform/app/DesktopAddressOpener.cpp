/*
 * Starts an outside program on a web address and remembers the process ids of the children it
 * started. Open checks the address, spawns the program with its standard streams on /dev/null and
 * returns without waiting for it. ReapFinished collects ended children on each Open or
 * runningCount call and on destruction.
 */
#include "platform/app/DesktopAddressOpener.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>

extern char** environ;

namespace fo {

bool IsOpenableAddress(std::string_view address) {
  const bool web = address.starts_with("https://") || address.starts_with("http://");
  // Bytes beyond ASCII fail either way: they are negative where char is signed and above 0x7f
  // where it is not.
  return web && std::all_of(address.begin(), address.end(),
                            [](char c) { return c > ' ' && c < 0x7f && c != '"' && c != '\\'; });
}

DesktopAddressOpener::DesktopAddressOpener(std::string program) : program_(std::move(program)) {}

DesktopAddressOpener::~DesktopAddressOpener() {
  ReapFinished();
}

bool DesktopAddressOpener::Open(const std::string& address) {
  ReapFinished();
  if (!IsOpenableAddress(address)) return false;
  posix_spawn_file_actions_t actions;
  if (posix_spawn_file_actions_init(&actions) != 0) return false;
  // The opener's chatter does not belong on the game's terminal.
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  // The argument vector takes pointers to mutable characters, hence the copies.
  std::string program = program_;
  std::string argument = address;
  char* argv[] = {program.data(), argument.data(), nullptr};
  pid_t child = 0;
  const int result = posix_spawnp(&child, program.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (result != 0) return false;
  children_.push_back(child);
  return true;
}

std::size_t DesktopAddressOpener::runningCount() {
  ReapFinished();
  return children_.size();
}

void DesktopAddressOpener::ReapFinished() {
  std::erase_if(children_, [](pid_t child) {
    int status = 0;
    // With WNOHANG a child still running gives 0 and stays listed; an error, such as a child
    // already collected elsewhere, drops the entry too.
    const pid_t reaped = waitpid(child, &status, WNOHANG);
    return reaped == child || reaped < 0;
  });
}

std::unique_ptr<AddressOpener> MakeDesktopAddressOpener() {
  return std::make_unique<DesktopAddressOpener>();
}

}  // namespace fo
