// Each frame's wall time in milliseconds, one a line in a file, for finding the frames a player
// would call a freeze (the window's frames are real time; scripted frames measure their own
// cost). A frame counts from its start to the end of its last phase, so the wait between frames
// that holds a window to 60 a second is left out, and a paused window runs no frames at all.
//
// The file is opened before the run, so that a path that cannot be written stops it at once;
// lines go through the file's buffer, so a steady frame allocates nothing; every write is
// checked and the first failure is kept for Close to report.
#pragma once

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/core/Engine.h"

namespace fo {

class FrameLog final : public EngineSystem {
 public:
  // Seconds on a steady clock; tests give their own.
  using ClockFunction = double (*)();

  // Creates or empties the file; nothing, with the reason in `error`, when it cannot be
  // written.
  static std::unique_ptr<FrameLog> Open(const std::filesystem::path& path, std::string& error,
                                        ClockFunction clock = nullptr);
  FrameLog(const FrameLog&) = delete;
  FrameLog& operator=(const FrameLog&) = delete;
  ~FrameLog() override;

  // Flushes and closes the file; false, with what went wrong and the file's name, when any
  // line could not be written. Call once, after the run.
  bool Close(std::string& error);

  // Lines handed to the file so far.
  std::size_t framesWritten() const { return framesWritten_; }

  // EngineSystem.
  void BeginFrame(Engine&) override;
  void FrameEnded(Engine&) override;

 private:
  FrameLog(std::FILE* file, std::filesystem::path path, ClockFunction clock)
      : file_(file), path_(std::move(path)), clock_(clock) {}

  std::FILE* file_;
  std::filesystem::path path_;
  ClockFunction clock_;
  double frameStart_ = 0.0;
  bool inFrame_ = false;
  int failure_ = 0;  // errno of the first failed write; 0 while all is well
  std::size_t framesWritten_ = 0;
};

}  // namespace fo
