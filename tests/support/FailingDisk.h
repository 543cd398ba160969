// A disk under SQLite that fails on request, as a full or a failing disk does: while it lives it
// is SQLite's default file system, passing everything through to the one it stands in for until
// told to fail. Then writes and the growth of the shared-memory file fail (with SQLITE_FULL and
// ENOSPC for a full disk, SQLITE_IOERR and EIO for a failing one), or, for a disk that cannot be
// read, reads fail too. Files are still opened and created, as on a full disk.
#pragma once

#include <sqlite3.h>

namespace fo::support {

class FailingDisk {
 public:
  enum class Fault { kNone, kFull, kWriteError, kReadError };

  FailingDisk();
  ~FailingDisk();
  FailingDisk(const FailingDisk&) = delete;
  FailingDisk& operator=(const FailingDisk&) = delete;

  void Fail(Fault fault);

 private:
  sqlite3_vfs vfs_{};
};

}  // namespace fo::support
