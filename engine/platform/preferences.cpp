#include "engine/platform/preferences.h"

#include <sqlite3.h>

#include <limits>
#include <system_error>

#include "engine/core/log.h"
#include "engine/core/log_excerpt.h"
#include "engine/platform/files.h"

namespace eng {
namespace fs = std::filesystem;

namespace {

// The kind column keeps a value's kind apart from SQLite's loose typing.
enum Kind : int { kInt = 0, kFloat = 1, kText = 2 };

// TryOpen's code for a file that resolves outside the data folder (no SQLite code is negative).
constexpr int kOutside = -1;

// Only these say the file itself is bad; any other failure leaves it where it is.
bool IsDamage(int code) {
  const int primary = code & 0xff;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// A "file:" URI for the path, escaped so that no '?', '#' or '%' in it reads as URI syntax.
std::string FileUri(const fs::path& path, std::string_view query) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string uri = "file:";
  for (const unsigned char ch : path.string()) {
    if (ch == '%' || ch == '?' || ch == '#' || ch < 0x21 || ch >= 0x7f) {
      uri += '%';
      uri += kHex[ch >> 4];
      uri += kHex[ch & 15];
    } else {
      uri += static_cast<char>(ch);
    }
  }
  uri += '?';
  uri += query;
  return uri;
}

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs("
    "key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID";

std::string Quoted(const fs::path& path) { return "\"" + path.string() + "\""; }

std::string ColumnText(sqlite3_stmt* stmt, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
  return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt, column)))
              : std::string();
}

// The value of a row (kind in `column`, value in `column + 1`), or none when the row is not
// one this store wrote.
std::optional<PrefValue> Decode(sqlite3_stmt* stmt, int column) {
  int kind = sqlite3_column_int(stmt, column);
  int type = sqlite3_column_type(stmt, column + 1);
  switch (kind) {
    case kInt: {
      if (type != SQLITE_INTEGER) return std::nullopt;
      sqlite3_int64 v = sqlite3_column_int64(stmt, column + 1);
      if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
        return std::nullopt;
      return PrefValue(static_cast<int>(v));
    }
    case kFloat:
      // SQLite stores a NaN as NULL.
      if (type == SQLITE_NULL) return PrefValue(std::numeric_limits<float>::quiet_NaN());
      if (type != SQLITE_FLOAT) return std::nullopt;
      return PrefValue(static_cast<float>(sqlite3_column_double(stmt, column + 1)));
    case kText:
      if (type != SQLITE_TEXT) return std::nullopt;
      return PrefValue(ColumnText(stmt, column + 1));
    default:
      return std::nullopt;
  }
}

void BindKey(sqlite3_stmt* stmt, std::string_view key) {
  sqlite3_bind_text(stmt, 1, key.data() ? key.data() : "", static_cast<int>(key.size()),
                    SQLITE_STATIC);
}

void BindValue(sqlite3_stmt* stmt, const PrefValue& value) {
  if (const int* i = std::get_if<int>(&value)) {
    sqlite3_bind_int(stmt, 2, kInt);
    sqlite3_bind_int64(stmt, 3, *i);
  } else if (const float* f = std::get_if<float>(&value)) {
    sqlite3_bind_int(stmt, 2, kFloat);
    sqlite3_bind_double(stmt, 3, static_cast<double>(*f));
  } else {
    const std::string& s = std::get<std::string>(value);
    sqlite3_bind_int(stmt, 2, kText);
    sqlite3_bind_text64(stmt, 3, s.data(), s.size(), SQLITE_STATIC, SQLITE_UTF8);
  }
}

}  // namespace

// The open connection and its statements, prepared once so that a save only binds and steps.
struct Preferences::Db {
  sqlite3* conn = nullptr;
  sqlite3_stmt* upsert = nullptr;
  sqlite3_stmt* erase = nullptr;
  sqlite3_stmt* erase_all = nullptr;
  sqlite3_stmt* select = nullptr;
  sqlite3_stmt* begin = nullptr;
  sqlite3_stmt* commit = nullptr;
  sqlite3_stmt* rollback = nullptr;

  ~Db() {
    for (sqlite3_stmt* s : {upsert, erase, erase_all, select, begin, commit, rollback})
      sqlite3_finalize(s);
    sqlite3_close(conn);
  }

  bool Prepare(const char* sql, sqlite3_stmt*& stmt) {
    return sqlite3_prepare_v3(conn, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) ==
           SQLITE_OK;
  }
  // Runs a statement to its end and makes it ready for the next use.
  bool Run(sqlite3_stmt* stmt) {
    int rc = sqlite3_step(stmt);
    sqlite3_reset(stmt);
    return rc == SQLITE_DONE;
  }
  // Runs one statement of text and gives its first column of the first row.
  bool Query(const char* sql, std::string& first) {
    sqlite3_stmt* stmt = nullptr;
    bool ok = sqlite3_prepare_v2(conn, sql, -1, &stmt, nullptr) == SQLITE_OK;
    int rc = ok ? sqlite3_step(stmt) : SQLITE_ERROR;
    ok = ok && (rc == SQLITE_ROW || rc == SQLITE_DONE);
    first = ok && rc == SQLITE_ROW ? ColumnText(stmt, 0) : std::string();
    sqlite3_finalize(stmt);
    return ok;
  }
  std::string Error() const { return sqlite3_errmsg(conn); }
};

Preferences::Preferences(const fs::path& data_folder, WriteSync sync)
    : folder_(data_folder), file_(data_folder / kFileName), sync_(sync) {
  Open();
}

Preferences::~Preferences() = default;

void Preferences::Notice(const std::string& text) {
  LogError(text);
  notices_.push_back(text);
}

void Preferences::Open() {
  std::error_code folder_ec;
  fs::create_directories(file_.parent_path(), folder_ec);
  std::string error;
  int code = SQLITE_OK;
  if (folder_ec) {
    Notice("Cannot open the preferences file " + Quoted(file_) + ": its folder cannot be created (" +
           folder_ec.message() + "); nothing is saved until it can be");
    return;
  }
  if (TryOpen(error, code)) return;
  if (code == kOutside) {
    Notice("Cannot open the preferences file " + Quoted(file_) + ": " + error +
           "; it is neither read nor written, and nothing is saved until it can be");
    return;
  }
  if (IsDamage(code)) {
    MoveAside(error);
    if (TryOpen(error, code)) return;
    Notice("Cannot open the preferences file " + Quoted(file_) + ": " + error +
           "; nothing is saved until it can be");
    return;
  }
  // An I/O error, a full disk, a read-only folder or a lock says nothing about the values in
  // the file: it stays as it is, the game runs on what it holds, and each save tries again.
  std::string read_error;
  if (ReadOnly(read_error))
    Notice("The preferences file " + Quoted(file_) + " cannot be written (" + error + "); the game runs on the " +
           std::to_string(values_.size()) + " values read from it and saves when the file can be written again");
  else
    Notice("The preferences file " + Quoted(file_) + " cannot be opened (" + error + "; reading it: " +
           read_error + "); it is left as it is, the game runs without its values and saves when it can");
}

bool Preferences::Confined(std::string& error) const {
  for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
    fs::path path = file_;
    path += suffix;
    if (!IsInsideFolder(folder_, path)) {
      error = Quoted(path) + " resolves outside the data folder";
      return false;
    }
  }
  return true;
}

bool Preferences::TryOpen(std::string& error, int& code) {
  if (!Confined(error)) {
    code = kOutside;
    return false;
  }
  std::error_code ignored;
  const auto status = fs::symlink_status(file_, ignored);
  if (fs::exists(status) && !fs::is_regular_file(fs::status(file_, ignored))) {
    error = "it is not a file";
    code = SQLITE_NOTADB;
    return false;
  }
  // A new store (no file, or an empty one) holds no saved value yet.
  const bool new_store = !fs::exists(status) || fs::file_size(file_, ignored) == 0;
  auto db = std::make_unique<Db>();
  code = sqlite3_open_v2(file_.c_str(), &db->conn, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                         nullptr);
  auto fail = [&] {
    error = db->conn ? db->Error() : sqlite3_errstr(code);
    if (db->conn && code == SQLITE_OK) code = sqlite3_extended_errcode(db->conn);
    return false;
  };
  if (code != SQLITE_OK) return fail();
  sqlite3_extended_result_codes(db->conn, 1);
  sqlite3_busy_timeout(db->conn, 2000);
  // SQLite opens a file it may not write read-only without a word; saves would fail later.
  if (sqlite3_db_readonly(db->conn, "main") == 1) {
    error = "the file is read-only";
    code = SQLITE_READONLY;
    return false;
  }

  // The write-ahead log: a commit is in the log before it returns, so a kill or a crash of the
  // game loses no saved value, and one interrupted half-way leaves the previous one readable.
  // The log is synced to the disk at checkpoints, not at every commit (a game saves often, and
  // a sync costs more than the save): a power cut or a crash of the system may take the last
  // saves with it, never the store's consistency.
  // A new store is made without syncs (five of them, more than a session's saves take): it
  // holds nothing yet, so a power cut while it is made loses nothing. A file it tore reads as
  // damaged and is moved aside; an empty one is made again. The syncs start with its saves.
  std::string mode, check;
  const bool syncs = !new_store && sync_ == WriteSync::Durable;
  if (!db->Query(syncs ? "PRAGMA synchronous=NORMAL" : "PRAGMA synchronous=OFF", check) ||
      !db->Query("PRAGMA journal_mode=WAL", mode))
    return fail();
  if (mode != "wal") {
    error = "the write-ahead log is not available (journal mode \"" + mode + "\")";
    return false;
  }
  if (!db->Query(kSchema, check)) return fail();
  if (new_store && sync_ == WriteSync::Durable && !db->Query("PRAGMA synchronous=NORMAL", check)) return fail();
  if (!db->Query("PRAGMA quick_check", check)) return fail();
  if (check != "ok") {
    error = "the file is damaged (" + check + ")";
    code = SQLITE_CORRUPT;
    return false;
  }

  Values loaded;
  if (!ReadRows(db->conn, loaded)) return fail();

  if (!db->Prepare("INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3) "
                   "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value",
                   db->upsert) ||
      !db->Prepare("DELETE FROM prefs WHERE key = ?1", db->erase) ||
      !db->Prepare("DELETE FROM prefs", db->erase_all) ||
      !db->Prepare("SELECT kind, value FROM prefs WHERE key = ?1", db->select) ||
      !db->Prepare("BEGIN IMMEDIATE", db->begin) || !db->Prepare("COMMIT", db->commit) ||
      !db->Prepare("ROLLBACK", db->rollback))
    return fail();

  Adopt(std::move(loaded));
  db_ = std::move(db);
  saved_when_read_only_.clear();
  return true;
}

bool Preferences::ReadRows(sqlite3* conn, Values& loaded) const {
  sqlite3_stmt* all = nullptr;
  if (sqlite3_prepare_v2(conn, "SELECT key, kind, value FROM prefs", -1, &all, nullptr) != SQLITE_OK)
    return false;
  int rc;
  while ((rc = sqlite3_step(all)) == SQLITE_ROW) {
    std::string key = ColumnText(all, 0);
    if (auto value = Decode(all, 1))
      loaded.emplace(std::move(key), std::move(*value));
    else
      LogError("The preferences file " + Quoted(file_) + " holds an unreadable value under \"" +
               LogExcerpt(key) + "\"; it reads as absent");
  }
  sqlite3_finalize(all);
  return rc == SQLITE_DONE;
}

bool Preferences::ReadOnly(std::string& error) {
  std::error_code ec;
  fs::path wal = file_;
  wal += "-wal";
  const std::uintmax_t wal_size = fs::file_size(wal, ec);
  const bool wal_holds_commits = !ec && wal_size > 0;
  const fs::path absolute = fs::absolute(file_, ec);
  // A write-ahead-log file needs its index beside it, which a read-only or full folder may not
  // be able to make. Opened immutable, the file is read without either; that is right only
  // while the log holds nothing (as after a clean exit).
  for (const char* query : {"mode=ro", "mode=ro&immutable=1"}) {
    if (wal_holds_commits && std::string_view(query) != "mode=ro") break;
    sqlite3* conn = nullptr;
    int code = sqlite3_open_v2(FileUri(absolute, query).c_str(), &conn,
                               SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    Values loaded;
    bool ok = code == SQLITE_OK && ReadRows(conn, loaded);
    if (!ok) error = conn ? sqlite3_errmsg(conn) : sqlite3_errstr(code);
    sqlite3_close(conn);
    if (ok) {
      saved_when_read_only_ = loaded;
      Adopt(std::move(loaded));
      return true;
    }
  }
  return false;
}

void Preferences::Adopt(Values loaded) {
  // What the game wrote since wins over the file, so a store reopened for a retried save
  // keeps its pending writes.
  if (clear_all_) loaded.clear();
  for (const auto& key : dirty_) {
    auto it = values_.find(key);
    if (it != values_.end())
      loaded.insert_or_assign(key, it->second);
    else
      loaded.erase(key);
  }
  values_ = std::move(loaded);
}

bool Preferences::Reopen(std::string& error) {
  std::error_code folder_ec;
  fs::create_directories(file_.parent_path(), folder_ec);
  if (folder_ec) {
    error = "its folder cannot be created (" + folder_ec.message() + ")";
    return false;
  }
  int code = SQLITE_OK;
  if (!TryOpen(error, code)) return false;
  LogInfo("The preferences file " + Quoted(file_) + " can be written again");
  return true;
}

void Preferences::MoveAside(const std::string& why) {
  std::error_code ec;
  fs::path aside;
  for (int n = 1;; ++n) {
    aside = file_;
    aside += ".corrupt-" + std::to_string(n);
    if (!fs::exists(fs::symlink_status(aside, ec))) break;
  }
  fs::rename(file_, aside, ec);
  if (ec) {
    Notice("The preferences file " + Quoted(file_) + " is damaged (" + why +
           ") and cannot be moved aside: " + ec.message());
    return;
  }
  // The log and index files belong to the damaged file; a new file must not replay them.
  for (const char* suffix : {"-wal", "-shm", "-journal"}) {
    fs::path from = file_, to = aside;
    from += suffix;
    to += suffix;
    std::error_code ignored;
    if (fs::exists(fs::symlink_status(from, ignored))) fs::rename(from, to, ignored);
  }
  Notice("The preferences file " + Quoted(file_) + " is damaged (" + why + "); moved aside to " +
         Quoted(aside) + ", starting empty");
}

template <class T>
std::optional<T> Preferences::Get(std::string_view key) const {
  auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  if (const T* v = std::get_if<T>(&it->second)) return *v;
  return std::nullopt;
}

int Preferences::GetInt(std::string_view key, int default_value) const {
  return Get<int>(key).value_or(default_value);
}

float Preferences::GetFloat(std::string_view key, float default_value) const {
  return Get<float>(key).value_or(default_value);
}

std::string Preferences::GetString(std::string_view key, std::string_view default_value) const {
  auto it = values_.find(key);
  if (it != values_.end())
    if (const auto* s = std::get_if<std::string>(&it->second)) return *s;
  return std::string(default_value);
}

bool Preferences::HasKey(std::string_view key) const { return values_.contains(key); }

void Preferences::MarkDirty(std::string_view key) {
  if (dirty_.find(key) == dirty_.end()) dirty_.emplace(key);
}

void Preferences::Report(std::string_view key, const PrefValue* value, bool saved) const {
  if (hook_) hook_(PrefWrite{key, value, saved});
}

void Preferences::Set(std::string_view key, PrefValue value) {
  auto it = values_.find(key);
  if (it == values_.end())
    it = values_.emplace(std::string(key), std::move(value)).first;
  else
    it->second = std::move(value);
  MarkDirty(key);
  Report(it->first, &it->second, false);
}

void Preferences::SetInt(std::string_view key, int value) { Set(key, value); }
void Preferences::SetFloat(std::string_view key, float value) { Set(key, value); }
void Preferences::SetString(std::string_view key, std::string_view value) {
  Set(key, std::string(value));
}

void Preferences::DeleteKey(std::string_view key) {
  auto it = values_.find(key);
  if (it == values_.end()) return;
  values_.erase(it);
  MarkDirty(key);
  Report(key, nullptr, false);
}

void Preferences::DeleteAll() {
  clear_all_ = true;
  for (const auto& [key, value] : values_) {
    MarkDirty(key);
    Report(key, nullptr, false);
  }
  values_.clear();
}

bool Preferences::Commit(std::string& error) {
  if (!db_->Run(db_->begin)) {
    error = db_->Error();
    return false;
  }
  bool ok = !clear_all_ || db_->Run(db_->erase_all);
  for (auto key = dirty_.begin(); ok && key != dirty_.end(); ++key) {
    auto it = values_.find(*key);
    if (it != values_.end()) {
      BindKey(db_->upsert, *key);
      BindValue(db_->upsert, it->second);
      ok = db_->Run(db_->upsert);
    } else if (!clear_all_) {
      BindKey(db_->erase, *key);
      ok = db_->Run(db_->erase);
    }
  }
  ok = ok && db_->Run(db_->commit);
  if (!ok) {
    error = db_->Error();
    db_->Run(db_->rollback);
  }
  return ok;
}

bool Preferences::Save() {
  if (dirty_.empty() && !clear_all_) return true;
  std::string error;
  if ((!db_ && !Reopen(error)) || (db_ && !Commit(error))) {
    // Said once per cause: a game that saves often on a full disk must not flood the log.
    if (error != last_save_error_)
      LogError("Cannot save the preferences to " + Quoted(file_) + ": " + error +
               "; the changes are kept and saved at the next save that succeeds");
    last_save_error_ = error;
    return false;
  }
  last_save_error_.clear();
  if (hook_) {
    for (const auto& key : dirty_) {
      auto it = values_.find(key);
      Report(key, it == values_.end() ? nullptr : &it->second, true);
    }
  }
  dirty_.clear();
  clear_all_ = false;
  return true;
}

std::optional<PrefValue> Preferences::SavedValue(std::string_view key) const {
  if (!db_) {
    const auto it = saved_when_read_only_.find(key);
    if (it == saved_when_read_only_.end()) return std::nullopt;
    return it->second;
  }
  BindKey(db_->select, key);
  std::optional<PrefValue> value;
  if (sqlite3_step(db_->select) == SQLITE_ROW) value = Decode(db_->select, 0);
  sqlite3_reset(db_->select);
  return value;
}

}  // namespace eng
