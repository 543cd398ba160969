// This run's copy of the platform log on disk, for a player to send with a report: one file a
// run in the user's state directory ($XDG_STATE_HOME/fieldops/, ~/.local/state/fieldops/ when
// that is unset), named by the moment the run started (UTC) so that names sort by age. Opening
// one deletes the oldest there beyond kKeptRuns, and a file stops growing at kMaxBytes (a last
// line says so), so that the folder stays small whatever runs.
//
// Each line is written through at once (a crash loses none); no allocation per line.
#pragma once

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace fo {

class RunLog {
 public:
  static constexpr std::size_t kKeptRuns = 5;
  static constexpr std::size_t kMaxBytes = 1024 * 1024;

  // Opens NAME in FOLDER (made as needed) and deletes the oldest run logs there (fieldops-*.log)
  // so that kKeptRuns are left, this one among them. Nothing, with the reason in `error`, when
  // the folder cannot be written.
  static std::unique_ptr<RunLog> Open(const std::filesystem::path& folder, const std::string& name,
                                      std::string& error);
  RunLog(const RunLog&) = delete;
  RunLog& operator=(const RunLog&) = delete;
  ~RunLog();

  // The line after the seconds since the file was opened ("  12.345 text").
  void Write(std::string_view line);

  const std::filesystem::path& path() const { return path_; }
  // For the crash report, which writes after the last line.
  int descriptor() const;

 private:
  RunLog(std::FILE* file, std::filesystem::path path);

  std::FILE* file_;
  std::filesystem::path path_;
  std::chrono::steady_clock::time_point opened_;
  std::size_t written_ = 0;
  bool full_ = false;
};

// $XDG_STATE_HOME/fieldops when that is an absolute path, else $HOME/.local/state/fieldops; empty
// when neither can be had.
std::filesystem::path DefaultRunLogFolder();
// "fieldops-20270101-002510-4242.log": now in UTC, and the process.
std::string NewRunLogName();

}  // namespace fo
