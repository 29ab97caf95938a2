/*
 * Puts a thin layer between SQLite and its default file layer. Opening a file builds a wrapper
 * whose method table leads back here, and each call then either returns the configured error or
 * goes on to the real file. Settings, sync count and both layer records are globals because
 * SQLite's callbacks are plain functions, so one instance may live at a time. It has to exist
 * before the connection it should affect is opened.
 */
#include "tests/engine/platform/sqlite_fault_vfs.h"

#include <sys/stat.h>

#include <cstring>
#include <string>

namespace eng::testing {
namespace {

// Looked up on each call rather than copied at opening, so a change takes effect on files that are
// already open.
SqliteFaults g_faults;
int g_syncs = 0;
sqlite3_vfs* g_real = nullptr;
sqlite3_vfs g_vfs;

// Our file, with the real layer's file right behind it in the same allocation.
struct FaultFile {
  // Must stay the first member: SQLite passes around a pointer to it, and Of casts that pointer
  // back to the whole struct.
  sqlite3_file base;
  const char* name;  // SQLite keeps it alive while the file is open
  // The real file starts one FaultFile past this one. That memory exists because the constructor
  // adds both sizes in szOsFile.
  sqlite3_file* Real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};

FaultFile* Of(sqlite3_file* f) { return reinterpret_cast<FaultFile*>(f); }
const sqlite3_io_methods* RealMethods(sqlite3_file* f) { return Of(f)->Real()->pMethods; }

int Close(sqlite3_file* f) { return RealMethods(f)->xClose(Of(f)->Real()); }
int Read(sqlite3_file* f, void* buf, int n, sqlite3_int64 at) {
  if (g_faults.read != SQLITE_OK) return g_faults.read;
  return RealMethods(f)->xRead(Of(f)->Real(), buf, n, at);
}
// Shared by Write and Truncate. The read-only setting takes precedence over a configured write
// code.
int WriteFault() {
  if (g_faults.read_only) return SQLITE_READONLY;
  return g_faults.write;
}
int Write(sqlite3_file* f, const void* buf, int n, sqlite3_int64 at) {
  if (int rc = WriteFault(); rc != SQLITE_OK) return rc;
  return RealMethods(f)->xWrite(Of(f)->Real(), buf, n, at);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) {
  if (int rc = WriteFault(); rc != SQLITE_OK) return rc;
  return RealMethods(f)->xTruncate(Of(f)->Real(), size);
}
// Counts the request before passing it on, so a sync that fails in the real layer is counted as
// well.
int Sync(sqlite3_file* f, int flags) {
  ++g_syncs;
  return RealMethods(f)->xSync(Of(f)->Real(), flags);
}
int FileSize(sqlite3_file* f, sqlite3_int64* size) { return RealMethods(f)->xFileSize(Of(f)->Real(), size); }
int Lock(sqlite3_file* f, int level) { return RealMethods(f)->xLock(Of(f)->Real(), level); }
int Unlock(sqlite3_file* f, int level) { return RealMethods(f)->xUnlock(Of(f)->Real(), level); }
int CheckReservedLock(sqlite3_file* f, int* out) { return RealMethods(f)->xCheckReservedLock(Of(f)->Real(), out); }
int FileControl(sqlite3_file* f, int op, void* arg) { return RealMethods(f)->xFileControl(Of(f)->Real(), op, arg); }
int SectorSize(sqlite3_file* f) { return RealMethods(f)->xSectorSize(Of(f)->Real()); }
int DeviceCharacteristics(sqlite3_file* f) { return RealMethods(f)->xDeviceCharacteristics(Of(f)->Real()); }
// For a store "p.db" in a read-only folder this looks for "p.db-shm". If it is missing the mapping
// is refused, as it would have to be created. If another connection already made it, the call goes
// on to the shm fault and then to the real layer.
int ShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
  // What the real layer says when a folder cannot hold the index file.
  if (g_faults.read_only) {
    struct stat st;
    const std::string index = std::string(Of(f)->name ? Of(f)->name : "") + "-shm";
    if (stat(index.c_str(), &st) != 0) return SQLITE_READONLY_DIRECTORY;
  }
  if (g_faults.shm != SQLITE_OK) return g_faults.shm;
  return RealMethods(f)->xShmMap(Of(f)->Real(), region, size, extend, out);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) { return RealMethods(f)->xShmLock(Of(f)->Real(), offset, n, flags); }
void ShmBarrier(sqlite3_file* f) { RealMethods(f)->xShmBarrier(Of(f)->Real()); }
int ShmUnmap(sqlite3_file* f, int remove) { return RealMethods(f)->xShmUnmap(Of(f)->Real(), remove); }
int Fetch(sqlite3_file* f, sqlite3_int64 at, int n, void** out) {
  // No memory-mapped reads: every read must pass through Read to be failed.
  *out = nullptr;
  (void)f, (void)at, (void)n;
  // Success with a null pointer tells SQLite that no mapping is available, and it falls back to
  // xRead.
  return SQLITE_OK;
}
int Unfetch(sqlite3_file* f, sqlite3_int64 at, void* p) { return RealMethods(f)->xUnfetch(Of(f)->Real(), at, p); }

// Version 3 announces the shared-memory and fetch methods. The entries are positional and must
// keep the order of sqlite3_io_methods.
const sqlite3_io_methods kMethods = {3,         Close,        Read, Write, Truncate,
                                     Sync,      FileSize,     Lock,        Unlock,   CheckReservedLock,
                                     FileControl, SectorSize, DeviceCharacteristics, ShmMap, ShmLock,
                                     ShmBarrier, ShmUnmap,    Fetch,       Unfetch};

int Open(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* out_flags) {
  // A read-only folder can still open what exists. A missing or unnamed file would have to be
  // created, so it fails. For an existing one the read-write and create flags are swapped for
  // read-only before the real open.
  if (g_faults.read_only && (flags & SQLITE_OPEN_READWRITE)) {
    struct stat st;
    if (!name || stat(name, &st) != 0) return SQLITE_CANTOPEN;
    flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
  }
  FaultFile* ours = Of(file);
  std::memset(ours, 0, sizeof(FaultFile));
  ours->name = name;
  int rc = g_real->xOpen(g_real, name, ours->Real(), flags, out_flags);
  // SQLite calls xClose whenever pMethods is set, even after a failed open. Setting ours exactly
  // when the real file has methods makes Close reach a real file that needs closing and no other.
  if (ours->Real()->pMethods) ours->base.pMethods = &kMethods;
  return rc;
}

// Removing a file changes its folder, so the read-only setting refuses it. Write codes do not
// affect it.
int Delete(sqlite3_vfs*, const char* name, int sync_dir) {
  if (g_faults.read_only) return SQLITE_IOERR_DELETE;
  return g_real->xDelete(g_real, name, sync_dir);
}
// This and the calls below pass g_real in place of the record SQLite supplied, since the real
// layer expects its own.
int Access(sqlite3_vfs*, const char* name, int flags, int* out) { return g_real->xAccess(g_real, name, flags, out); }
int FullPathname(sqlite3_vfs*, const char* name, int n, char* out) { return g_real->xFullPathname(g_real, name, n, out); }
void* DlOpen(sqlite3_vfs*, const char* name) { return g_real->xDlOpen(g_real, name); }
void DlError(sqlite3_vfs*, int n, char* out) { g_real->xDlError(g_real, n, out); }
void (*DlSym(sqlite3_vfs*, void* lib, const char* sym))(void) { return g_real->xDlSym(g_real, lib, sym); }
void DlClose(sqlite3_vfs*, void* lib) { g_real->xDlClose(g_real, lib); }
int Randomness(sqlite3_vfs*, int n, char* out) { return g_real->xRandomness(g_real, n, out); }
int Sleep(sqlite3_vfs*, int us) { return g_real->xSleep(g_real, us); }
int CurrentTime(sqlite3_vfs*, double* out) { return g_real->xCurrentTime(g_real, out); }
int GetLastError(sqlite3_vfs*, int n, char* out) { return g_real->xGetLastError(g_real, n, out); }
int CurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out) { return g_real->xCurrentTimeInt64(g_real, out); }

}  // namespace

SqliteFaultVfs::SqliteFaultVfs(SqliteFaults faults) {
  g_faults = faults;
  g_syncs = 0;
  // Must come before registration. Afterwards the default would be this layer, and each forwarded
  // call would come back to itself.
  g_real = sqlite3_vfs_find(nullptr);
  g_vfs = sqlite3_vfs{};
  // Version 2 covers xCurrentTimeInt64. The system-call members of version 3 stay null and are not
  // announced.
  g_vfs.iVersion = 2;
  g_vfs.szOsFile = static_cast<int>(sizeof(FaultFile)) + g_real->szOsFile;
  g_vfs.mxPathname = g_real->mxPathname;
  g_vfs.zName = "tiara-fault";
  g_vfs.xOpen = Open;
  g_vfs.xDelete = Delete;
  g_vfs.xAccess = Access;
  g_vfs.xFullPathname = FullPathname;
  g_vfs.xDlOpen = DlOpen;
  g_vfs.xDlError = DlError;
  g_vfs.xDlSym = DlSym;
  g_vfs.xDlClose = DlClose;
  g_vfs.xRandomness = Randomness;
  g_vfs.xSleep = Sleep;
  g_vfs.xCurrentTime = CurrentTime;
  g_vfs.xGetLastError = GetLastError;
  g_vfs.xCurrentTimeInt64 = CurrentTimeInt64;
  // The 1 makes this the default layer, so connections that name no layer go through it.
  sqlite3_vfs_register(&g_vfs, 1);
}

SqliteFaultVfs::~SqliteFaultVfs() {
  sqlite3_vfs_unregister(&g_vfs);
  // A file that outlives this object still runs through these functions, and from here on its
  // calls pass straight to the real layer.
  g_faults = {};
}

SqliteFaults& SqliteFaultVfs::Faults() { return g_faults; }

int SqliteFaultVfs::SyncCount() const { return g_syncs; }

}  // namespace eng::testing
