#pragma once
// The preferences store: int, float and text values by key, kept in one SQLite file in the
// data folder.
//
// Writes change the values in memory at once; `Save` commits every pending write in one
// transaction. Only saved values outlive the object: a new `Preferences` on the same folder
// (a relaunch) sees what was saved, never what was pending, and a process killed in the middle
// of a save leaves the previous save intact (write-ahead log; synced to the disk at its
// checkpoints, so a power cut may lose the last saves but never the store).
//
// Only a damaged file (not a database, failed integrity check) is moved aside, and the store
// then starts empty. A file that cannot be written (an I/O error, a full disk, a read-only
// folder) stays where it is: the store runs on the values it could read, in memory, and every
// Save tries the file again. A file linked outside the data folder is neither read nor
// written. Nothing here throws. Main thread only.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/platform/write_sync.h"

struct sqlite3;

namespace eng {

using PrefValue = std::variant<int, float, std::string>;

// One write as the hook sees it; the pointers live for the call only.
struct PrefWrite {
  std::string_view key;
  const PrefValue* value;  // none: the key was deleted
  bool saved;              // false: a pending write; true: committed by a save
};

class Preferences {
 public:
  static constexpr std::string_view kFileName = "preferences.db";
  using WriteHook = std::function<void(const PrefWrite&)>;

  // Opens (or creates) kFileName in `data_folder`, creating the folder when it is missing.
  // `sync` Deferred: the store never waits for the disk (a folder deleted at the run's end).
  explicit Preferences(const std::filesystem::path& data_folder, WriteSync sync = WriteSync::Durable);
  // Pending writes are dropped, as a kill would drop them; saving on quit is the caller's.
  ~Preferences();
  Preferences(const Preferences&) = delete;
  Preferences& operator=(const Preferences&) = delete;

  // A read gives the default when the key is absent or holds a value of another kind.
  int GetInt(std::string_view key, int default_value = 0) const;
  float GetFloat(std::string_view key, float default_value = 0.0f) const;
  std::string GetString(std::string_view key, std::string_view default_value = {}) const;
  bool HasKey(std::string_view key) const;

  // Pending until the next Save; a write replaces the key's value whatever its kind.
  void SetInt(std::string_view key, int value);
  void SetFloat(std::string_view key, float value);
  void SetString(std::string_view key, std::string_view value);
  void DeleteKey(std::string_view key);
  void DeleteAll();

  // Commits every pending write in one transaction. False (error logged, writes kept pending
  // for the next try) when the file cannot be written, or when the store runs in memory only.
  bool Save();

  // The value as saved in the file, for checks and traces; none when absent there. While the
  // file cannot be written, the values read from it at the open.
  std::optional<PrefValue> SavedValue(std::string_view key) const;
  std::size_t PendingCount() const { return dirty_.size() + (clear_all_ ? 1 : 0); }
  const std::filesystem::path& File() const { return file_; }
  // False while saves cannot reach the file (see above); the next Save tries again.
  bool Persistent() const { return db_ != nullptr; }
  // What opening the file had to do or give up (a file moved aside, a run without saving), one
  // sentence each, also logged as errors. The log may have no listener yet when the store is
  // made, so whoever launches the game passes these on to the player's console.
  const std::vector<std::string>& OpenNotices() const { return notices_; }

  void SetWriteHook(WriteHook hook) { hook_ = std::move(hook); }

 private:
  struct Db;
  using Values = std::map<std::string, PrefValue, std::less<>>;

  template <class T>
  std::optional<T> Get(std::string_view key) const;
  void Set(std::string_view key, PrefValue value);
  void MarkDirty(std::string_view key);
  void Report(std::string_view key, const PrefValue* value, bool saved) const;
  void Open();
  bool TryOpen(std::string& error, int& code);
  // False, with the reason, when the file or one of SQLite's companions (-wal, -shm, -journal)
  // resolves outside the data folder: SQLite would follow the link and write there.
  bool Confined(std::string& error) const;
  bool ReadRows(sqlite3* conn, Values& loaded) const;
  bool ReadOnly(std::string& error);
  void Adopt(Values loaded);
  bool Reopen(std::string& error);
  void MoveAside(const std::string& why);
  void Notice(const std::string& text);
  bool Commit(std::string& error);

  std::filesystem::path folder_;
  std::filesystem::path file_;
  WriteSync sync_;
  std::unique_ptr<Db> db_;
  Values values_;
  std::set<std::string, std::less<>> dirty_;  // keys whose value differs from the file
  bool clear_all_ = false;                    // DeleteAll since the last save
  std::string last_save_error_;
  Values saved_when_read_only_;  // what the file held when it could only be read
  std::vector<std::string> notices_;
  WriteHook hook_;
};

}  // namespace eng
