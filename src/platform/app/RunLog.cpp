/*
 * Keeps one text file per run and limits both the number of files and the size of each. Open makes
 * the folder and the file, then removes older logs; Write stamps and appends lines until the size
 * limit is reached. NewRunLogName puts the UTC time right after the fixed prefix, which lets
 * DeleteOldest find the oldest by sorting names.
 */
#include "platform/app/RunLog.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <system_error>
#include <vector>

#ifndef __EMSCRIPTEN__
#include <unistd.h>
#endif

namespace fo {
namespace {

constexpr std::string_view kPrefix = "fieldops-";
constexpr std::string_view kSuffix = ".log";

bool IsRunLog(const std::filesystem::path& path) {
  const std::string name = path.filename().string();
  // Strictly longer than both together, so "fieldops-.log" with nothing between them does not
  // count.
  return name.size() > kPrefix.size() + kSuffix.size() && name.starts_with(kPrefix) &&
         name.ends_with(kSuffix);
}

// The run logs of `folder` but `kept`, oldest first, beyond the newest `room`.
void DeleteOldest(const std::filesystem::path& folder, const std::filesystem::path& kept,
                  std::size_t room) {
  std::vector<std::filesystem::path> others;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    if (entry.is_regular_file(error) && IsRunLog(entry.path()) && entry.path() != kept)
      others.push_back(entry.path());
  }
  if (others.size() <= room) return;
  std::sort(others.begin(), others.end());
  // With 7 others and room for 4, indexes 0, 1 and 2 are removed. A file that cannot be removed is
  // passed over.
  for (std::size_t i = 0; i + room < others.size(); ++i)
    std::filesystem::remove(others[i], error);
}

}  // namespace

std::unique_ptr<RunLog> RunLog::Open(const std::filesystem::path& folder, const std::string& name,
                                     std::string& error) {
  std::error_code made;
  // If the folder cannot be made, fopen below fails and supplies the error.
  std::filesystem::create_directories(folder, made);
  const std::filesystem::path path = folder / name;
  std::FILE* file = std::fopen(path.c_str(), "a");
  if (file == nullptr) {
    error = "cannot write " + path.string();
    return nullptr;
  }
  // Buffering has to be chosen before anything is written to the stream.
  std::setvbuf(file, nullptr, _IOLBF, BUFSIZ);
  // One less than kKeptRuns because the new file counts too: 4 others and this one make 5.
  DeleteOldest(folder, path, kKeptRuns - 1);
  return std::unique_ptr<RunLog>(new RunLog(file, path));
}

RunLog::RunLog(std::FILE* file, std::filesystem::path path)
    : file_(file), path_(std::move(path)), opened_(std::chrono::steady_clock::now()) {}

RunLog::~RunLog() {
  std::fclose(file_);
}

void RunLog::Write(std::string_view line) {
  if (full_) return;
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - opened_).count();
  char stamp[32];
  const int length = std::snprintf(stamp, sizeof stamp, "%9.3f ", seconds);
  // Stamp, text and newline: at 12.345 seconds the stamp takes 10 bytes, so "hello" counts as 16.
  const std::size_t size = static_cast<std::size_t>(std::max(length, 0)) + line.size() + 1;
  if (written_ + size > kMaxBytes) {
    // Stays set, so even a shorter line that would still fit is dropped from here on.
    full_ = true;
    std::fprintf(file_, "%s(the file is full: later lines are not kept here)\n", stamp);
    return;
  }
  written_ += size;
  std::fwrite(stamp, 1, static_cast<std::size_t>(std::max(length, 0)), file_);
  std::fwrite(line.data(), 1, line.size(), file_);
  std::fputc('\n', file_);
}

int RunLog::descriptor() const {
#ifndef __EMSCRIPTEN__
  return fileno(file_);
#else
  return -1;
#endif
}

std::filesystem::path DefaultRunLogFolder() {
  const char* state = std::getenv("XDG_STATE_HOME");
  // An unset, empty or relative value falls through to HOME.
  if (state != nullptr && std::filesystem::path(state).is_absolute())
    return std::filesystem::path(state) / "fieldops";
  const char* home = std::getenv("HOME");
  if (home != nullptr && *home != '\0')
    return std::filesystem::path(home) / ".local" / "state" / "fieldops";
  return {};
}

std::string NewRunLogName() {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
#ifndef __EMSCRIPTEN__
  gmtime_r(&now, &utc);
  const long process = static_cast<long>(::getpid());
#else
  utc = *std::gmtime(&now);
  const long process = 0;
#endif
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
  // The process number tells apart runs started in the same second.
  return std::string(kPrefix) + stamp + "-" + std::to_string(process) + std::string(kSuffix);
}

}  // namespace fo
