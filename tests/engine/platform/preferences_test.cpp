/*
 * Drives a key-value store kept in an SQLite file through its public calls and checks what
 * survives when the owning process or the disk fails. Most tests follow one path: open a store on
 * a fresh temporary folder, write, save or skip the save, let the object go out of scope, then
 * open a second store on the same folder to see what reached the file. Reads see unsaved writes at
 * once, while a relaunch sees committed ones. The failure tests install a faulty file layer before
 * the store opens, because SQLite binds a connection to its file layer at opening.
 */
#include "engine/platform/preferences.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "engine/testing/log_capture.h"
#include "engine/testing/temp_folder.h"
#include "tests/engine/platform/sqlite_fault_vfs.h"

namespace eng {
namespace {
namespace fs = std::filesystem;
using testing::LogCapture;
using testing::TempFolder;

// Each row stores at most one kind, and the other getters must hand back the fallback passed in.
// For key "int" that means 7 from GetInt, but -1.0f and "default" from the other two, with no
// conversion between kinds.
TEST(Preferences, AReadOfTheWrongKindGivesTheDefaultBeforeAndAfterARelaunch) {
  TempFolder dir;
  struct Case {
    const char* key;
    int as_int;
    float as_float;
    const char* as_text;
  };
  const Case cases[] = {
      {"int", 7, -1.0f, "default"},
      {"float", -1, 2.5f, "default"},
      {"text", -1, -1.0f, "seven"},
      {"absent", -1, -1.0f, "default"},
  };
  // Runs on the store with unsaved writes and again on the reopened one, so values held in memory
  // and values loaded from the file have to obey the same rule.
  auto check = [&](const Preferences& prefs, const char* when) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(when) + " key " + c.key);
      EXPECT_EQ(prefs.GetInt(c.key, -1), c.as_int);
      EXPECT_EQ(prefs.GetFloat(c.key, -1.0f), c.as_float);
      EXPECT_EQ(prefs.GetString(c.key, "default"), c.as_text);
      // Presence does not depend on the kind asked for: a key whose GetInt gives the fallback
      // still counts as present.
      EXPECT_EQ(prefs.HasKey(c.key), std::string(c.key) != "absent");
    }
  };
  {
    Preferences prefs(dir.Path());
    prefs.SetInt("int", 7);
    prefs.SetFloat("float", 2.5f);
    prefs.SetString("text", "seven");
    check(prefs, "pending");
    ASSERT_TRUE(prefs.Save());
  }
  Preferences relaunched(dir.Path());
  check(relaunched, "relaunched");
}

// Walks one folder through four launches. The file holds CollectHeart=2 until the third launch
// saves, whatever the launches before it left unsaved.
TEST(Preferences, ARelaunchSeesOnlyWhatWasSaved) {
  TempFolder dir;
  {
    Preferences prefs(dir.Path());
    prefs.SetInt("CollectHeart", 2);
    prefs.SetString("[Role1001_DressHair]", "Hair_03");
    ASSERT_TRUE(prefs.Save());
    // Pending writes of every sort, then the process dies without a save.
    prefs.SetInt("CollectHeart", 3);
    prefs.DeleteKey("[Role1001_DressHair]");
    prefs.SetInt("FirstTime", 0);
    EXPECT_EQ(prefs.GetInt("CollectHeart"), 3);
    EXPECT_FALSE(prefs.HasKey("[Role1001_DressHair]"));
  }
  {
    Preferences prefs(dir.Path());
    EXPECT_EQ(prefs.GetInt("CollectHeart"), 2);
    EXPECT_EQ(prefs.GetString("[Role1001_DressHair]"), "Hair_03");
    EXPECT_FALSE(prefs.HasKey("FirstTime"));
    // No save follows, so the next launch must still find 2. Within this run the keys vanish at
    // once.
    prefs.DeleteAll();
    EXPECT_FALSE(prefs.HasKey("CollectHeart"));
  }
  {
    // An unsaved DeleteAll is lost like any write; a saved one clears the file, and writes
    // made after it in the same save survive.
    Preferences prefs(dir.Path());
    EXPECT_EQ(prefs.GetInt("CollectHeart"), 2);
    prefs.SetInt("FirstTime", 0);  // pending, committed by the next save
    // Order decides what is kept: FirstTime was set before this call and goes with it, while
    // CollectHeart is set after it and is committed.
    prefs.DeleteAll();
    prefs.SetFloat("CollectHeart", 0.5f);
    ASSERT_TRUE(prefs.Save());
  }
  Preferences prefs(dir.Path());
  EXPECT_FALSE(prefs.HasKey("FirstTime"));
  EXPECT_FALSE(prefs.HasKey("[Role1001_DressHair]"));
  // CollectHeart was the integer 2 and is now the float 0.5. A new write replaces the kind as well
  // as the value, so the integer read falls back to -1.
  EXPECT_EQ(prefs.GetInt("CollectHeart", -1), -1);
  EXPECT_EQ(prefs.GetFloat("CollectHeart"), 0.5f);
}

TEST(Preferences, TheHookSeesPendingAndSavedWritesAndSavedValueReadsTheFile) {
  TempFolder dir;
  Preferences prefs(dir.Path());
  using Event = std::tuple<std::string, std::optional<PrefValue>, bool>;
  std::vector<Event> events;
  // The hook gets a null value for a deletion. Key and value are copied into the event because the
  // list is compared long after the call has returned.
  prefs.SetWriteHook([&](const PrefWrite& w) {
    events.emplace_back(std::string(w.key), w.value ? std::optional(*w.value) : std::nullopt,
                        w.saved);
  });
  prefs.SetInt("b", 1);
  prefs.SetString("a", "x");
  prefs.DeleteKey("a");
  // Deleting a key that is neither pending nor saved reports nothing, which is why the expected
  // list has no entry for it.
  prefs.DeleteKey("never-there");
  EXPECT_EQ(prefs.SavedValue("b"), std::nullopt);
  ASSERT_TRUE(prefs.Save());
  EXPECT_EQ(prefs.SavedValue("b"), PrefValue(1));
  prefs.SetInt("b", 2);
  EXPECT_EQ(prefs.SavedValue("b"), PrefValue(1));
  // Unsaved events come in call order. The save reports one event per key with its last state, and
  // in the order a, b although b was written first. Key "a" was set and then deleted, so its saved
  // event is a single deletion.
  const std::vector<Event> expected = {
      {"b", PrefValue(1), false},
      {"a", PrefValue(std::string("x")), false},
      {"a", std::nullopt, false},
      {"a", std::nullopt, true},
      {"b", PrefValue(1), true},
      {"b", PrefValue(2), false},
  };
  EXPECT_EQ(events, expected);
  // The save emptied the pending set, and the later write of 2 to "b" is the one change waiting.
  EXPECT_EQ(prefs.PendingCount(), 1u);
}

TEST(Preferences, OutsideKeysAndValuesOverAMegabyteRoundTripByteForByte) {
  TempFolder dir;
  // 3145745 bytes. As 131 is odd, i * 131 % 256 runs through all 256 byte values before repeating,
  // so the text contains NUL bytes and sequences that are not valid UTF-8.
  std::string large(3 * 1024 * 1024 + 17, '\0');
  for (std::size_t i = 0; i < large.size(); ++i) large[i] = static_cast<char>(i * 131 % 256);
  // Keys that would break if pasted into SQL text, taken for a parameter, treated as missing when
  // empty, or cut at a NUL. The explicit length 10 keeps the part after the NUL, which a plain C
  // string would lose.
  const std::vector<std::string> keys = {"'; DROP TABLE prefs; --", "?1", "", "播放声音",
                                         std::string("nul\0inside", 10)};
  {
    Preferences prefs(dir.Path());
    for (const auto& key : keys) prefs.SetString(key, key + "=value");
    prefs.SetString("MORE_GAME_REPORT_EVENT", large);
    ASSERT_TRUE(prefs.Save());
  }
  Preferences prefs(dir.Path());
  for (const auto& key : keys) EXPECT_EQ(prefs.GetString(key), key + "=value");
  // Compared inside EXPECT_TRUE so that a failure does not print two texts of three megabytes.
  EXPECT_TRUE(prefs.GetString("MORE_GAME_REPORT_EVENT") == large);
}

// The letter repeats every 26 generations, so the number at the end tells them apart: generations
// 1 and 27 both fill with 'b' but end in "1" and "27". Expects a generation that is not negative.
std::string Blob(int generation) {
  return std::string(32 * 1024, static_cast<char>('a' + generation % 26)) +
         std::to_string(generation);
}

// The killed writer: saves generation after generation, reporting each finished save.
[[noreturn]] void SaveUntilKilled(const fs::path& dir, int report_fd) {
  Log::Current().SetEcho(false);
  Preferences prefs(dir);
  // Carries on from the file's last generation, so numbers keep rising across writers and the
  // parent can compare them with what it was told.
  int generation = prefs.GetInt("generation", 0);
  for (;;) {
    ++generation;
    // All 42 keys of a save carry the same generation. A save that was applied in part would show
    // up as a mix of two numbers.
    for (int k = 0; k < 40; ++k) prefs.SetInt("k" + std::to_string(k), generation);
    prefs.SetString("blob", Blob(generation));
    prefs.SetInt("generation", generation);
    // _exit skips the exit handlers and stream flushing copied from the parent by fork. The codes
    // 3 and 4 appear in the status the parent prints.
    if (!prefs.Save()) _exit(3);
    if (write(report_fd, &generation, sizeof generation) != sizeof generation) _exit(4);
  }
}

// The writer reports a generation after its save returns, so a reported one must be in the file.
// It may be killed between commit and report, so the file may be one generation ahead: after
// report 12, both 12 and 13 are right, but not 11 or 14.
TEST(Preferences, AWriterKilledAtAnyMomentLeavesTheOldOrTheNewCompleteState) {
  TempFolder dir;
  int acked = 0;
  for (int round = 0; round < 30; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    // The child does not come back from this branch, so it does not run the destructor of its copy
    // of the temporary folder.
    if (child == 0) {
      close(fds[0]);
      SaveUntilKilled(dir.Path(), fds[1]);
    }
    // The parent must drop its own write end, or the reads below would wait forever instead of
    // seeing the end of the pipe when the child dies.
    close(fds[1]);
    bool reported = true;
    // Waits for one to four reports depending on the round, for example three in round 6. A short
    // read means that the child ended before it was killed.
    for (int i = 0; i <= round % 4 && reported; ++i)
      reported = read(fds[0], &acked, sizeof acked) == sizeof acked;
    // Lands the kill at a different point of the save that follows.
    volatile int sink = 0;
    // Spins from 0 in round 0 to 229651 in round 29. The volatile counter keeps the loop from
    // being optimized away.
    for (int spin = 0; spin < round * 7919 % 400000; ++spin) sink = sink + 1;
    kill(child, SIGKILL);
    int status = 0;
    // The child is reaped before the pipe is drained, so no report can still be on its way and the
    // drain ends at end of file.
    waitpid(child, &status, 0);
    // Saves the writer finished after the last report read still count as saved.
    while (reported && read(fds[0], &acked, sizeof acked) == sizeof acked) {
    }
    close(fds[0]);
    ASSERT_TRUE(reported) << "the writer stopped by itself with status " << status;

    Preferences reopened(dir.Path());
    int generation = reopened.GetInt("generation", -1);
    ASSERT_GE(generation, acked) << "a saved generation was lost";
    ASSERT_LE(generation, acked + 1) << "more than the save under way appeared";
    for (int k = 0; k < 40; ++k) ASSERT_EQ(reopened.GetInt("k" + std::to_string(k)), generation);
    ASSERT_TRUE(reopened.GetString("blob") == Blob(generation)) << "the text is of another save";
    acked = generation;
  }
}

// Opening for both reading and writing keeps the existing bytes, which a write at an offset needs.
// That mode fails when the file does not exist, so the second open creates it.
void WriteFile(const fs::path& path, const std::string& bytes, std::streamoff at = 0) {
  std::fstream out(path, std::ios::binary | std::ios::in | std::ios::out);
  if (!out) out.open(path, std::ios::binary | std::ios::out);
  out.seekp(at);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Each kind of damage is applied twice in one folder, and the second copy set aside must get the
// suffix 2 rather than replace the first. After each move the store must be usable and persistent.
TEST(Preferences, AnUnreadableFileIsMovedAsideAndTheStoreStartsEmpty) {
  struct Case {
    const char* name;
    void (*spoil)(const fs::path& file);
  };
  const Case cases[] = {
      {"garbage", [](const fs::path& f) { WriteFile(f, std::string(5000, 'x')); }},
      {"a folder", [](const fs::path& f) { fs::create_directory(f); }},
      {"damaged pages",
       [](const fs::path& f) {
         {
           // The store must be closed before the file is overwritten. 300 values of 100 bytes take
           // the file well past the 4096 bytes that are kept.
           Preferences prefs(f.parent_path());
           for (int i = 0; i < 300; ++i) prefs.SetString("key" + std::to_string(i), std::string(100, 'v'));
           prefs.Save();
         }
         // Leaves the first 4096 bytes, with SQLite's file header, as they were and fills the rest
         // with 0xff. The file still looks like a database at first sight, unlike the garbage
         // case.
         WriteFile(f, std::string(fs::file_size(f) - 4096, '\xff'), 4096);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder dir;
    const fs::path file = dir / std::string(Preferences::kFileName);
    for (int n = 1; n <= 2; ++n) {
      c.spoil(file);
      {
        LogCapture log;
        Preferences prefs(dir.Path());
        EXPECT_TRUE(log.Contains(LogLevel::Error, file.string()));
        EXPECT_TRUE(log.Contains(LogLevel::Error, "moved aside"));
        ASSERT_EQ(prefs.OpenNotices().size(), 1u);
        EXPECT_NE(prefs.OpenNotices()[0].find("moved aside"), std::string::npos);
        EXPECT_TRUE(fs::exists(file.string() + ".corrupt-" + std::to_string(n)));
        EXPECT_TRUE(prefs.Persistent());
        // For the damaged pages this key was in the old file, so its absence shows that the new
        // store starts without salvaged values.
        EXPECT_FALSE(prefs.HasKey("key1"));
        prefs.SetInt("after", n);
        EXPECT_TRUE(prefs.Save());
      }
      EXPECT_EQ(Preferences(dir.Path()).GetInt("after"), n);
      // The next round spoils the file again: it must not overwrite the first one set aside.
      fs::remove_all(file);
    }
  }
}

TEST(Preferences, WithoutAWritableFolderTheStoreWorksInMemoryAndSaysSaveFailed) {
  TempFolder dir;
  // A regular file stands where a parent folder is needed, so the folder cannot be created
  // whatever rights the test runs with.
  WriteFile(dir / "not-a-folder", "x");
  LogCapture log;
  Preferences prefs(dir / "not-a-folder" / "data");
  EXPECT_TRUE(log.Contains(LogLevel::Error, "not-a-folder"));
  EXPECT_FALSE(prefs.Persistent());
  prefs.SetInt("a", 1);
  EXPECT_EQ(prefs.GetInt("a"), 1);
  EXPECT_FALSE(prefs.Save());
  // The value is readable in memory, but SavedValue answers for the file, and none exists.
  EXPECT_EQ(prefs.SavedValue("a"), std::nullopt);
}

TEST(Preferences, AStoreOrLogLinkedOutsideTheDataFolderIsNeitherReadNorWritten) {
  for (const char* linked : {"preferences.db", "preferences.db-wal"}) {
    SCOPED_TRACE(linked);
    TempFolder data, outside;
    {
      Preferences theirs(outside.Path());
      theirs.SetInt("theirs", 1);
      ASSERT_TRUE(theirs.Save());
    }
    // Names and sizes are recorded after the other store has closed. A file created, removed or
    // resized through the link would make the second listing differ.
    std::vector<std::pair<fs::path, std::uintmax_t>> before;
    for (const auto& entry : fs::directory_iterator(outside.Path())) before.emplace_back(entry.path(), entry.file_size());
    fs::create_symlink(outside / linked, data / linked);
    LogCapture log;
    Preferences prefs(data.Path());
    EXPECT_FALSE(prefs.Persistent());
    EXPECT_FALSE(prefs.HasKey("theirs"));
    ASSERT_EQ(prefs.OpenNotices().size(), 1u);
    EXPECT_NE(prefs.OpenNotices()[0].find("resolves outside the data folder"), std::string::npos)
        << prefs.OpenNotices()[0];
    // This write stays pending through the refused save and is what the save after the link's
    // removal must commit.
    prefs.SetInt("ours", 2);
    EXPECT_FALSE(prefs.Save());
    std::vector<std::pair<fs::path, std::uintmax_t>> after;
    for (const auto& entry : fs::directory_iterator(outside.Path())) after.emplace_back(entry.path(), entry.file_size());
    EXPECT_EQ(after, before);
    // Once the link is gone, the next save makes the store in the data folder.
    fs::remove(data / linked);
    EXPECT_TRUE(prefs.Save());
    // symlink_status does not follow links, so a link that leads to a regular file would fail
    // here.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(data / "preferences.db")));
    EXPECT_EQ(Preferences(data.Path()).GetInt("ours"), 2);
  }
}

// True when a name in the folder contains ".corrupt", the mark of a store that was moved away as
// damaged.
bool SetAside(const TempFolder& dir) {
  for (const auto& entry : fs::directory_iterator(dir.Path()))
    if (entry.path().filename().string().find(".corrupt") != std::string::npos) return true;
  return false;
}

// The store closes on return, before callers install faults. A failed ASSERT here ends this helper
// and not the calling test.
void SaveHealthyStore(const TempFolder& dir) {
  Preferences prefs(dir.Path());
  prefs.SetInt("SavedPhoto", 4);
  prefs.SetString("[Role1001_DressHair]", "Hair_03");
  ASSERT_TRUE(prefs.Save());
  ASSERT_TRUE(prefs.OpenNotices().empty());
}

// An I/O failure must not be taken for corruption: the file stays under its name, changes wait in
// memory, and a later save in the same run reaches it. Where reads still work, the run starts from
// the file's values.
TEST(Preferences, AStoreThatCannotBeWrittenAtLaunchStaysInPlaceRunsOnItsValuesAndSavesLater) {
  using testing::SqliteFaults;
  using testing::SqliteFaultVfs;
  struct Case {
    const char* name;
    SqliteFaults faults;
    bool values_read;
  };
  // values_read is false just for the failing reads: there SavedPhoto gives the fallback -1 at
  // launch, while the other two cases give 4.
  const Case cases[] = {
      {"a full disk", {.write = SQLITE_FULL, .shm = SQLITE_IOERR_SHMSIZE}, true},
      {"a read-only folder", {.read_only = true}, true},
      {"a disk that fails reads", {.read = SQLITE_IOERR_READ}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder dir;
    SaveHealthyStore(dir);
    const fs::path file = dir / std::string(Preferences::kFileName);
    {
      SqliteFaultVfs vfs(c.faults);
      LogCapture log;
      Preferences prefs(dir.Path());
      EXPECT_FALSE(prefs.Persistent());
      EXPECT_FALSE(SetAside(dir));
      ASSERT_EQ(prefs.OpenNotices().size(), 1u);
      EXPECT_NE(prefs.OpenNotices()[0].find(file.string()), std::string::npos);
      EXPECT_EQ(prefs.GetInt("SavedPhoto", -1), c.values_read ? 4 : -1);
      EXPECT_EQ(prefs.GetString("[Role1001_DressHair]"), c.values_read ? "Hair_03" : "");
      EXPECT_EQ(prefs.SavedValue("SavedPhoto"), c.values_read ? std::optional(PrefValue(4)) : std::nullopt);

      prefs.SetInt("SavedPhoto", 5);
      prefs.SetInt("FirstTime", 0);
      // Drops the errors logged while opening, so the count below covers the two failed saves
      // alone.
      log.Clear();
      EXPECT_FALSE(prefs.Save());
      EXPECT_FALSE(prefs.Save());
      EXPECT_EQ(log.Count(LogLevel::Error), 1u) << "one error per cause, not per try";
      EXPECT_EQ(prefs.PendingCount(), 2u);

      // The fault layer consults these settings at each call, so clearing them also mends files
      // that are already open.
      vfs.Faults() = {};  // space freed, folder writable again
      EXPECT_TRUE(prefs.Save());
      EXPECT_TRUE(prefs.Persistent());
      // In the failing-read case this text was unknown until now. The save merges the file's
      // values with the run, and the pending 5 wins over the file's 4.
      EXPECT_EQ(prefs.GetString("[Role1001_DressHair]"), "Hair_03") << "the file's values join the run";
    }
    Preferences relaunched(dir.Path());
    EXPECT_EQ(relaunched.GetInt("SavedPhoto"), 5);
    EXPECT_EQ(relaunched.GetInt("FirstTime", -1), 0);
    EXPECT_EQ(relaunched.GetString("[Role1001_DressHair]"), "Hair_03");
    EXPECT_FALSE(SetAside(dir));
  }
}

TEST(Preferences, AReadOnlyFolderStillReadsCommitsThatAreOnlyInTheLog) {
  TempFolder dir;
  // A store left open, as by a kill: its last commit is in the write-ahead log only.
  Preferences writer(dir.Path());
  writer.SetInt("CollectHeart", 9);
  ASSERT_TRUE(writer.Save());
  ASSERT_GT(fs::file_size(dir / (std::string(Preferences::kFileName) + "-wal")), 0u);

  // Installed after the writer opened, so the writer keeps the real layer and just the reader
  // meets the read-only folder. The writer must stay open, since the reader needs the index file
  // beside the store.
  testing::SqliteFaultVfs vfs({.read_only = true});
  LogCapture log;
  Preferences reader(dir.Path());
  EXPECT_FALSE(reader.Persistent());
  EXPECT_EQ(reader.GetInt("CollectHeart"), 9);
}

// The disk fills after a normal launch, unlike the launch failures above. The failed save must
// leave 4 in the file and 5 pending, so that repeating the save is enough.
TEST(Preferences, AFullDiskDuringASaveKeepsTheChangesPendingAndTheFileAsItWas) {
  TempFolder dir;
  SaveHealthyStore(dir);
  {
    testing::SqliteFaultVfs vfs;
    Preferences prefs(dir.Path());
    vfs.Faults().write = SQLITE_FULL;
    LogCapture log;
    prefs.SetInt("SavedPhoto", 5);
    EXPECT_FALSE(prefs.Save());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "full"));
    EXPECT_EQ(prefs.PendingCount(), 1u);
    EXPECT_EQ(prefs.SavedValue("SavedPhoto"), PrefValue(4));
    vfs.Faults() = {};
    EXPECT_TRUE(prefs.Save());
  }
  EXPECT_EQ(Preferences(dir.Path()).GetInt("SavedPhoto"), 5);
  EXPECT_FALSE(SetAside(dir));
}

// Making a new store syncs nothing (it holds nothing to lose); its saves are synced as any
// store's are, in the first session as in the next.
TEST(Preferences, ANewStoreIsMadeWithoutSyncingAndItsSavesAreSynced) {
  TempFolder dir;
  for (int session = 0; session < 2; ++session) {
    // A new fault layer sets the sync count back to zero, so each session is counted by itself.
    testing::SqliteFaultVfs vfs;
    {
      Preferences prefs(dir.Path());
      if (session == 0) {
        EXPECT_EQ(vfs.SyncCount(), 0) << "making the store";
      }
      prefs.SetInt("Hearts", 10 + session);
      EXPECT_TRUE(prefs.Save());
    }
    // Checked after the store has closed, so that syncs made while closing are counted too.
    EXPECT_GE(vfs.SyncCount(), 2) << "session " << session << ": the log and the store at the checkpoint";
  }
  EXPECT_EQ(Preferences(dir.Path()).GetInt("Hearts"), 11);
}

}  // namespace
}  // namespace eng
