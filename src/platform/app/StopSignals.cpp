/*
 * Turns the first SIGTERM or SIGINT into a stored number that the run polls through StopSignal,
 * and lets a second of either end the process.
 */
#include "platform/app/StopSignals.h"

#include <csignal>

#ifndef __EMSCRIPTEN__
#include <signal.h>
#endif

namespace fo {
namespace {

volatile std::sig_atomic_t received = 0;

#ifndef __EMSCRIPTEN__
extern "C" void OnStopSignal(int signal) {
  if (received != 0) {
    // The signal is blocked while its own handler runs, so the raised one takes its default action
    // as the handler returns.
    std::signal(signal, SIG_DFL);  // the second time, the signal's own ending
    std::raise(signal);
    return;
  }
  received = signal;
}
#endif

}  // namespace

void InstallStopSignals() {
#ifndef __EMSCRIPTEN__
  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  sigemptyset(&action.sa_mask);
  // Lets restartable system calls carry on after the first signal.
  action.sa_flags = SA_RESTART;
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGINT, &action, nullptr);
#endif
}

int StopSignal() {
  return received;
}

const char* SignalName(int signal) {
  switch (signal) {
    case SIGTERM:
      return "SIGTERM";
    case SIGINT:
      return "SIGINT";
    case SIGSEGV:
      return "SIGSEGV";
    case SIGABRT:
      return "SIGABRT";
    case SIGFPE:
      return "SIGFPE";
    case SIGILL:
      return "SIGILL";
#ifdef SIGBUS
    case SIGBUS:
      return "SIGBUS";
#endif
    default:
      return "a signal";
  }
}

}  // namespace fo
