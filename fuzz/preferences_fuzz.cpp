// Values read back from the preferences store: a store file holding any rows (any key, any
// kind column, any SQLite type of value) opened as at a launch, then read the way the game
// reads its progress.
#include <sqlite3.h>
#include <stdlib.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "app/game_setup.h"
#include "engine/core/runtime.h"
#include "engine/platform/preferences.h"
#include "engine/platform/scripted_native_layer.h"
#include "framework/data/data_value.h"
#include "framework/storage/game_progress_data.h"

namespace {

namespace fs = std::filesystem;

// Made once per process and shared by all inputs, which is why WriteStore has to clear the earlier
// store itself. mkdtemp replaces the X characters in place, so the pattern must be a writable
// string.
const fs::path& Folder() {
  static const fs::path folder = [] {
    // Memory-backed when the machine has it: every input writes and syncs a store.
    std::error_code ec;
    const fs::path base = fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
    std::string pattern = (base / "tiara-fuzz-prefs-XXXXXX").string();
    return fs::path(mkdtemp(pattern.data()));
  }();
  return folder;
}

// Reads a byte, or 0 past the end.
struct Reader {
  const std::uint8_t* data;
  std::size_t size;
  std::size_t at = 0;
  std::uint8_t Byte() { return at < size ? data[at++] : 0; }
  std::string Text() {
    const std::size_t n = std::min<std::size_t>(Byte(), size - std::min(at, size));
    std::string s(reinterpret_cast<const char*>(data + at), n);
    at += n;
    return s;
  }
  bool More() const { return at < size; }
};

void WriteStore(Reader& in) {
  const fs::path file = Folder() / std::string(eng::Preferences::kFileName);
  // The journal files go with the database: a write-ahead log left by the previous input could
  // otherwise be taken for part of the new store.
  for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(file.string() + suffix);
  sqlite3* db = nullptr;
  sqlite3_open(file.c_str(), &db);
  // The value column has no declared type, so SQLite keeps each value in the type it was bound
  // with instead of converting it.
  sqlite3_exec(db,
               "PRAGMA journal_mode=WAL; CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, "
               "value) WITHOUT ROWID",
               nullptr, nullptr, nullptr);
  sqlite3_stmt* insert = nullptr;
  sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO prefs VALUES(?1, ?2, ?3)", -1, &insert, nullptr);
  const char* keys[] = {"SavedPhoto", "SavedVideo", "CollectHeart", "FirstTime", "[Role1001_DressHair]"};
  // A row cut off by the end of the input is still completed, because Byte gives 0 from there on.
  for (int rows = 0; in.More() && rows < 32; ++rows) {
    // 0 to 4 pick one of the keys above; from 5 up the key comes from the input. A repeated key
    // replaces the earlier row.
    const std::uint8_t choice = in.Byte();
    const std::string key = choice < 5 ? keys[choice] : in.Text();
    sqlite3_bind_text(insert, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    // The byte is taken as signed, so kinds run from -3 to 3: 7 gives 3, and 255 is -1 and stays
    // -1.
    sqlite3_bind_int(insert, 2, static_cast<int>(static_cast<std::int8_t>(in.Byte())) % 4);
    const std::string raw = in.Text();
    switch (in.Byte() % 5) {
      case 0: {
        std::int64_t v = 0;
        // Big-endian, at most eight bytes: 01 02 gives 1 * 256 + 2 = 258, and an empty text gives
        // 0.
        for (std::size_t i = 0; i < raw.size() && i < 8; ++i) v = (v << 8) | static_cast<std::uint8_t>(raw[i]);
        sqlite3_bind_int64(insert, 3, v);
        break;
      }
      case 1: {
        double v = 0;
        // Fewer than eight bytes leave the rest of the double zero; any bit pattern may come out,
        // infinities and NaN included.
        std::memcpy(&v, raw.data(), std::min(raw.size(), sizeof v));
        sqlite3_bind_double(insert, 3, v);
        break;
      }
      case 2: sqlite3_bind_text(insert, 3, raw.data(), static_cast<int>(raw.size()), SQLITE_TRANSIENT); break;
      case 3: sqlite3_bind_blob(insert, 3, raw.data(), static_cast<int>(raw.size()), SQLITE_TRANSIENT); break;
      default: sqlite3_bind_null(insert, 3); break;
    }
    sqlite3_step(insert);
    // A reset keeps the old bindings, which is harmless here because each row binds all three
    // parameters again.
    sqlite3_reset(insert);
  }
  // The statement goes first, since sqlite3_close refuses to close a connection that still has
  // one.
  sqlite3_finalize(insert);
  sqlite3_close(db);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Reader in{data, size};
  // The store has to be complete and closed before Preferences is made on the same folder below.
  WriteStore(in);
  eng::Runtime rt;
  rt.GetLog().SetEcho(false);
  rt.GetServices().Install<eng::NativeLayer>(std::make_unique<eng::ScriptedNativeLayer>());
  auto& prefs = rt.GetServices().Install(std::make_unique<eng::Preferences>(Folder()));
  tiara::InstallGame(rt);
  // The runtime is new for each input but process-wide state is not, so it is reset before the
  // first read of progress.
  GameProgressData::ResetProcessState();
  const int photo = GameProgressData::PhotoIndex();
  const int video = GameProgressData::VideoIndex();
  // Whatever the rows hold, both indices must come back as usable slot numbers, from 0 to one
  // below the slot count.
  if (photo < 0 || photo >= GameProgressData::kPhotoSlots || video < 0 || video >= GameProgressData::kVideoSlots)
    __builtin_trap();
  GameProgressData& progress = GameProgressData::Instance();
  (void)progress.GetCollectHeart();
  (void)progress.GetRewardHeart();
  (void)progress.QueryDress("1001", "Hair");
  (void)GameProgressData::FirstTime();
  // Stored text as the game's value conversions take it.
  const DataValue value(prefs.GetString("[Role1001_DressHair]"));
  try {
    (void)value.ToInt();
    (void)value.ToFloat();
    (void)value.ToBool();
    (void)value.ToLong();
  } catch (const std::exception&) {
  }
  return 0;
}
