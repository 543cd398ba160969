// The desktop's address opener: hands a web address to xdg-open, which passes it to the user's
// browser. The program is started with an argument vector (posix_spawnp), never through a
// shell, and never waited for: Open returns at once and finished children are reaped on later
// calls. Only web addresses that cannot be taken for an option are handed over.
#pragma once

#include <sys/types.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/app/Application.h"

namespace fo {

class DesktopAddressOpener final : public AddressOpener {
 public:
  // `program` is looked up on PATH like a command; tests name a stand-in.
  explicit DesktopAddressOpener(std::string program = "xdg-open");
  DesktopAddressOpener(const DesktopAddressOpener&) = delete;
  DesktopAddressOpener& operator=(const DesktopAddressOpener&) = delete;
  ~DesktopAddressOpener() override;

  // False when the address is refused or the program cannot be started.
  bool Open(const std::string& address) override;

  // Children started and not yet finished (reaps the finished ones first, without waiting).
  std::size_t runningCount();

 private:
  void ReapFinished();

  std::string program_;
  std::vector<pid_t> children_;
};

// An https or http address of printable ASCII without blanks: what may reach the opener.
bool IsOpenableAddress(std::string_view address);

// The opener the window driver installs on the application.
std::unique_ptr<AddressOpener> MakeDesktopAddressOpener();

}  // namespace fo
