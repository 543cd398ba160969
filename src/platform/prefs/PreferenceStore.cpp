// PreferenceStore on SQLite: one table of (key, type, value) rows marked as ours by the file's
// application id. The file is checked once at open (quick_check, then the mark and the schema);
// after that SQLite sees only the prepared write of a set. Keys and values reach SQL only as
// bound parameters.
#include "platform/prefs/PreferenceStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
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

// Constant text but for the id; run once, on a file without tables.
std::string CreateSchemaSql() {
  return "BEGIN;"
         "PRAGMA application_id = " +
         std::to_string(kApplicationId) +
         ";"
         "CREATE TABLE preferences("
         "  key TEXT PRIMARY KEY NOT NULL,"
         "  type TEXT NOT NULL CHECK(type IN ('int', 'real', 'text')),"
         "  value"  // NULL only for a real that is NaN, which SQLite cannot hold
         ") WITHOUT ROWID;"
         "COMMIT;";
}

constexpr const char* kSelectAll = "SELECT key, type, value FROM preferences";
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

bool IsTransient(int code) {
  switch (code & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_NOMEM:
    case SQLITE_INTERRUPT:
      return true;
    default:
      return false;
  }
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

}  // namespace

class PreferenceStore::Database {
 public:
  struct Opened {
    std::unique_ptr<Database> database;
    std::unordered_map<std::string, Value, KeyHash, std::equal_to<>> values;
    int unreadable = 0;     // rows of a type or value we do not know, left alone
    bool readOnly = false;  // values loaded, but the file cannot be written
    bool unusable = false;  // the file is there but is no store of ours: set it aside
    std::string reason;     // why database is empty
  };

  static Opened Open(const std::filesystem::path& path);

  ~Database() {
    sqlite3_finalize(upsert_);
    sqlite3_close_v2(db_);
  }
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  // Commits one value; on failure returns SQLite's reason.
  std::string Write(std::string_view key, const Value& value);

 private:
  explicit Database(sqlite3* db) : db_(db) {}

  std::string Check(Opened& opened);
  bool Load(Opened& opened);

  sqlite3* db_;
  sqlite3_stmt* upsert_ = nullptr;
};

PreferenceStore::Database::Opened PreferenceStore::Database::Open(
    const std::filesystem::path& path) {
  Opened opened;
  sqlite3* raw = nullptr;
  const int code =
      sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  // SQLite hands out a handle even when opening fails; the Database closes it either way.
  std::unique_ptr<Database> database(new Database(raw));
  if (raw == nullptr) {
    opened.reason = sqlite3_errstr(code);
    return opened;
  }
  if (code != SQLITE_OK) {
    opened.unusable = !IsTransient(code);
    opened.reason = sqlite3_errmsg(raw);
    return opened;
  }
  std::error_code ignored;
  if (sqlite3_db_readonly(raw, "main") == 1 &&
      !std::filesystem::exists(path.string() + "-wal", ignored)) {
    // A file we may not write (immutable, or read-only to us) is read as it stands. Read the
    // usual way, a file in write-ahead-log mode would get -wal and -shm files beside it that a
    // reader can never remove; with nothing in a log to take into account there is no need.
    database.reset();
    raw = nullptr;
    const int reopened = sqlite3_open_v2(ImmutableUri(path).c_str(), &raw,
                                         SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    database.reset(new Database(raw));
    if (raw == nullptr || reopened != SQLITE_OK) {
      opened.reason = raw != nullptr ? sqlite3_errmsg(raw) : sqlite3_errstr(reopened);
      return opened;
    }
  }
  sqlite3_extended_result_codes(raw, 1);

  const std::string problem = database->Check(opened);
  if (!problem.empty()) {
    opened.reason = problem;
    return opened;
  }
  if (!database->Load(opened)) return opened;
  opened.readOnly = sqlite3_db_readonly(raw, "main") == 1;
  if (!opened.readOnly) {
    // Only now that the file is known to be ours may it change. Write-ahead logging: a set is
    // one append to the log instead of a rewrite of pages, and NORMAL syncs only at checkpoints.
    // Where WAL is unavailable SQLite keeps its rollback journal.
    sqlite3_exec(raw, "PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL", nullptr, nullptr,
                 nullptr);
  }
  if (!opened.readOnly && sqlite3_prepare_v3(raw, kUpsert, -1, SQLITE_PREPARE_PERSISTENT,
                                             &database->upsert_, nullptr) != SQLITE_OK) {
    opened.unusable = true;
    opened.reason = sqlite3_errmsg(raw);
    return opened;
  }
  opened.database = std::move(database);
  return opened;
}

// Returns what is wrong with the file, or nothing; a fresh, empty file gets the schema here.
std::string PreferenceStore::Database::Check(Opened& opened) {
  // The first statement reads the header: a file that is not a database fails here.
  auto single = [this, &opened](const char* sql, std::string& text) -> bool {
    sqlite3_stmt* statement = nullptr;
    int code = sqlite3_prepare_v2(db_, sql, -1, &statement, nullptr);
    if (code == SQLITE_OK) code = sqlite3_step(statement);
    const bool row = code == SQLITE_ROW;
    if (row) {
      const auto* value = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
      text = value != nullptr ? value : "";
    } else {
      opened.unusable = !IsTransient(code);
      text = sqlite3_errmsg(db_);
    }
    sqlite3_finalize(statement);
    return row;
  };

  std::string text;
  if (!single("PRAGMA quick_check", text)) return text;
  if (text != "ok") {
    opened.unusable = true;
    return "damaged: " + text;
  }
  if (!single("SELECT count(*) FROM sqlite_master", text)) return text;
  const bool empty = text == "0";
  if (!single("PRAGMA application_id", text)) return text;

  if (empty) {
    char* message = nullptr;
    const int code = sqlite3_exec(db_, CreateSchemaSql().c_str(), nullptr, nullptr, &message);
    if (code != SQLITE_OK) {
      text = message != nullptr ? message : sqlite3_errstr(code);
      sqlite3_free(message);
      sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
      opened.unusable = !IsTransient(code);
      return text;
    }
  } else if (text != std::to_string(kApplicationId)) {
    opened.unusable = true;
    return "not a preference store of this game";
  }
  return {};
}

bool PreferenceStore::Database::Load(Opened& opened) {
  sqlite3_stmt* select = nullptr;
  if (sqlite3_prepare_v2(db_, kSelectAll, -1, &select, nullptr) != SQLITE_OK) {
    opened.unusable = true;
    opened.reason = std::string("unexpected layout: ") + sqlite3_errmsg(db_);
    return false;
  }
  int code;
  while ((code = sqlite3_step(select)) == SQLITE_ROW) {
    const int valueType = sqlite3_column_type(select, 2);
    const auto* typeText = reinterpret_cast<const char*>(sqlite3_column_text(select, 1));
    const std::string_view type = typeText != nullptr ? typeText : "";
    const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
    if (keyText == nullptr) {
      ++opened.unreadable;
      continue;
    }
    std::string key(keyText, static_cast<std::size_t>(sqlite3_column_bytes(select, 0)));

    if (type == "int" && valueType == SQLITE_INTEGER) {
      const sqlite3_int64 value = sqlite3_column_int64(select, 2);
      if (value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max()) {
        opened.values.insert_or_assign(std::move(key), Value(static_cast<int>(value)));
        continue;
      }
    } else if (type == "real" && valueType == SQLITE_NULL) {
      opened.values.insert_or_assign(std::move(key),
                                     Value(std::numeric_limits<float>::quiet_NaN()));
      continue;
    } else if (type == "real" && (valueType == SQLITE_FLOAT || valueType == SQLITE_INTEGER)) {
      const double value = sqlite3_column_double(select, 2);
      if (!std::isfinite(value) || std::fabs(value) <= FLT_MAX) {
        opened.values.insert_or_assign(std::move(key), Value(static_cast<float>(value)));
        continue;
      }
    } else if (type == "text" && valueType == SQLITE_TEXT) {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select, 2));
      opened.values.insert_or_assign(
          std::move(key),
          Value(std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(select, 2)))));
      continue;
    }
    ++opened.unreadable;
  }
  if (code != SQLITE_DONE) {
    opened.unusable = !IsTransient(code);
    opened.reason = sqlite3_errmsg(db_);
  }
  sqlite3_finalize(select);
  return code == SQLITE_DONE;
}

std::string PreferenceStore::Database::Write(std::string_view key, const Value& value) {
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
  std::string error;
  if (sqlite3_step(upsert_) != SQLITE_DONE) error = sqlite3_errmsg(db_);
  sqlite3_reset(upsert_);
  sqlite3_clear_bindings(upsert_);
  return error;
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

PreferenceStore::PreferenceStore(std::filesystem::path path, PreferenceLog log)
    : path_(std::move(path)), log_(std::move(log)) {
  if (path_ != ":memory:" && path_.has_parent_path()) {
    std::error_code ignored;  // an unusable directory shows up as a failure to open
    std::filesystem::create_directories(path_.parent_path(), ignored);
  }

  Database::Opened opened = Database::Open(path_);
  std::error_code error;
  if (opened.database == nullptr && opened.unusable &&
      std::filesystem::is_regular_file(path_, error)) {
    const std::filesystem::path aside = AsidePath(path_);
    std::filesystem::rename(path_, aside, error);
    if (error) {
      Report("preferences: " + path_.string() + " is not a usable preference store (" +
             opened.reason + ") and could not be moved aside (" + error.message() +
             "); keeping preferences in memory for this run");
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
           opened.reason + "); moved it to " + aside.string() + " and started a fresh one");
    opened = Database::Open(path_);
  }

  values_ = std::move(opened.values);
  if (opened.unreadable > 0) {
    Report("preferences: ignored " + std::to_string(opened.unreadable) + " unreadable entries in " +
           path_.string());
  }
  if (opened.database == nullptr) {
    Report("preferences: cannot open " + path_.string() + " (" + opened.reason +
           "); keeping preferences in memory for this run");
    return;
  }
  if (opened.readOnly) {
    Report("preferences: " + path_.string() + " is read-only; changes will last only for this run");
    return;
  }
  database_ = std::move(opened.database);
}

PreferenceStore::~PreferenceStore() = default;

template <typename T>
const T* PreferenceStore::Find(std::string_view key) const {
  const auto found = values_.find(key);
  return found != values_.end() ? std::get_if<T>(&found->second) : nullptr;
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

PreferenceStore::Value& PreferenceStore::Slot(std::string_view key) {
  const auto found = values_.find(key);
  if (found != values_.end()) return found->second;
  return values_.emplace(std::string(key), Value()).first->second;
}

void PreferenceStore::SetInt(std::string_view key, int value) {
  Value& slot = Slot(key);
  slot = value;
  Write(key, slot);
}

void PreferenceStore::SetReal(std::string_view key, float value) {
  Value& slot = Slot(key);
  slot = value;
  Write(key, slot);
}

void PreferenceStore::SetText(std::string_view key, std::string_view value) {
  Value& slot = Slot(key);
  // Assigning in place keeps the string's capacity for the next set of the same key.
  if (std::string* text = std::get_if<std::string>(&slot)) {
    text->assign(value);
  } else {
    slot.emplace<std::string>(value);
  }
  Write(key, slot);
}

void PreferenceStore::Write(std::string_view key, const Value& value) {
  if (database_ == nullptr) return;  // memory only: said once at open
  const std::string error = database_->Write(key, value);
  if (!error.empty()) {
    Report("preferences: could not save " + Quoted(key) + ": " + error);
  } else if (afterCommit_) {
    afterCommit_();
  }
}

void PreferenceStore::Report(std::string_view line) const {
  if (log_) log_(OneLine(std::string(line)));
}

}  // namespace fo
