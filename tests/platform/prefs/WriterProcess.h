// One PreferenceWriter process, started on a store and read from until it ends or is killed: the
// process tests' view of a game writing its progress.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace fo::support {

class WriterProcess {
 public:
  using Clock = std::chrono::steady_clock;

  // PreferenceWriter STORE RUN [WRITES [PREFIX]], as given.
  explicit WriterProcess(const std::vector<std::string>& arguments) {
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[1], STDOUT_FILENO);
    std::vector<char*> argv{const_cast<char*>(FIELDOPS_PREFERENCE_WRITER)};
    for (const std::string& argument : arguments)
      argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    if (posix_spawn(&pid_, FIELDOPS_PREFERENCE_WRITER, &actions, nullptr, argv.data(), environ) !=
        0) {
      pid_ = -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    close(ends[1]);
    output_ = ends[0];
  }
  ~WriterProcess() {
    if (pid_ > 0) Kill();
    if (output_ >= 0) close(output_);
  }
  WriterProcess(const WriterProcess&) = delete;
  WriterProcess& operator=(const WriterProcess&) = delete;

  bool started() const { return pid_ > 0; }

  // Reads what the writer prints until it has printed `count` lines or `limit` has passed.
  void ReadUntil(int count, Clock::time_point limit) {
    while (std::count(text_.begin(), text_.end(), '\n') < count) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(limit - Clock::now());
      if (left.count() <= 0 || !ReadSome(static_cast<int>(left.count()))) return;
    }
  }

  // SIGKILL, then everything the writer printed before it died. True when the kill ended it.
  bool Kill() {
    kill(pid_, SIGKILL);
    const int status = Reap();
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
  }

  // Everything the writer prints until it ends by itself; its exit status (-1: not an exit).
  int Finish() {
    const int status = Reap();
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  // The complete lines printed so far (a line cut short by a kill was never acknowledged).
  std::vector<std::string> Lines() const {
    std::vector<std::string> lines;
    std::istringstream in(text_.substr(0, text_.rfind('\n') + 1));
    for (std::string line; std::getline(in, line);)
      lines.push_back(line);
    return lines;
  }

 private:
  int Reap() {
    while (ReadSome(-1)) {
    }
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    return status;
  }

  // False at the end of the output or when nothing came within `milliseconds` (-1: no limit).
  bool ReadSome(int milliseconds) {
    pollfd wanted{output_, POLLIN, 0};
    if (poll(&wanted, 1, milliseconds) <= 0) return false;
    char buffer[4096];
    const ssize_t got = read(output_, buffer, sizeof buffer);
    if (got <= 0) return false;
    text_.append(buffer, static_cast<std::size_t>(got));
    return true;
  }

  pid_t pid_ = -1;
  int output_ = -1;
  std::string text_;
};

}  // namespace fo::support
