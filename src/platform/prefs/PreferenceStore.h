// The persistent key-value preference store: integers, reals and texts under text keys, kept in
// an SQLite file. Reads come from an in-memory copy loaded at open and never touch the disk or
// allocate; every set is committed to the file before it returns, or kept to be saved later and
// reported once when the file cannot take it.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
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

// Why sets are not reaching the file.
enum class SaveTrouble {
  kNone,       // every set so far is in the file
  kNoRoom,     // the disk is full (or the file may grow no further)
  kInUse,      // another process kept the file locked for longer than the store waits
  kReadOnly,   // the file or its folder may not be written
  kDiskError,  // reading or writing the disk failed
  kNoStore,    // no file could be opened at all: values last for the run
};

struct SaveStatus {
  std::uint64_t store = 0;  // tells the stores of one process apart, in the order they opened
  SaveTrouble trouble = SaveTrouble::kNone;  // what stops the latest sets, kNone while saving
  std::uint64_t episodes = 0;     // how often saving has stopped (at open, or after working)
  std::uint64_t failedSaves = 0;  // sets that did not reach the file when they were made
  std::string_view reason;        // the latest trouble in one line, for logs and scripts
};

// Main thread only. Keys compare exactly (byte for byte, case-sensitive). Each value remembers
// its type, and a get of another type yields the default.
//
// Opening never fails. Only a file that is really no preference store of ours (damaged, another
// kind of file) is renamed to PATH.corrupt-<time> (one log line) and replaced by a fresh store.
// A file that cannot be written (read-only, a full disk, an I/O error, a lock held by another
// process) is read as it stands and kept read-only for the run; when it cannot even be read, the
// store keeps values in memory for the run. Either is said once in the log and in saveStatus().
// ":memory:" opens a store that lasts as long as the object.
//
// A set costs one SQLite transaction in write-ahead-log mode: committed before the call returns,
// so a crash of the game loses nothing, without waiting for the disk (after a power cut the
// last few sets may be missing, but the file stays consistent). While another process holds the
// file's write lock a set waits up to `lockWait` for it. A set whose write fails stays visible
// for the rest of the run and is kept: the next sets try again to save everything kept (without
// waiting for a lock, so that a stuck file stalls the game once), and so does the destructor.
// The first failure is logged; saving again is logged too.
class PreferenceStore {
 public:
  static constexpr std::chrono::milliseconds kLockWait{2000};

  explicit PreferenceStore(std::filesystem::path path, PreferenceLog log = {},
                           std::chrono::milliseconds lockWait = kLockWait);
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

  // Called after each commit to the file (a set, or the changes kept while saving failed; not a
  // set that fails or stays in memory), for a platform whose files must then be copied on (the
  // browser's IndexedDB).
  void setAfterCommit(std::function<void()> hook) { afterCommit_ = std::move(hook); }

  // What the file holds under `key`, read from the file now rather than from the copy in
  // memory, for checks that a value was saved: its value when stored with that type, else the
  // default. Nothing, with the reason in `error`, when there is no file or it cannot be read.
  // One query each: not for the frame loop.
  std::optional<int> SavedInt(std::string_view key, int defaultValue, std::string& error) const;
  std::optional<float> SavedReal(std::string_view key, float defaultValue,
                                 std::string& error) const;
  std::optional<std::string> SavedText(std::string_view key, std::string_view defaultValue,
                                       std::string& error) const;

  const std::filesystem::path& path() const { return path_; }
  // False once the store has fallen back to keeping values in memory only.
  bool hasDatabase() const { return database_ != nullptr; }
  SaveStatus saveStatus() const;

 private:
  using Value = std::variant<int, float, std::string>;

  struct Entry {
    Value value;
    bool unsaved = false;  // set, but not yet in the file
  };

  struct KeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view key) const noexcept {
      return std::hash<std::string_view>{}(key);
    }
  };
  using Entries = std::unordered_map<std::string, Entry, KeyHash, std::equal_to<>>;

  class Database;
  struct Failure;

  template <typename T>
  const T* Find(std::string_view key) const;
  template <typename T>
  std::optional<T> Saved(std::string_view key, T defaultValue, std::string& error) const;
  Entry& Slot(std::string_view key);
  void Write(std::string_view key, Entry& entry);
  bool SaveKept();
  void StartTrouble(const Failure& failure, std::string_view key);
  void Report(std::string_view line) const;

  std::uint64_t serial_;
  std::filesystem::path path_;
  PreferenceLog log_;
  std::chrono::milliseconds lockWait_;
  Entries values_;
  std::unique_ptr<Database> database_;
  std::function<void()> afterCommit_;
  bool writable_ = false;
  std::size_t kept_ = 0;  // entries marked unsaved
  SaveTrouble trouble_ = SaveTrouble::kNone;
  std::uint64_t episodes_ = 0;
  std::uint64_t failedSaves_ = 0;
  std::string reason_;
};

}  // namespace fo
