// A settings file a person can read and edit: one `key = value` a line, `#` starting a comment
// (a whole line, or the rest of a line after a blank), blank lines between. It is read once,
// when the object is made, and written again at every Set, at once and whole (to a temporary
// file that then takes the file's place, so that a crash never leaves half a file).
//
// Writing keeps the file as the person left it: a key's line is rewritten in its place with
// the new value (its trailing comment kept), comments and blank lines stay, and a key new to
// the file goes at the end under its comment. A line that could not be used (not `key =
// value`, a key given again further down, a value the game rejected) is kept as a comment
// ("# not used (REASON): LINE"), so that nothing a person wrote is lost.
//
// A file that cannot be read as a whole (unreadable, larger than kMaxBytes, not text) gives no
// values; it is moved aside to PATH.unreadable the first time the file is written, so that it
// too is kept. What reading found wrong is in problems(), each with its line (0: the whole
// file); reporting it is the caller's.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace fo {

// $XDG_CONFIG_HOME/fieldops/settings.conf, or $HOME/.config/fieldops/settings.conf when
// XDG_CONFIG_HOME is unset, empty or not absolute (relative to the working directory when HOME
// is unset too). Reads the environment on every call; writing creates the directories.
std::filesystem::path DefaultSettingsPath();

// Receives the file's diagnostic lines, one call a line, without a trailing newline.
using SettingsLog = std::function<void(std::string_view)>;

struct SettingsProblem {
  int line = 0;  // 0: the file as a whole
  std::string reason;
};

// Main thread only.
class SettingsFile {
 public:
  static constexpr std::size_t kMaxBytes = 64 * 1024;
  static constexpr std::size_t kMaxLineBytes = 1024;

  // An empty path keeps the settings in memory only: nothing is read or written. `header` is
  // the comment a new file starts with (lines without their "# ").
  explicit SettingsFile(std::filesystem::path path, std::string header = {}, SettingsLog log = {});

  const std::filesystem::path& path() const { return path_; }
  bool inMemory() const { return path_.empty(); }

  // The value the file gives the key (trimmed), or nothing.
  std::optional<std::string_view> Get(std::string_view key) const;
  // The line the key's value is on, 0 for a key the file does not give (or one set since).
  int LineOf(std::string_view key) const;
  // The keys the file gives, in their order.
  std::vector<std::string_view> Keys() const;
  // What reading found wrong with the file's form.
  const std::vector<SettingsProblem>& problems() const { return problems_; }

  // The reader could not use the key's value: from now on the key reads as not given, and its
  // line is kept as a comment with `reason` when the file is next written.
  void Reject(std::string_view key, std::string_view reason);

  // Sets the key's value and writes the file. `comment` (without "# ") goes above a key new to
  // the file. A write that fails is logged (once until one succeeds again); the value stays
  // for the run.
  void Set(std::string_view key, std::string_view value, std::string_view comment = {});

  // Called after each write that reached the file (not one that failed, nor for settings kept in
  // memory), for a platform whose files must then be copied on (the browser's IndexedDB), as the
  // preference store's setAfterCommit is.
  void setAfterWrite(std::function<void()> hook) { afterWrite_ = std::move(hook); }

  // Rises with every Set and Reject: a reader that keeps values can see they changed.
  std::uint64_t version() const { return version_; }
  std::size_t writes() const { return writes_; }

  // The file's text as it would be written now.
  std::string Text() const;

 private:
  enum class LineKind { kOther, kSetting, kUnused };
  struct Line {
    LineKind kind = LineKind::kOther;
    std::string text;     // the line as read (or as last written)
    std::string key;      // kSetting, kUnused: the key, when the line named one
    std::string value;    // kSetting
    std::string comment;  // kSetting: a trailing "# …", kept when the value is rewritten
    std::string reason;   // kUnused
    int number = 0;       // the line's number in the file as read, 0 for a line added since
  };

  static Line CommentLine(std::string text);
  void Read();
  void ReadLine(std::string_view text, int number);
  Line* Find(std::string_view key);
  const Line* Find(std::string_view key) const;
  void Write();
  void Log(const std::string& line) const;

  std::filesystem::path path_;
  std::string header_;
  SettingsLog log_;
  std::function<void()> afterWrite_;
  std::vector<Line> lines_;
  std::vector<SettingsProblem> problems_;
  bool unreadable_ = false;  // moved aside at the first write
  bool writeFailed_ = false;
  std::uint64_t version_ = 0;
  std::size_t writes_ = 0;
};

}  // namespace fo
