// What the preference store's tests share: files read and written whole, a second connection to
// a store's file as another process would hold it, the immutable flag, and a fixture with a
// directory of its own per test and the store's log lines.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sqlite3.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/prefs/PreferenceStore.h"
#include "support/TestDirectory.h"

namespace fo::support {

namespace fs = std::filesystem;

inline std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::string bytes(fs::file_size(path), '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return bytes;
}

inline void WriteFile(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// A second connection to the file, as another process would hold it.
class RawDatabase {
 public:
  explicit RawDatabase(const fs::path& path) {
    EXPECT_EQ(
        sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr),
        SQLITE_OK);
  }
  ~RawDatabase() { sqlite3_close_v2(db_); }
  RawDatabase(const RawDatabase&) = delete;
  RawDatabase& operator=(const RawDatabase&) = delete;

  void Exec(const char* sql) {
    ASSERT_EQ(sqlite3_exec(db_, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db_);
  }

  // Every key of the table, as stored.
  std::vector<std::string> Keys() {
    std::vector<std::string> keys;
    sqlite3_stmt* statement = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db_, "SELECT key FROM preferences ORDER BY key", -1, &statement,
                                 nullptr),
              SQLITE_OK);
    while (sqlite3_step(statement) == SQLITE_ROW) {
      keys.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)),
                        static_cast<std::size_t>(sqlite3_column_bytes(statement, 0)));
    }
    sqlite3_finalize(statement);
    return keys;
  }

  std::optional<int> IntValue(const std::string& key) {
    sqlite3_stmt* statement = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db_, "SELECT value FROM preferences WHERE key = ?1", -1,
                                 &statement, nullptr),
              SQLITE_OK);
    sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    std::optional<int> value;
    if (sqlite3_step(statement) == SQLITE_ROW) value = sqlite3_column_int(statement, 0);
    sqlite3_finalize(statement);
    return value;
  }

 private:
  sqlite3* db_ = nullptr;
};

// Sets or clears the file's immutable flag; false where the file system or the user cannot.
inline bool SetImmutable(const fs::path& path, bool on) {
  const int file = open(path.c_str(), O_RDONLY);
  if (file < 0) return false;
  int flags = 0;
  bool done = ioctl(file, FS_IOC_GETFLAGS, &flags) == 0;
  if (done) {
    flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
    done = ioctl(file, FS_IOC_SETFLAGS, &flags) == 0;
  }
  close(file);
  return done;
}

class StoreFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    directory_ = FreshTestDirectory("fo_prefs_");
    path_ = directory_ / "preferences.db";
  }
  void TearDown() override {
    if (geteuid() == 0) SetImmutable(path_, false);  // or the directory cannot go
    std::error_code ignored;
    fs::permissions(directory_, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(directory_, ignored);
  }

  PreferenceLog Logger() {
    return [this](std::string_view line) { log_.emplace_back(line); };
  }

  std::vector<fs::path> AsideFiles() const {
    std::vector<fs::path> aside;
    for (const auto& entry : fs::directory_iterator(directory_)) {
      if (entry.path().filename().string().starts_with("preferences.db.corrupt-")) {
        aside.push_back(entry.path());
      }
    }
    return aside;
  }

  fs::path directory_;
  fs::path path_;
  std::vector<std::string> log_;
};

}  // namespace fo::support
