// PreferenceStore on SQLite: one table of (key, type, value) rows marked as ours by the file's
// application id. The file is checked once at open (quick_check, then the mark and the schema);
// after that SQLite sees only the prepared statements of a set and of a check of what is saved.
// Keys and values reach SQL only as bound parameters.
//
// What a failure means decides what happens to the file: only SQLite's verdict that it is no
// database (or a check of ours) sets it aside; a failure of the disk, of the permissions or of a
// lock held elsewhere leaves it exactly as it is.
#include "platform/prefs/PreferenceStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <system_error>
#include <utility>

namespace fo {

namespace {

// "FOPS": tells our store apart from any other SQLite file that ends up at the path.
constexpr int kApplicationId = 0x464F5053;

// Constant text but for the id; run inside a write transaction, on a file without tables.
std::string CreateSchemaSql() {
  return "PRAGMA application_id = " + std::to_string(kApplicationId) +
         ";"
         "CREATE TABLE preferences("
         "  key TEXT PRIMARY KEY NOT NULL,"
         "  type TEXT NOT NULL CHECK(type IN ('int', 'real', 'text')),"
         "  value"  // NULL only for a real that is NaN, which SQLite cannot hold
         ") WITHOUT ROWID;";
}

constexpr const char* kSelectAll = "SELECT key, type, value FROM preferences";
constexpr const char* kSelectOne = "SELECT key, type, value FROM preferences WHERE key = ?1";
constexpr const char* kUpsert =
    "INSERT OR REPLACE INTO preferences(key, type, value) VALUES(?1, ?2, ?3)";

// SQLite reads a null pointer with length 0 as NULL, not as the empty text.
const char* TextData(std::string_view text) {
  return text.empty() ? "" : text.data();
}

std::string Quoted(std::string_view key) {
  std::string quoted;
  quoted.reserve(key.size() + 2);
  quoted += '"';
  quoted += key;
  quoted += '"';
  return quoted;
}

// SQLite's own verdict that the bytes are no database it can use. Everything else (the disk,
// permissions, locks, memory) says nothing about the file.
bool IsDamage(int code) {
  const int primary = code & 0xff;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// PATH.corrupt-<UTC time>, with -2, -3, ... when that name (or one of its side files) is taken.
std::filesystem::path AsidePath(const std::filesystem::path& path) {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
  const std::string base = path.string() + ".corrupt-" + stamp;
  std::string candidate = base;
  for (int n = 2;; ++n) {
    std::error_code error;
    bool taken = false;
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
      taken = taken || std::filesystem::exists(candidate + suffix, error);
    }
    if (!taken) return candidate;
    candidate = base + "-" + std::to_string(n);
  }
}

// "file:" and the path with every byte that could read as URI syntax escaped (%3F for '?').
std::string ImmutableUri(const std::filesystem::path& path) {
  constexpr char kHex[] = "0123456789ABCDEF";
  std::string uri = "file:";
  for (const char c : path.string()) {
    const auto byte = static_cast<unsigned char>(c);
    if (std::isalnum(byte) != 0 || c == '/' || c == '.' || c == '_' || c == '-' || c == '~') {
      uri += c;
    } else {
      uri += '%';
      uri += kHex[byte >> 4];
      uri += kHex[byte & 0xF];
    }
  }
  return uri + "?immutable=1";
}

// SQLite's texts (an integrity report, say) can span lines; a log line may not.
std::string OneLine(std::string line) {
  std::replace(line.begin(), line.end(), '\n', ' ');
  std::replace(line.begin(), line.end(), '\r', ' ');
  return line;
}

std::atomic<std::uint64_t> openedStores{0};

bool HasLogContent(const std::filesystem::path& path) {
  std::error_code error;
  const auto size = std::filesystem::file_size(path.string() + "-wal", error);
  return !error && size > 0;
}

}  // namespace

// A failed SQLite call: its result code, the system's error number where SQLite keeps one (for
// I/O and open failures only) and the text of both.
struct PreferenceStore::Failure {
  int code = SQLITE_OK;
  int systemError = 0;
  std::string text;

  explicit operator bool() const { return code != SQLITE_OK; }

  // Right after the failed call: SQLite keeps the system's error number for failures it
  // reports itself, not for a failed statement, whose number is still in errno then.
  static Failure Of(sqlite3* db, int code) {
    const int callErrno = errno;
    Failure failure{code, 0, db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(code)};
    const int primary = code & 0xff;
    if (db != nullptr && (primary == SQLITE_IOERR || primary == SQLITE_CANTOPEN)) {
      failure.systemError = sqlite3_system_errno(db);
      if (failure.systemError == 0 && SaysWhyAWriteFailed(callErrno)) {
        failure.systemError = callErrno;
      }
      if (failure.systemError != 0) {
        failure.text += " (" + std::generic_category().message(failure.systemError) + ")";
      }
    }
    return failure;
  }

  // The numbers a failed write leaves; errno may hold others from calls that were meant to fail
  // (a look for a journal that is not there).
  static bool SaysWhyAWriteFailed(int number) {
    switch (number) {
      case ENOSPC:
      case EDQUOT:
      case EFBIG:
      case EIO:
      case EROFS:
      case EACCES:
      case EPERM:
        return true;
      default:
        return false;
    }
  }

  static Failure Plain(int code, std::string text) { return Failure{code, 0, std::move(text)}; }

  SaveTrouble Trouble() const {
    switch (systemError) {
      case ENOSPC:
      case EDQUOT:
      case EFBIG:
        return SaveTrouble::kNoRoom;
      case EROFS:
      case EACCES:
      case EPERM:
        return SaveTrouble::kReadOnly;
      default:
        break;
    }
    switch (code & 0xff) {
      case SQLITE_FULL:
        return SaveTrouble::kNoRoom;
      case SQLITE_BUSY:
      case SQLITE_LOCKED:
        return SaveTrouble::kInUse;
      case SQLITE_READONLY:
      case SQLITE_PERM:
      case SQLITE_AUTH:
        return SaveTrouble::kReadOnly;
      case SQLITE_CANTOPEN:
        return SaveTrouble::kNoStore;
      default:
        return SaveTrouble::kDiskError;
    }
  }
};

class PreferenceStore::Database {
 public:
  struct Opened {
    std::unique_ptr<Database> database;
    Entries values;
    int unreadable = 0;     // rows of a type or value we do not know, left alone
    bool readOnly = false;  // values loaded, but the file is not written this run
    bool damaged = false;   // the file is there but is no store of ours: set it aside
    Failure failure;        // why there is no database, or why it is read-only
  };

  // Opens the file for reading and writing; failing that for a cause other than the file's own
  // contents, reads it as it stands.
  static Opened Open(const std::filesystem::path& path, std::chrono::milliseconds lockWait);

  ~Database() {
    for (sqlite3_stmt* statement : {upsert_, selectOne_, begin_, commit_, rollback_})
      sqlite3_finalize(statement);
    sqlite3_close_v2(db_);
  }
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  void SetLockWait(std::chrono::milliseconds wait) {
    sqlite3_busy_timeout(db_, static_cast<int>(wait.count()));
  }

  // Commits one value (its own transaction unless Begin() opened one).
  Failure Upsert(std::string_view key, const Value& value);
  Failure Begin() { return Run(begin_); }
  Failure Commit() { return Run(commit_); }
  void Rollback() {
    if (sqlite3_get_autocommit(db_) == 0) Run(rollback_);
  }
  // The value stored under `key`: nothing when it is absent or of a type we do not read.
  Failure Read(std::string_view key, std::optional<Value>& value);

 private:
  explicit Database(sqlite3* db) : db_(db) {}

  static Opened OpenWritable(const std::filesystem::path& path, std::chrono::milliseconds wait);
  static Opened OpenReadOnly(const std::filesystem::path& path, std::chrono::milliseconds wait);
  Failure Single(const char* sql, std::string& text);
  Failure Check(Opened& opened, bool mayCreate);
  bool Load(Opened& opened);
  bool Prepare(Opened& opened, bool writable);
  Failure Run(sqlite3_stmt* statement);
  Failure Exec(const char* sql);
  static std::optional<Value> Decode(sqlite3_stmt* row);

  sqlite3* db_;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* selectOne_ = nullptr;
  sqlite3_stmt* begin_ = nullptr;
  sqlite3_stmt* commit_ = nullptr;
  sqlite3_stmt* rollback_ = nullptr;
};

PreferenceStore::Database::Opened PreferenceStore::Database::Open(
    const std::filesystem::path& path, std::chrono::milliseconds lockWait) {
  Opened opened = OpenWritable(path, lockWait);
  if (opened.database != nullptr || opened.damaged || path == ":memory:") return opened;
  // A full disk, an I/O error or a lock held too long: what the file holds is still good, and
  // the run goes on with it, read-only. Whatever reading it that way finds, the file stays.
  Opened read = OpenReadOnly(path, lockWait);
  if (read.database == nullptr) return opened;
  read.failure = std::move(opened.failure);
  return read;
}

PreferenceStore::Database::Opened PreferenceStore::Database::OpenWritable(
    const std::filesystem::path& path, std::chrono::milliseconds wait) {
  Opened opened;
  sqlite3* raw = nullptr;
  const int code =
      sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  // SQLite hands out a handle even when opening fails; the Database closes it either way.
  std::unique_ptr<Database> database(new Database(raw));
  if (raw == nullptr || code != SQLITE_OK) {
    opened.failure = Failure::Of(raw, code);
    opened.damaged = IsDamage(code);
    return opened;
  }
  sqlite3_extended_result_codes(raw, 1);
  database->SetLockWait(wait);
  if (sqlite3_db_readonly(raw, "main") == 1) {
    // A file we may not write (immutable, or read-only to us) is read as it stands. A damaged
    // one is still set aside, as far as the folder lets us.
    database.reset();
    Opened read = OpenReadOnly(path, wait);
    if (!read.damaged) read.failure = Failure::Plain(SQLITE_READONLY, "the file is read-only");
    return read;
  }

  opened.failure = database->Check(opened, true);
  if (opened.failure || !database->Load(opened)) return opened;
  // Only now that the file is known to be ours may it change. Write-ahead logging: a set is
  // one append to the log instead of a rewrite of pages, and NORMAL syncs only at checkpoints.
  // Where WAL is unavailable SQLite keeps its rollback journal.
  sqlite3_exec(raw, "PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL", nullptr, nullptr,
               nullptr);
  if (!database->Prepare(opened, true)) return opened;
  opened.database = std::move(database);
  return opened;
}

PreferenceStore::Database::Opened PreferenceStore::Database::OpenReadOnly(
    const std::filesystem::path& path, std::chrono::milliseconds wait) {
  Opened opened;
  opened.readOnly = true;
  sqlite3* raw = nullptr;
  // Read the usual way, a file in write-ahead-log mode would get -wal and -shm files beside it
  // that a reader may never remove; with nothing in a log to take into account, the file is
  // read as immutable, which creates nothing and takes no lock.
  const bool logged = HasLogContent(path);
  const int code = logged ? sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr)
                          : sqlite3_open_v2(ImmutableUri(path).c_str(), &raw,
                                            SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
  std::unique_ptr<Database> database(new Database(raw));
  if (raw == nullptr || code != SQLITE_OK) {
    opened.failure = Failure::Of(raw, code);
    opened.damaged = IsDamage(code);
    return opened;
  }
  sqlite3_extended_result_codes(raw, 1);
  database->SetLockWait(wait);
  opened.failure = database->Check(opened, false);
  if (opened.failure || !database->Load(opened) || !database->Prepare(opened, false)) {
    return opened;
  }
  opened.database = std::move(database);
  return opened;
}

// Runs a statement of one row and one column; its value as text.
PreferenceStore::Failure PreferenceStore::Database::Single(const char* sql, std::string& text) {
  sqlite3_stmt* statement = nullptr;
  int code = sqlite3_prepare_v2(db_, sql, -1, &statement, nullptr);
  if (code == SQLITE_OK) code = sqlite3_step(statement);
  Failure failure;
  if (code == SQLITE_ROW) {
    const auto* value = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    text = value != nullptr ? value : "";
  } else {
    failure = Failure::Of(db_, code);
  }
  sqlite3_finalize(statement);
  return failure;
}

// What is wrong with the file, or nothing. A file without tables gets the schema here when it
// may be written; read-only, it is a store with nothing in it.
PreferenceStore::Failure PreferenceStore::Database::Check(Opened& opened, bool mayCreate) {
  std::string text;
  // The first statement reads the header: a file that is not a database fails here.
  Failure failure = Single("PRAGMA quick_check", text);
  if (!failure && text != "ok") {
    failure = Failure::Plain(SQLITE_CORRUPT, "damaged: " + text);
  }
  if (!failure) failure = Single("SELECT count(*) FROM sqlite_master", text);
  if (!failure && text == "0") {
    if (!mayCreate) {
      failure = Failure::Plain(SQLITE_EMPTY, "the file holds no store yet");
    } else {
      // Two games starting at once on a new file: the write lock, and a second look under it,
      // let only one of them create the table.
      failure = Exec("BEGIN IMMEDIATE");
      if (!failure) failure = Single("SELECT count(*) FROM sqlite_master", text);
      if (!failure && text == "0") failure = Exec(CreateSchemaSql().c_str());
      if (!failure) failure = Exec("COMMIT");
      if (sqlite3_get_autocommit(db_) == 0)
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    }
  }
  if (!failure) failure = Single("PRAGMA application_id", text);
  if (!failure && text != std::to_string(kApplicationId)) {
    failure = Failure::Plain(SQLITE_NOTADB, "not a preference store of this game");
  }
  opened.damaged = IsDamage(failure.code);
  return failure;
}

bool PreferenceStore::Database::Load(Opened& opened) {
  sqlite3_stmt* select = nullptr;
  int code = sqlite3_prepare_v2(db_, kSelectAll, -1, &select, nullptr);
  if (code != SQLITE_OK) {
    // The schema was read by Check: a statement of ours that does not fit it is a layout of
    // someone else's.
    opened.failure = Failure::Of(db_, code);
    opened.failure.text = "unexpected layout: " + opened.failure.text;
    opened.damaged = IsDamage(code) || (code & 0xff) == SQLITE_ERROR;
    return false;
  }
  while ((code = sqlite3_step(select)) == SQLITE_ROW) {
    const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
    std::optional<Value> value = Decode(select);
    if (keyText == nullptr || !value) {
      ++opened.unreadable;
      continue;
    }
    opened.values.insert_or_assign(
        std::string(keyText, static_cast<std::size_t>(sqlite3_column_bytes(select, 0))),
        Entry{std::move(*value)});
  }
  if (code != SQLITE_DONE) {
    opened.failure = Failure::Of(db_, code);
    opened.damaged = IsDamage(code);
  }
  sqlite3_finalize(select);
  return code == SQLITE_DONE;
}

bool PreferenceStore::Database::Prepare(Opened& opened, bool writable) {
  struct Wanted {
    sqlite3_stmt** statement;
    const char* sql;
  };
  const Wanted all[] = {{&selectOne_, kSelectOne},
                        {&upsert_, kUpsert},
                        {&begin_, "BEGIN IMMEDIATE"},
                        {&commit_, "COMMIT"},
                        {&rollback_, "ROLLBACK"}};
  for (const Wanted& wanted : all) {
    if (!writable && wanted.statement != &selectOne_) continue;
    const int code = sqlite3_prepare_v3(db_, wanted.sql, -1, SQLITE_PREPARE_PERSISTENT,
                                        wanted.statement, nullptr);
    if (code != SQLITE_OK) {
      opened.failure = Failure::Of(db_, code);
      opened.damaged = IsDamage(code);
      return false;
    }
  }
  return true;
}

// A row of (key, type, value) as the value we read it as: the type we wrote it with and a value
// that fits it, or nothing.
std::optional<PreferenceStore::Value> PreferenceStore::Database::Decode(sqlite3_stmt* row) {
  const int valueType = sqlite3_column_type(row, 2);
  const auto* typeText = reinterpret_cast<const char*>(sqlite3_column_text(row, 1));
  const std::string_view type = typeText != nullptr ? typeText : "";
  if (type == "int" && valueType == SQLITE_INTEGER) {
    const sqlite3_int64 value = sqlite3_column_int64(row, 2);
    if (value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max()) {
      return Value(static_cast<int>(value));
    }
  } else if (type == "real" && valueType == SQLITE_NULL) {
    return Value(std::numeric_limits<float>::quiet_NaN());
  } else if (type == "real" && (valueType == SQLITE_FLOAT || valueType == SQLITE_INTEGER)) {
    const double value = sqlite3_column_double(row, 2);
    if (!std::isfinite(value) || std::fabs(value) <= FLT_MAX) {
      return Value(static_cast<float>(value));
    }
  } else if (type == "text" && valueType == SQLITE_TEXT) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, 2));
    return Value(std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(row, 2))));
  }
  return std::nullopt;
}

PreferenceStore::Failure PreferenceStore::Database::Run(sqlite3_stmt* statement) {
  const int code = sqlite3_step(statement);
  Failure failure = code == SQLITE_DONE ? Failure{} : Failure::Of(db_, code);
  sqlite3_reset(statement);
  return failure;
}

PreferenceStore::Failure PreferenceStore::Database::Exec(const char* sql) {
  const int code = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
  return code == SQLITE_OK ? Failure{} : Failure::Of(db_, code);
}

PreferenceStore::Failure PreferenceStore::Database::Upsert(std::string_view key,
                                                           const Value& value) {
  sqlite3_bind_text(upsert_, 1, TextData(key), static_cast<int>(key.size()), SQLITE_STATIC);
  if (const int* number = std::get_if<int>(&value)) {
    sqlite3_bind_text(upsert_, 2, "int", -1, SQLITE_STATIC);
    sqlite3_bind_int(upsert_, 3, *number);
  } else if (const float* real = std::get_if<float>(&value)) {
    sqlite3_bind_text(upsert_, 2, "real", -1, SQLITE_STATIC);
    if (std::isnan(*real)) {
      sqlite3_bind_null(upsert_, 3);
    } else {
      sqlite3_bind_double(upsert_, 3, static_cast<double>(*real));
    }
  } else {
    const std::string& text = std::get<std::string>(value);
    sqlite3_bind_text(upsert_, 2, "text", -1, SQLITE_STATIC);
    sqlite3_bind_text(upsert_, 3, TextData(text), static_cast<int>(text.size()), SQLITE_STATIC);
  }
  const int code = sqlite3_step(upsert_);
  Failure failure = code == SQLITE_DONE ? Failure{} : Failure::Of(db_, code);
  sqlite3_reset(upsert_);
  sqlite3_clear_bindings(upsert_);
  return failure;
}

PreferenceStore::Failure PreferenceStore::Database::Read(std::string_view key,
                                                         std::optional<Value>& value) {
  sqlite3_bind_text(selectOne_, 1, TextData(key), static_cast<int>(key.size()), SQLITE_STATIC);
  const int code = sqlite3_step(selectOne_);
  Failure failure;
  value.reset();
  if (code == SQLITE_ROW) {
    value = Decode(selectOne_);
  } else if (code != SQLITE_DONE) {
    failure = Failure::Of(db_, code);
  }
  sqlite3_reset(selectOne_);
  sqlite3_clear_bindings(selectOne_);
  return failure;
}

std::filesystem::path DefaultPreferencePath() {
  const std::filesystem::path tail = std::filesystem::path("fieldops") / "preferences.db";
  const char* dataHome = std::getenv("XDG_DATA_HOME");
  if (dataHome != nullptr && std::filesystem::path(dataHome).is_absolute()) {
    return std::filesystem::path(dataHome) / tail;
  }
  const char* home = std::getenv("HOME");
  const std::filesystem::path base = home != nullptr ? home : "";
  return base / ".local" / "share" / tail;
}

PreferenceStore::PreferenceStore(std::filesystem::path path, PreferenceLog log,
                                 std::chrono::milliseconds lockWait)
    : serial_(++openedStores), path_(std::move(path)), log_(std::move(log)), lockWait_(lockWait) {
  if (path_ != ":memory:" && path_.has_parent_path()) {
    std::error_code ignored;  // an unusable directory shows up as a failure to open
    std::filesystem::create_directories(path_.parent_path(), ignored);
  }

  Database::Opened opened = Database::Open(path_, lockWait_);
  std::error_code error;
  if (opened.database == nullptr && opened.damaged &&
      std::filesystem::is_regular_file(path_, error)) {
    const std::filesystem::path aside = AsidePath(path_);
    std::filesystem::rename(path_, aside, error);
    if (error) {
      trouble_ = SaveTrouble::kNoStore;
      episodes_ = 1;
      reason_ = path_.string() + " is not a usable preference store (" + opened.failure.text +
                ") and could not be moved aside (" + error.message() + ")";
      Report("preferences: " + reason_ + "; keeping preferences in memory for this run");
      return;
    }
    // A stale log or journal would be replayed into the fresh file: it goes with its database.
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
      const std::filesystem::path side = path_.string() + suffix;
      if (!std::filesystem::exists(side, error)) continue;
      std::filesystem::rename(side, aside.string() + suffix, error);
      if (error) std::filesystem::remove(side, error);
    }
    Report("preferences: " + path_.string() + " is not a usable preference store (" +
           opened.failure.text + "); moved it to " + aside.string() + " and started a fresh one");
    opened = Database::Open(path_, lockWait_);
  }

  values_ = std::move(opened.values);
  if (opened.unreadable > 0) {
    Report("preferences: ignored " + std::to_string(opened.unreadable) + " unreadable entries in " +
           path_.string());
  }
  database_ = std::move(opened.database);
  writable_ = database_ != nullptr && !opened.readOnly;
  if (writable_) return;

  trouble_ = opened.failure.Trouble();
  episodes_ = 1;
  if (database_ == nullptr) {
    reason_ = "cannot open " + path_.string() + " (" + opened.failure.text + ")";
    Report("preferences: " + reason_ + "; keeping preferences in memory for this run");
  } else if (opened.failure.code == SQLITE_READONLY) {
    reason_ = path_.string() + " is read-only";
    Report("preferences: " + reason_ + "; changes will last only for this run");
  } else {
    reason_ = "cannot write " + path_.string() + " (" + opened.failure.text + ")";
    Report("preferences: " + reason_ +
           "; read it as it stands, read-only: changes will last only for this run");
  }
}

PreferenceStore::~PreferenceStore() {
  if (kept_ == 0 || !writable_) return;
  // The last chance for what waits, worth a wait for the lock.
  database_->SetLockWait(lockWait_);
  const std::size_t waiting = kept_;
  if (!SaveKept()) {
    Report("preferences: " + std::to_string(waiting) + " changes could not be saved to " +
           path_.string() + ": " + reason_);
  }
}

template <typename T>
const T* PreferenceStore::Find(std::string_view key) const {
  const auto found = values_.find(key);
  return found != values_.end() ? std::get_if<T>(&found->second.value) : nullptr;
}

int PreferenceStore::GetInt(std::string_view key, int defaultValue) const {
  const int* value = Find<int>(key);
  return value != nullptr ? *value : defaultValue;
}

float PreferenceStore::GetReal(std::string_view key, float defaultValue) const {
  const float* value = Find<float>(key);
  return value != nullptr ? *value : defaultValue;
}

std::string_view PreferenceStore::GetText(std::string_view key,
                                          std::string_view defaultValue) const {
  const std::string* value = Find<std::string>(key);
  return value != nullptr ? std::string_view(*value) : defaultValue;
}

template <typename T>
std::optional<T> PreferenceStore::Saved(std::string_view key, T defaultValue,
                                        std::string& error) const {
  if (database_ == nullptr) {
    error = "nothing is saved in this run: " + reason_;
    return std::nullopt;
  }
  std::optional<Value> stored;
  if (const Failure failure = database_->Read(key, stored)) {
    error = "cannot read " + path_.string() + ": " + failure.text;
    return std::nullopt;
  }
  if (stored) {
    if (T* value = std::get_if<T>(&*stored)) return std::move(*value);
  }
  return defaultValue;
}

std::optional<int> PreferenceStore::SavedInt(std::string_view key, int defaultValue,
                                             std::string& error) const {
  return Saved<int>(key, defaultValue, error);
}

std::optional<float> PreferenceStore::SavedReal(std::string_view key, float defaultValue,
                                                std::string& error) const {
  return Saved<float>(key, defaultValue, error);
}

std::optional<std::string> PreferenceStore::SavedText(std::string_view key,
                                                      std::string_view defaultValue,
                                                      std::string& error) const {
  return Saved<std::string>(key, std::string(defaultValue), error);
}

SaveStatus PreferenceStore::saveStatus() const {
  return SaveStatus{serial_, trouble_, episodes_, failedSaves_, reason_};
}

PreferenceStore::Entry& PreferenceStore::Slot(std::string_view key) {
  const auto found = values_.find(key);
  if (found != values_.end()) return found->second;
  return values_.emplace(std::string(key), Entry()).first->second;
}

void PreferenceStore::SetInt(std::string_view key, int value) {
  Entry& slot = Slot(key);
  slot.value = value;
  Write(key, slot);
}

void PreferenceStore::SetReal(std::string_view key, float value) {
  Entry& slot = Slot(key);
  slot.value = value;
  Write(key, slot);
}

void PreferenceStore::SetText(std::string_view key, std::string_view value) {
  Entry& slot = Slot(key);
  // Assigning in place keeps the string's capacity for the next set of the same key.
  if (std::string* text = std::get_if<std::string>(&slot.value)) {
    text->assign(value);
  } else {
    slot.value.emplace<std::string>(value);
  }
  Write(key, slot);
}

void PreferenceStore::Write(std::string_view key, Entry& entry) {
  if (!writable_) {  // said once at open
    ++failedSaves_;
    return;
  }
  if (kept_ == 0) {
    const Failure failure = database_->Upsert(key, entry.value);
    if (!failure) {
      if (afterCommit_) afterCommit_();
      return;
    }
    entry.unsaved = true;
    kept_ = 1;
    ++failedSaves_;
    StartTrouble(failure, key);
    return;
  }
  if (!entry.unsaved) {
    entry.unsaved = true;
    ++kept_;
  }
  if (!SaveKept()) ++failedSaves_;
}

// Everything kept, in one transaction; true once it is all in the file.
bool PreferenceStore::SaveKept() {
  Failure failure = database_->Begin();
  for (auto& [key, entry] : values_) {
    if (failure) break;
    if (entry.unsaved) failure = database_->Upsert(key, entry.value);
  }
  if (!failure) failure = database_->Commit();
  if (failure) {
    database_->Rollback();
    trouble_ = failure.Trouble();
    reason_ = "could not save to " + path_.string() + ": " + failure.text;
    return false;
  }
  const std::size_t saved = kept_;
  for (auto& [key, entry] : values_)
    entry.unsaved = false;
  kept_ = 0;
  trouble_ = SaveTrouble::kNone;
  database_->SetLockWait(lockWait_);
  if (afterCommit_) afterCommit_();
  Report("preferences: saving again; the " + std::to_string(saved) +
         " changes that waited are in " + path_.string());
  return true;
}

void PreferenceStore::StartTrouble(const Failure& failure, std::string_view key) {
  trouble_ = failure.Trouble();
  ++episodes_;
  reason_ = "could not save " + Quoted(key) + " to " + path_.string() + ": " + failure.text;
  Report("preferences: " + reason_ +
         "; changes are kept for this run and saved once the file can be written");
  // Until saving works again every set tries once more; none of them waits for a lock.
  database_->SetLockWait(std::chrono::milliseconds(0));
}

void PreferenceStore::Report(std::string_view line) const {
  if (log_) log_(OneLine(std::string(line)));
}

}  // namespace fo
