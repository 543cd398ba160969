/*
 * Sets up stop signals and crash reports for a run, opens its log on the first request and turns a
 * stop signal into the exit status. The static functions reach the live object through `current`,
 * which the constructor sets and the destructor clears. Crash reports go to standard error until
 * LogFile has opened a file, and again once the destructor has run.
 */
#include "platform/app/Diagnostics.h"

#include <cstdio>

#include "platform/app/CrashReport.h"
#include "platform/app/StopSignals.h"

namespace fo {
namespace {

Diagnostics* current = nullptr;

}  // namespace

Diagnostics::Diagnostics(std::string program, std::string version, int argc, char** argv)
    : program_(std::move(program)) {
  InstallStopSignals();
  InstallCrashReport(program_, -1, "");
  firstLine_ = program_ + " " + version + ":";
  for (int i = 0; i < argc; ++i)
    firstLine_ += std::string(" ") + argv[i];
  current = this;
}

Diagnostics::~Diagnostics() {
  // A Diagnostics made later may have taken this place, and then it keeps it.
  if (current == this) current = nullptr;
  InstallCrashReport(program_, -1, "");  // the file closes with file_
}

int Diagnostics::ExitStatus(int status) const {
  const int stop = StopSignal();
  // SIGTERM is 15, so a run stopped by it returns 143 whatever `status` was.
  const int result = stop != 0 ? 128 + stop : status;
  if (stop != 0) std::fprintf(stderr, "%s: stopped by %s\n", program_.c_str(), SignalName(stop));
  if (file_) {
    file_->Write(stop != 0 ? std::string("run: stopped by ") + SignalName(stop) + ", status " +
                                 std::to_string(result)
                           : "run: ended with status " + std::to_string(result));
  }
  return result;
}

RunLog* Diagnostics::LogFile() {
  if (current == nullptr) return nullptr;
  Diagnostics& self = *current;
  if (!self.opened_) {
    // Set before the attempt, so a failed open is not retried: later calls return null and
    // problem_ keeps the reason.
    self.opened_ = true;
    const std::filesystem::path folder = DefaultRunLogFolder();
    if (folder.empty()) {
      self.problem_ = "neither XDG_STATE_HOME nor HOME is set";
    } else {
      self.file_ = RunLog::Open(folder, NewRunLogName(), self.problem_);
    }
    if (self.file_) {
      self.file_->Write(self.firstLine_);
      InstallCrashReport(self.program_, self.file_->descriptor(), self.file_->path().string());
    }
  }
  return self.file_.get();
}

std::string_view Diagnostics::LogFileProblem() {
  return current != nullptr ? std::string_view(current->problem_) : std::string_view();
}

}  // namespace fo
