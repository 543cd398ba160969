// What a crash leaves behind: a fatal signal (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT) or an
// exception nobody caught (which ends in std::terminate, then SIGABRT) writes what happened and
// a backtrace to the run's log file and says on standard error where it is; then the process
// ends as the signal ends it (a sanitizer's own report, when one is built in, comes after ours).
//
// A signal handler may only do what is async-signal-safe: the file is opened beforehand, the
// message is put together beforehand, the backtrace machinery is loaded when the report is
// installed, and the handler runs on a stack of its own, so a stack overflow is reported too.
#pragma once

#include <string>

namespace fo {

// `descriptor` is an open file to write the report into (-1: standard error only), `path` its
// name as the message gives it. Calling it again points the report at another file.
void InstallCrashReport(const std::string& program, int descriptor, const std::string& path);

}  // namespace fo
