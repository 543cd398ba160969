// FailingDisk: a file of ours wraps each file of the real file system; its methods ask the fault
// first and pass the call on when there is none.
#include "support/FailingDisk.h"

#include <cerrno>

namespace fo::support {
namespace {

using Fault = FailingDisk::Fault;

// Puts a layer of forwarding functions between SQLite and its default file system. The constructor
// registers them as the new default, Open gives each file the kMethods table, and from then on
// SQLite's calls arrive here and go on to the real file through Inner. The fault is one variable
// for the whole layer, looked at on each call that can fail, so a change reaches files that are
// already open. Because that variable and the pointer to the real file system are shared, one
// FailingDisk may live at a time, and it must outlive the connections opened through it.
Fault fault = Fault::kNone;
// Set by the constructor before SQLite can call anything here; every forwarded call of the file
// system needs it.
sqlite3_vfs* real = nullptr;

// base has to stay the first member: SQLite knows the file by a pointer to it, and Inner casts
// that pointer back to File.
struct File {
  sqlite3_file base;
  sqlite3_file* inner;  // the real file, right after this one in SQLite's allocation
};

sqlite3_file* Inner(sqlite3_file* file) {
  return reinterpret_cast<File*>(file)->inner;
}

// True for kReadError too, so a disk that cannot be read cannot be written either.
bool WritesFail() {
  return fault != Fault::kNone;
}

int WriteFailure() {
  return fault == Fault::kFull ? SQLITE_FULL : SQLITE_IOERR_WRITE;
}

// Closes whatever the fault, so the real file's handle and locks are let go even on a failing
// disk.
int Close(sqlite3_file* file) {
  return Inner(file)->pMethods->xClose(Inner(file));
}
// A full disk, or one that fails on writing, still reads; just kReadError stops it.
int Read(sqlite3_file* file, void* buffer, int amount, sqlite3_int64 offset) {
  if (fault == Fault::kReadError) return SQLITE_IOERR_READ;
  return Inner(file)->pMethods->xRead(Inner(file), buffer, amount, offset);
}
int Write(sqlite3_file* file, const void* buffer, int amount, sqlite3_int64 offset) {
  if (WritesFail()) return WriteFailure();
  return Inner(file)->pMethods->xWrite(Inner(file), buffer, amount, offset);
}
// Gives the I/O code for truncating even when the fault is kFull; SQLITE_FULL comes from Write
// alone.
int Truncate(sqlite3_file* file, sqlite3_int64 size) {
  if (WritesFail()) return SQLITE_IOERR_TRUNCATE;
  return Inner(file)->pMethods->xTruncate(Inner(file), size);
}
int Sync(sqlite3_file* file, int flags) {
  if (WritesFail()) return SQLITE_IOERR_FSYNC;
  return Inner(file)->pMethods->xSync(Inner(file), flags);
}
int FileSize(sqlite3_file* file, sqlite3_int64* size) {
  return Inner(file)->pMethods->xFileSize(Inner(file), size);
}
int Lock(sqlite3_file* file, int level) {
  return Inner(file)->pMethods->xLock(Inner(file), level);
}
int Unlock(sqlite3_file* file, int level) {
  return Inner(file)->pMethods->xUnlock(Inner(file), level);
}
int CheckReservedLock(sqlite3_file* file, int* out) {
  return Inner(file)->pMethods->xCheckReservedLock(Inner(file), out);
}
int FileControl(sqlite3_file* file, int op, void* argument) {
  return Inner(file)->pMethods->xFileControl(Inner(file), op, argument);
}
int SectorSize(sqlite3_file* file) {
  return Inner(file)->pMethods->xSectorSize(Inner(file));
}
int DeviceCharacteristics(sqlite3_file* file) {
  return Inner(file)->pMethods->xDeviceCharacteristics(Inner(file));
}
// A region of the shared-memory file that is there already is mapped as ever; one that the file
// would have to grow for fails, as it does on a full disk.
int ShmMap(sqlite3_file* file, int region, int size, int extend, void volatile** memory) {
  // Asks first with extend at 0, which never grows the file: a region that is not there yet comes
  // back as SQLITE_OK with a null pointer.
  const int code = Inner(file)->pMethods->xShmMap(Inner(file), region, size, 0, memory);
  // The first answer stands if it is an error, if the region is mapped, or if SQLite did not ask
  // for growth. What is left is a region that has to be created.
  if (code != SQLITE_OK || *memory != nullptr || !extend) return code;
  if (WritesFail()) return SQLITE_IOERR_SHMSIZE;
  return Inner(file)->pMethods->xShmMap(Inner(file), region, size, extend, memory);
}
int ShmLock(sqlite3_file* file, int offset, int count, int flags) {
  return Inner(file)->pMethods->xShmLock(Inner(file), offset, count, flags);
}
void ShmBarrier(sqlite3_file* file) {
  Inner(file)->pMethods->xShmBarrier(Inner(file));
}
int ShmUnmap(sqlite3_file* file, int remove) {
  return Inner(file)->pMethods->xShmUnmap(Inner(file), remove);
}
// No memory-mapped reads: every read goes through Read, where the fault is.
int Fetch(sqlite3_file*, sqlite3_int64, int, void** memory) {
  *memory = nullptr;
  // SQLITE_OK with a null pointer is how a file system says it has no mapping to offer; SQLite
  // then turns to xRead.
  return SQLITE_OK;
}
int Unfetch(sqlite3_file*, sqlite3_int64, void*) {
  return SQLITE_OK;
}

// Version 3 is what makes SQLite look at xFetch and xUnfetch; the shared-memory methods, which
// write-ahead logging needs, came with version 2.
const sqlite3_io_methods kMethods = {
    .iVersion = 3,
    .xClose = Close,
    .xRead = Read,
    .xWrite = Write,
    .xTruncate = Truncate,
    .xSync = Sync,
    .xFileSize = FileSize,
    .xLock = Lock,
    .xUnlock = Unlock,
    .xCheckReservedLock = CheckReservedLock,
    .xFileControl = FileControl,
    .xSectorSize = SectorSize,
    .xDeviceCharacteristics = DeviceCharacteristics,
    .xShmMap = ShmMap,
    .xShmLock = ShmLock,
    .xShmBarrier = ShmBarrier,
    .xShmUnmap = ShmUnmap,
    .xFetch = Fetch,
    .xUnfetch = Unfetch,
};

int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
  File* ours = reinterpret_cast<File*>(file);
  // SQLite calls xClose after a failed open if pMethods is set, so it must be null until there is
  // a real file to close.
  ours->base.pMethods = nullptr;
  ours->inner = reinterpret_cast<sqlite3_file*>(ours + 1);
  // The real file system is passed its own sqlite3_vfs, not ours, as it may keep data there.
  const int code = real->xOpen(real, name, ours->inner, flags, outFlags);
  // Goes by the real file's methods and not by the code: if a failed open left them set, the real
  // file still has to be closed, and that happens through ours.
  if (ours->inner->pMethods != nullptr) ours->base.pMethods = &kMethods;
  return code;
}
int Delete(sqlite3_vfs*, const char* name, int sync) {
  return real->xDelete(real, name, sync);
}
int Access(sqlite3_vfs*, const char* name, int flags, int* out) {
  return real->xAccess(real, name, flags, out);
}
int FullPathname(sqlite3_vfs*, const char* name, int size, char* out) {
  return real->xFullPathname(real, name, size, out);
}
void* DlOpen(sqlite3_vfs*, const char* name) {
  return real->xDlOpen(real, name);
}
void DlError(sqlite3_vfs*, int size, char* out) {
  real->xDlError(real, size, out);
}
void (*DlSym(sqlite3_vfs*, void* library, const char* symbol))(void) {
  return real->xDlSym(real, library, symbol);
}
void DlClose(sqlite3_vfs*, void* library) {
  real->xDlClose(real, library);
}
int Randomness(sqlite3_vfs*, int size, char* out) {
  return real->xRandomness(real, size, out);
}
int Sleep(sqlite3_vfs*, int microseconds) {
  return real->xSleep(real, microseconds);
}
int CurrentTime(sqlite3_vfs*, double* now) {
  return real->xCurrentTime(real, now);
}
int CurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* now) {
  return real->xCurrentTimeInt64(real, now);
}
// The system's error number that goes with the fault, as the real file system would leave it.
int GetLastError(sqlite3_vfs*, int size, char* text) {
  if (fault == Fault::kNone) return real->xGetLastError(real, size, text);
  return fault == Fault::kFull ? ENOSPC : EIO;
}

}  // namespace

FailingDisk::FailingDisk() {
  // Must come before the registration below; afterwards the default would be this very layer, and
  // each call would forward to itself.
  real = sqlite3_vfs_find(nullptr);
  vfs_.iVersion = 2;
  // SQLite allocates this many bytes per file, so there must be room for both structures. With a
  // File of 16 bytes and a real file of 120 it allocates 136, and Open places the real one at byte
  // 16.
  vfs_.szOsFile = static_cast<int>(sizeof(File)) + real->szOsFile;
  vfs_.mxPathname = real->mxPathname;
  vfs_.zName = "failing-disk";
  vfs_.xOpen = Open;
  vfs_.xDelete = Delete;
  vfs_.xAccess = Access;
  vfs_.xFullPathname = FullPathname;
  vfs_.xDlOpen = DlOpen;
  vfs_.xDlError = DlError;
  vfs_.xDlSym = DlSym;
  vfs_.xDlClose = DlClose;
  vfs_.xRandomness = Randomness;
  vfs_.xSleep = Sleep;
  vfs_.xCurrentTime = CurrentTime;
  vfs_.xGetLastError = GetLastError;
  vfs_.xCurrentTimeInt64 = CurrentTimeInt64;
  fault = Fault::kNone;
  // The 1 makes it the default. It comes last, when all the fields are filled, since SQLite may
  // use the table from here on.
  sqlite3_vfs_register(&vfs_, 1);
}

FailingDisk::~FailingDisk() {
  fault = Fault::kNone;
  sqlite3_vfs_unregister(&vfs_);
  // Registering the real one again, as default, settles which file system later connections get,
  // whatever else is registered.
  sqlite3_vfs_register(real, 1);
}

void FailingDisk::Fail(Fault wanted) {
  fault = wanted;
}

}  // namespace fo::support
