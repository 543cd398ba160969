/*
 * Reports a crash, then hands the signal to whatever handled it before. InstallCrashReport fills
 * the static report and hooks the signals and std::terminate; the handlers later work from those
 * prepared texts. An uncaught exception passes through both: OnTerminate prints what it said and
 * aborts, and the SIGABRT then brings OnCrash with the backtrace. Under Emscripten, or without
 * execinfo.h, installing does nothing.
 */
#include "platform/app/CrashReport.h"

#include <csignal>
#include <cstring>
#include <exception>
#include <iterator>

#include "platform/app/StopSignals.h"

#if !defined(__EMSCRIPTEN__) && __has_include(<execinfo.h>)
#include <execinfo.h>
#include <signal.h>
#include <unistd.h>
#define FIELDOPS_CRASH_REPORT 1
#endif

namespace fo {

#ifdef FIELDOPS_CRASH_REPORT
namespace {

constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr int kMaxFrames = 64;

// Everything the handler uses, ready before it runs.
struct Report {
  volatile std::sig_atomic_t descriptor = -1;
  char program[64] = "";
  char where[1024] = "";  // "; a backtrace is in PATH\n", or "; the backtrace is above\n"
  struct sigaction previous[sizeof kSignals / sizeof kSignals[0]] = {};
  volatile std::sig_atomic_t crashing = 0;
  bool installed = false;
};
Report report;
alignas(16) char handlerStack[64 * 1024];

void Put(int fd, const char* text) {
  std::size_t left = std::strlen(text);
  // write may take only part of the text, so the loop carries on with the rest; on an error it
  // gives up quietly.
  while (left > 0) {
    const ssize_t done = ::write(fd, text, left);
    if (done <= 0) return;
    text += done;
    left -= static_cast<std::size_t>(done);
  }
}

// Cuts off what does not fit: each strncat gets the room left less one for the null, so a 64-byte
// buffer holds at most 63 characters. `room` must be at least 1.
void Copy(char* to, std::size_t room, const char* a, const char* b = "", const char* c = "") {
  to[0] = '\0';
  for (const char* part : {a, b, c})
    std::strncat(to, part, room - std::strlen(to) - 1);
}

void Backtrace(int fd) {
  void* frames[kMaxFrames];
  const int count = ::backtrace(frames, kMaxFrames);
  ::backtrace_symbols_fd(frames, count, fd);
}

std::size_t SlotOf(int signal) {
  std::size_t slot = 0;
  // Stops at the last slot without comparing it, so the result is a valid index whatever the
  // signal: SIGFPE gives 2, an unlisted signal 4.
  while (slot + 1 < std::size(kSignals) && kSignals[slot] != signal)
    ++slot;
  return slot;
}

extern "C" void OnCrash(int signal) {
  const std::size_t slot = SlotOf(signal);
  // A different fatal signal raised during the report skips the report and goes straight on to the
  // earlier handler.
  if (report.crashing == 0) {
    report.crashing = 1;
    const int fd = report.descriptor >= 0 ? report.descriptor : STDERR_FILENO;
    Put(fd, "crash: ");
    Put(fd, SignalName(signal));
    Put(fd, "; backtrace:\n");
    Backtrace(fd);
    Put(STDERR_FILENO, report.program);
    Put(STDERR_FILENO, ": crashed (");
    Put(STDERR_FILENO, SignalName(signal));
    Put(STDERR_FILENO, ")");
    Put(STDERR_FILENO, report.where);
  }
  // What was there before (the default, or a sanitizer's report) gets the signal next: raised
  // now, it is delivered as this handler returns.
  sigaction(signal, &report.previous[slot], nullptr);
  std::raise(signal);
}

// An exception nobody caught: what it said, then the abort's report with the backtrace.
void OnTerminate() {
  const int fd = report.descriptor >= 0 ? report.descriptor : STDERR_FILENO;
  const char* what = "not a std::exception";
  try {
    if (const std::exception_ptr current = std::current_exception())
      std::rethrow_exception(current);
    // Reached only when there is no current exception, since rethrow_exception does not return.
    what = "none (std::terminate called directly)";
  } catch (const std::exception& caught) {
    what = caught.what();
  } catch (...) {
  }
  for (const int out : {fd, static_cast<int>(STDERR_FILENO)}) {
    Put(out, report.program);
    Put(out, ": an exception nobody caught: ");
    Put(out, what);
    Put(out, "\n");
    // Both descriptors are the same here, so a second pass would print the message twice.
    if (fd == STDERR_FILENO) break;
  }
  std::abort();
}

}  // namespace

void InstallCrashReport(const std::string& program, int descriptor, const std::string& path) {
  Copy(report.program, sizeof report.program, program.c_str());
  if (descriptor >= 0) {
    Copy(report.where, sizeof report.where, "; a backtrace is in ", path.c_str(), "\n");
  } else {
    Copy(report.where, sizeof report.where, "; the backtrace is above\n");
  }
  report.descriptor = descriptor;
  // Hooking again would save OnCrash as its own predecessor, and its raise would then come back to
  // it forever. Later calls change only the texts and the descriptor.
  if (report.installed) return;
  report.installed = true;
  void* warm[1];
  ::backtrace(warm, 1);  // loads what backtrace needs now, not in the handler
  stack_t stack{};
  stack.ss_sp = handlerStack;
  stack.ss_size = sizeof handlerStack;
  sigaltstack(&stack, nullptr);
  struct sigaction action {};
  action.sa_handler = OnCrash;
  sigemptyset(&action.sa_mask);
  // Without SA_NODEFER the signal stays blocked while its handler runs, which holds back the raise
  // in OnCrash until it returns.
  action.sa_flags = SA_ONSTACK;
  for (std::size_t i = 0; i < std::size(kSignals); ++i)
    sigaction(kSignals[i], &action, &report.previous[i]);
  std::set_terminate(OnTerminate);
}

#else

void InstallCrashReport(const std::string&, int, const std::string&) {}

#endif

}  // namespace fo
