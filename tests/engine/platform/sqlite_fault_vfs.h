#pragma once
// Makes SQLite's default file layer fail the way a full disk, a failing disk or a read-only
// folder does, while it lives; the real file layer does the work otherwise.

#include <sqlite3.h>

namespace eng::testing {

struct SqliteFaults {
  int write = SQLITE_OK;      // every write and growth of a file fails with this code
  int shm = SQLITE_OK;        // the write-ahead log's index cannot be mapped
  int read = SQLITE_OK;       // every read fails with this code
  bool read_only = false;     // the folder: files open read-only, nothing new can be made
};

class SqliteFaultVfs {
 public:
  explicit SqliteFaultVfs(SqliteFaults faults = {});
  ~SqliteFaultVfs();
  SqliteFaultVfs(const SqliteFaultVfs&) = delete;
  SqliteFaultVfs& operator=(const SqliteFaultVfs&) = delete;

  SqliteFaults& Faults();
  // How many times a file was synced to the disk while this lives.
  int SyncCount() const;
};

}  // namespace eng::testing
