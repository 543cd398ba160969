// The persistent key-value preference store: integers, reals and texts under text keys, kept in
// an SQLite file. Reads come from an in-memory copy loaded at open and never touch the disk or
// allocate; every set is committed to the file before it returns.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>

namespace fo {

// $XDG_DATA_HOME/fieldops/preferences.db, or $HOME/.local/share/fieldops/preferences.db when
// XDG_DATA_HOME is unset, empty or not absolute (relative to the working directory when HOME is
// unset too). Reads the environment on every call; the store creates the directories.
std::filesystem::path DefaultPreferencePath();

// Receives the store's diagnostic lines, one call a line, without a trailing newline.
using PreferenceLog = std::function<void(std::string_view)>;

// Main thread only. Keys compare exactly (byte for byte, case-sensitive). Each value remembers
// its type, and a get of another type yields the default.
//
// Opening never fails: a file that is not a readable preference store is renamed to
// PATH.corrupt-<time> (one log line) and a fresh store takes its place; when no file can be used
// at all, the store keeps values in memory for the run (one log line). A set whose write fails
// is logged, and the value stays visible for the rest of the run. ":memory:" opens a store
// that lasts as long as the object.
//
// A set costs one SQLite transaction in write-ahead-log mode: committed before the call returns,
// so a crash of the game loses nothing, without waiting for the disk (after a power cut the
// last few sets may be missing, but the file stays consistent). It does not wait for other
// processes holding the file's lock: such a set fails at once and is logged.
class PreferenceStore {
 public:
  explicit PreferenceStore(std::filesystem::path path, PreferenceLog log = {});
  ~PreferenceStore();
  PreferenceStore(const PreferenceStore&) = delete;
  PreferenceStore& operator=(const PreferenceStore&) = delete;

  int GetInt(std::string_view key, int defaultValue) const;
  float GetReal(std::string_view key, float defaultValue) const;
  // The view stays valid until the key is next set or the store is destroyed; when the default
  // is returned, it is the caller's own view.
  std::string_view GetText(std::string_view key, std::string_view defaultValue) const;

  void SetInt(std::string_view key, int value);
  void SetReal(std::string_view key, float value);
  void SetText(std::string_view key, std::string_view value);

  // Called after each set has been committed to the file (not for one that failed or stays in
  // memory), for a platform whose files must then be copied on (the browser's IndexedDB).
  void setAfterCommit(std::function<void()> hook) { afterCommit_ = std::move(hook); }

  const std::filesystem::path& path() const { return path_; }
  // False once the store has fallen back to keeping values in memory only.
  bool hasDatabase() const { return database_ != nullptr; }

 private:
  using Value = std::variant<int, float, std::string>;

  struct KeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view key) const noexcept {
      return std::hash<std::string_view>{}(key);
    }
  };

  class Database;

  template <typename T>
  const T* Find(std::string_view key) const;
  Value& Slot(std::string_view key);
  void Write(std::string_view key, const Value& value);
  void Report(std::string_view line) const;

  std::filesystem::path path_;
  PreferenceLog log_;
  std::unordered_map<std::string, Value, KeyHash, std::equal_to<>> values_;
  std::unique_ptr<Database> database_;
  std::function<void()> afterCommit_;
};

}  // namespace fo
