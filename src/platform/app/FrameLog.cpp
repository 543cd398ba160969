/*
 * Times each frame from BeginFrame to FrameEnded and writes the milliseconds as a line of text.
 * Open makes an object only once the file is open. The first write error stays in failure_, which
 * stops further writes and decides what Close returns.
 */
#include "platform/app/FrameLog.h"

#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstring>

namespace fo {
namespace {

double SteadySeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

std::string Reason(int error_number) {
  return error_number != 0 ? std::strerror(error_number) : "an unknown error";
}

}  // namespace

std::unique_ptr<FrameLog> FrameLog::Open(const std::filesystem::path& path, std::string& error,
                                         ClockFunction clock) {
  errno = 0;
  std::FILE* file = std::fopen(path.c_str(), "w");
  if (file == nullptr) {
    error = "cannot write " + path.string() + ": " + Reason(errno);
    return nullptr;
  }
  return std::unique_ptr<FrameLog>(
      new FrameLog(file, path, clock != nullptr ? clock : &SteadySeconds));
}

FrameLog::~FrameLog() {
  if (file_ != nullptr) std::fclose(file_);
}

void FrameLog::BeginFrame(Engine&) {
  frameStart_ = clock_();
  inFrame_ = true;
}

void FrameLog::FrameEnded(Engine&) {
  // An end without a start, or one after Close, writes nothing.
  if (!inFrame_ || file_ == nullptr) return;
  inFrame_ = false;
  const double milliseconds = (clock_() - frameStart_) * 1000.0;
  char line[32];
  // to_chars may use 31 of the 32 bytes, which leaves room for the line break; 0.0166 seconds
  // becomes "16.600".
  auto [end, status] =
      std::to_chars(line, line + sizeof line - 1, milliseconds, std::chars_format::fixed, 3);
  if (status != std::errc()) return;
  *end++ = '\n';
  const auto length = static_cast<std::size_t>(end - line);
  if (failure_ != 0) return;
  errno = 0;
  if (std::fwrite(line, 1, length, file_) != length) {
    // errno may still be 0 after a short write; EIO then stands in, because 0 in failure_ means no
    // failure.
    failure_ = errno != 0 ? errno : EIO;
    return;
  }
  ++framesWritten_;
}

bool FrameLog::Close(std::string& error) {
  if (file_ == nullptr) return failure_ == 0;
  errno = 0;
  // Lines may still sit in the buffer, so a full disk can show up as late as this flush or the
  // close below.
  if (std::fflush(file_) != 0 && failure_ == 0) failure_ = errno != 0 ? errno : EIO;
  if (std::ferror(file_) != 0 && failure_ == 0) failure_ = EIO;
  errno = 0;
  if (std::fclose(file_) != 0 && failure_ == 0) failure_ = errno != 0 ? errno : EIO;
  // Keeps the destructor from closing the file a second time.
  file_ = nullptr;
  if (failure_ == 0) return true;
  error = "the frame log " + path_.string() + " could not be written: " + Reason(failure_);
  return false;
}

}  // namespace fo
