// What a run of the program leaves for whoever looks into a problem, set up first thing in
// main(): SIGTERM and SIGINT as a request to stop (StopSignals.h), a crash report
// (CrashReport.h), and the run's log on disk (RunLog.h), opened when a runtime first asks for it
// so that `--version` or `--help` leave no file. One per process; without one (the tests) no
// runtime writes a file.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/app/RunLog.h"

namespace fo {

class Diagnostics {
 public:
  // `program` names the process in messages ("fieldops"); the log's first line gives the version
  // and the command line.
  Diagnostics(std::string program, std::string version, int argc, char** argv);
  Diagnostics(const Diagnostics&) = delete;
  Diagnostics& operator=(const Diagnostics&) = delete;
  ~Diagnostics();

  // What main() returns: 128 + the signal (said on standard error) when SIGTERM or SIGINT
  // stopped the run, else `status`. The log's last line says which.
  int ExitStatus(int status) const;

  // This run's log file, opened at the first call; null without a Diagnostics or when it cannot
  // be written (LogFileProblem() says why).
  static RunLog* LogFile();
  static std::string_view LogFileProblem();

 private:
  std::string program_;
  std::string firstLine_;
  std::unique_ptr<RunLog> file_;
  std::string problem_;
  bool opened_ = false;
};

}  // namespace fo
