#include "engine/platform/files.h"

#include <signal.h>
#include <sys/resource.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/testing/log_capture.h"
#include "engine/testing/temp_folder.h"

namespace eng {
namespace {
namespace fs = std::filesystem;
using testing::LogCapture;
using testing::TempFolder;

// Copies the view's bytes as they are. A literal passed straight in ends at its first zero byte,
// so text with zeros inside has to come as a std::string built with an explicit length.
Bytes B(std::string_view text) { return Bytes(text.begin(), text.end()); }

// Sets the data folder alone; the other members keep their defaults, and a test that needs a
// temporary folder assigns it afterwards.
Folders DataFolder(const fs::path& data) {
  Folders folders;
  folders.data = data;
  return folders;
}

TEST(SafeJoin, RefusesEveryPathThatWouldLeaveItsFolder) {
  TempFolder dir;
  fs::create_directories(dir / "inside");
  fs::create_directories(dir / "sub");
  // Two links inside the base folder: one leads to a sibling that shares the same parent, the
  // other to the root of the file system. Neither path contains "..", so only following the links
  // on disk can show that they leave the base.
  fs::create_directory_symlink(dir / "inside", dir / "sub" / "link_in");
  fs::create_directory_symlink("/", dir / "sub" / "link_out");
  const fs::path base = dir / "sub";
  struct Case {
    std::string relative;
    bool accepted;
  };
  // Dots count only as a whole path component: "..." and "a..b" are ordinary names. A ".."
  // component is refused even in "a/../b", which would come back to "b" inside the base. The last
  // case gives its length, 3, because without it the string would end at the zero byte and become
  // the acceptable name "a".
  const Case cases[] = {
      {"SavedPhoto3.png", true},
      {"SavedDress1/Hair.png", true},
      {"./a/./b", true},
      {"...", true},
      {"a..b", true},
      {"new/folder/not/yet/there.xml", true},
      {"", false},
      {"/etc/passwd", false},
      {"..", false},
      {"../sub/x", false},
      {"a/../../x", false},
      {"a/../b", false},
      {"link_out/etc/passwd", false},
      {"link_in/x", false},  // inside the data folder but outside `base`
      {std::string("a\0b", 3), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("\"" + c.relative + "\"");
    LogCapture log;
    auto joined = SafeJoin(base, c.relative);
    EXPECT_EQ(joined.has_value(), c.accepted);
    // A refusal logs exactly one error and an accepted path logs none. The capture is made anew
    // for each case, so the counts do not add up.
    EXPECT_EQ(log.Count(LogLevel::Error), c.accepted ? 0u : 1u);
    if (joined) {
      // The accepted result is tidied by text: "./a/./b" comes back as a/b under the base.
      EXPECT_EQ(*joined, (base / c.relative).lexically_normal());
    }
  }
}

TEST(SafeJoin, AFolderGivenRelativeToTheWorkingFolderTakesFilesNotYetThere) {
  TempFolder dir;
  // Expresses the temporary folder as seen from the working folder, which gives a base that is not
  // absolute.
  const fs::path relative_base = fs::relative(dir.Path(), fs::current_path());
  ASSERT_TRUE(relative_base.is_relative());
  LogCapture log;
  for (const char* name : {"shot.png", "new/folder/shot.png"}) {
    auto joined = SafeJoin(relative_base, name);
    ASSERT_TRUE(joined.has_value()) << name;
    // The joined path stays relative like its base; it is not turned into an absolute one, even
    // when the file and its folders do not exist yet.
    EXPECT_EQ(*joined, (relative_base / name).lexically_normal());
  }
  EXPECT_FALSE(SafeJoin(relative_base, "../x").has_value());
  // The capture spans the loop as well, so a total of one means that the two accepted names logged
  // nothing and the refusal logged once.
  EXPECT_EQ(log.Count(LogLevel::Error), 1u);
}

// Makes every write past `bytes` fail, as a full disk would, for as long as it lives.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    // Going over the limit raises SIGXFSZ, whose default action ends the process. With the signal
    // ignored, the write call returns an error instead, which is what the code under test has to
    // handle. This comes before the limit is lowered, so there is no moment when a write could
    // kill the test run.
    old_handler_ = signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &old_);
    rlimit limited = old_;
    // Lowers the soft limit and keeps the hard one. An unprivileged process cannot raise its hard
    // limit again, so lowering that would make the destructor's restore fail. The limit applies to
    // the whole process, not just to the file under test.
    limited.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limited);
  }
  ~FileSizeLimit() {
    // Undone in reverse order: the limit goes back up while the signal is still ignored, and the
    // former handler returns last.
    setrlimit(RLIMIT_FSIZE, &old_);
    signal(SIGXFSZ, old_handler_);
  }

 private:
  rlimit old_{};
  sighandler_t old_handler_;
};

TEST(Files, AFailedWriteOrCopyLeavesTheOldFileAndNoTemporary) {
  TempFolder dir;
  Files files(DataFolder(dir.Path()));
  const fs::path target = dir / "SavedVideo1.xml";
  const fs::path big = dir / "big.bin";
  // Written before any limit is in force, so that the copy has a source of 256 KiB, four times the
  // 64 KiB allowed later.
  ASSERT_TRUE(files.WriteBytes(big, Bytes(256 * 1024, 7)));
  using Attempt = std::pair<const char*, bool (*)(Files&, const fs::path&, const fs::path&)>;
  // Both attempts share one signature so that the loop can treat them alike; the write ignores the
  // source path. Each one needs 256 KiB in the target's place and so runs out partway rather than
  // at the first byte.
  const Attempt attempts[] = {
      {"write", [](Files& f, const fs::path& to, const fs::path&) {
         return f.WriteBytes(to, Bytes(256 * 1024, 9));
       }},
      {"copy", [](Files& f, const fs::path& to, const fs::path& from) { return f.Copy(from, to); }},
  };
  for (const auto& [name, attempt] : attempts) {
    SCOPED_TRACE(name);
    // Puts the old content back before each attempt, while no hook is set, so this write is not
    // counted.
    ASSERT_TRUE(files.WriteText(target, "<old/>"));
    int reported = 0;
    files.SetChangeHook([&](const FileChange&) { ++reported; });
    {
      LogCapture log;
      // Declared after the capture and therefore destroyed before it: the limit is already lifted
      // when the block ends, and the checks below run under normal conditions.
      FileSizeLimit limit(64 * 1024);
      EXPECT_FALSE(attempt(files, target, big));
      EXPECT_TRUE(log.Contains(LogLevel::Error, target.string()));
    }
    // The hook holds a reference to `reported`, which dies with this pass of the loop. Left in
    // place, it would be called by the next pass's WriteText and write to a variable that no
    // longer exists.
    files.SetChangeHook(nullptr);
    EXPECT_EQ(files.ReadText(target), "<old/>");
    EXPECT_EQ(reported, 0);
    // Exactly two entries, so a temporary file left in the listing would show. "SavedVideo1.xml"
    // comes first because capital letters sort before small ones.
    EXPECT_EQ(files.ListFiles(dir.Path()), (std::vector<fs::path>{target, big}));
  }
}

TEST(Files, LeftoverTemporariesOfInterruptedWritesAreRemovedAndNothingElse) {
  TempFolder data, elsewhere;
  Folders folders = DataFolder(data.Path());
  folders.temporary = data / ".cache";
  Files files(folders);
  ASSERT_TRUE(files.CreateFolder(data / "Album"));
  ASSERT_TRUE(files.CreateFolder(folders.temporary));
  // Names in the form that is swept up: a leading dot, the final name, ".tmp-" and six letters or
  // digits. They lie in the data folder, in a folder below it and in the temporary folder.
  std::vector<fs::path> leftovers = {data / ".SavedPhoto0.png.tmp-a1B2c3", data / "Album" / ".x.gif.tmp-ZZZZZZ",
                                     folders.temporary / ".screenshot.png.tmp-000000"};
  // Near misses, each wrong in one respect: no ".tmp-" ending, no leading dot, five characters,
  // seven characters, a space among the six, or a different sort of file altogether. The last one
  // has a matching name but lies outside the data folder.
  const std::vector<fs::path> kept = {data / ".hidden",           data / "SavedPhoto0.png.tmp-a1B2c3",
                                      data / ".a.tmp-12345",      data / ".a.tmp-1234567",
                                      data / ".a.tmp-12 456",     data / "preferences.db-wal",
                                      elsewhere / ".b.tmp-abcdef"};
  for (const auto& path : leftovers) ASSERT_TRUE(files.WriteText(path, "partial"));
  // Uses a Files without folders because one of these paths lies outside the data folder, where
  // `files` would refuse to write.
  for (const auto& path : kept) ASSERT_TRUE(Files().WriteText(path, "keep"));
  // A writer of its own (a download streaming into a file) names its temporary the same way.
  for (int n = 0; n < 2; ++n) {
    const std::optional<fs::path> download = CreateTemporaryBeside(data / "Album" / "clip.mp4");
    ASSERT_TRUE(download && fs::is_empty(*download) && download->parent_path() == data / "Album");
    // Asked twice for the same final name, so the second pass also shows that it does not get the
    // first pass's file again. The first was added to the list just below.
    EXPECT_TRUE(std::find(leftovers.begin(), leftovers.end(), *download) == leftovers.end()) << "a file of its own";
    leftovers.push_back(*download);
  }
  // A folder whose name fits the pattern must stay; the sweep takes files.
  ASSERT_TRUE(files.CreateFolder(data / ".folder.tmp-abcdef"));
  // Leads to the matching file in `elsewhere`. A sweep that followed links would delete it, and
  // the check of `kept` would fail.
  fs::create_directory_symlink(elsewhere.Path(), data / "link");

  std::vector<fs::path> removed = files.RemoveLeftoverTemporaries();
  // Both lists are sorted because the order of removal is not part of what is promised. Comparing
  // whole lists also catches a path reported twice, which matters as .cache lies inside the data
  // folder and could be visited by both routes.
  std::sort(removed.begin(), removed.end());
  std::vector<fs::path> expected = leftovers;
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(removed, expected);
  for (const auto& path : leftovers) EXPECT_FALSE(fs::exists(path)) << path;
  for (const auto& path : kept) EXPECT_TRUE(fs::exists(path)) << path;
  EXPECT_TRUE(fs::is_directory(data / ".folder.tmp-abcdef"));
  EXPECT_TRUE(files.RemoveLeftoverTemporaries().empty());
}

TEST(Files, ReadTextHonoursByteOrderMarksAndWriteTextWritesNone) {
  TempFolder dir;
  Files files(DataFolder(dir.Path()));
  struct Case {
    const char* name;
    std::string bytes;
    std::optional<std::string> text;
  };
  // The marks overlap: FF FE 00 00 for UTF-32 begins with the FF FE of UTF-16, so the longer one
  // has to be tried first, or "h" would come out with zero characters around it. In the UTF-16
  // case the bytes AD 64 make U+64AD, which is E6 92 AD in UTF-8. The last case holds D800, half
  // of a pair with no partner, which has no valid UTF-8 form.
  const Case cases[] = {
      {"no mark", "h\xc3\xa9 \xe6\x92\xad", "h\xc3\xa9 \xe6\x92\xad"},
      {"utf-8 mark", "\xef\xbb\xbfh\xc3\xa9", "h\xc3\xa9"},
      {"utf-16le", std::string("\xff\xfeh\0\xe9\0\xad\x64", 8), "h\xc3\xa9\xe6\x92\xad"},
      {"utf-16be", std::string("\xfe\xff\0h\0\xe9", 6), "h\xc3\xa9"},
      {"utf-32le", std::string("\xff\xfe\0\0h\0\0\0", 8), "h"},
      {"utf-32be", std::string("\0\0\xfe\xff\0\0\0h", 8), "h"},
      {"only a mark", "\xef\xbb\xbf", ""},
      {"empty", "", ""},
      {"lone surrogate", std::string("\xff\xfe\x00\xd8", 4), std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path file = dir / "words.txt";
    ASSERT_TRUE(files.WriteBytes(file, B(c.bytes)));
    LogCapture log;
    EXPECT_EQ(files.ReadText(file), c.text);
    // Tests whether a text is present, not whether it has characters: a file with nothing but a
    // mark reads as an empty text and logs no error, while one that cannot be decoded gives
    // nullopt and one error.
    EXPECT_EQ(log.Count(LogLevel::Error), c.text ? 0u : 1u);
  }
  ASSERT_TRUE(files.WriteText(dir / "out.txt", "\xe6\x92\xad"));
  EXPECT_EQ(files.ReadAllBytes(dir / "out.txt"), B("\xe6\x92\xad"));
}

TEST(Files, ListingsAreSortedByNameAndKeepFilesAndFoldersApart) {
  TempFolder dir;
  Files files(DataFolder(dir.Path()));
  for (const char* name : {"b.png", "a10.png", "C.png", "a2.png"})
    ASSERT_TRUE(files.WriteText(dir / name, name));
  for (const char* name : {"zeta", "SavedDress0", "alpha"}) ASSERT_TRUE(files.CreateFolder(dir / name));
  // Order goes by character value, not by alphabet or number: "C" comes before "a", and "a10"
  // before "a2" because '1' is less than '2'. The folders made above must not appear here.
  EXPECT_EQ(files.ListFiles(dir.Path()),
            (std::vector<fs::path>{dir / "C.png", dir / "a10.png", dir / "a2.png", dir / "b.png"}));
  EXPECT_EQ(files.ListFolders(dir.Path()),
            (std::vector<fs::path>{dir / "SavedDress0", dir / "alpha", dir / "zeta"}));
  LogCapture log;
  // A missing folder and an empty one both give an empty list; the logged error is what tells them
  // apart.
  EXPECT_TRUE(files.ListFiles(dir / "missing").empty());
  EXPECT_TRUE(log.Contains(LogLevel::Error, (dir / "missing").string()));
}

TEST(Files, OperationsReportWritesAndDeletesRelativeToTheDataFolder) {
  TempFolder dir;
  TempFolder elsewhere;
  Folders folders = DataFolder(dir.Path());
  folders.temporary = elsewhere.Path();
  Files files(folders);
  std::vector<std::pair<std::string, std::string>> events;
  files.SetChangeHook([&](const FileChange& change) {
    events.emplace_back(change.relative, std::string(FileEventName(change.event)));
  });
  ASSERT_TRUE(files.CreateFolder(dir / "SavedDress2"));
  ASSERT_TRUE(files.WriteText(dir / "lipstick.png", "paint"));
  ASSERT_TRUE(files.Copy(dir / "lipstick.png", dir / "SavedDress2" / "lipstick.png"));
  ASSERT_TRUE(files.Copy(dir / "lipstick.png", dir / "SavedDress2" / "lipstick.png"));
  ASSERT_TRUE(files.Rename(dir / "lipstick.png", dir / "blusher_L.png"));
  ASSERT_TRUE(files.WriteText(elsewhere / "shot.png", "x"));
  ASSERT_TRUE(files.Delete(dir / "blusher_L.png"));
  EXPECT_FALSE(files.Delete(dir / "blusher_L.png"));  // nothing there: no event, no error
  ASSERT_TRUE(files.DeleteFolder(dir / "SavedDress2"));
  // What each call adds: creating a folder adds nothing, a copy over an existing file adds
  // "written" again, and a rename adds "deleted" for the old name and then "written" for the new
  // one. Deleting the folder adds one event for itself and none for the file still inside it.
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"lipstick.png", "written"},
      {"SavedDress2/lipstick.png", "written"},
      {"SavedDress2/lipstick.png", "written"},
      {"lipstick.png", "deleted"},
      {"blusher_L.png", "written"},
      {"", "written"},  // outside the data folder
      {"blusher_L.png", "deleted"},
      {"SavedDress2", "deleted"},
  };
  EXPECT_EQ(events, expected);
  EXPECT_FALSE(files.FolderExists(dir / "SavedDress2"));
}

TEST(Files, RenameNeverReplacesAFileAndWritesRefuseMissingFolders) {
  TempFolder dir;
  Files files(DataFolder(dir.Path()));
  ASSERT_TRUE(files.WriteText(dir / "a", "A"));
  ASSERT_TRUE(files.WriteText(dir / "b", "B"));
  LogCapture log;
  // Refused although both paths are valid, since a plain rename call would silently replace "b".
  // Both files must keep their content afterwards.
  EXPECT_FALSE(files.Rename(dir / "a", dir / "b"));
  EXPECT_EQ(files.ReadText(dir / "a"), "A");
  EXPECT_EQ(files.ReadText(dir / "b"), "B");
  EXPECT_FALSE(files.WriteText(dir / "no-such-folder" / "c", "C"));
  EXPECT_FALSE(files.WriteText(dir.Path(), "C"));
  EXPECT_FALSE(files.Delete(dir.Path()));
  // One error for each refusal: the rename onto an existing file, the write into a missing folder,
  // the write onto a folder and the Delete of a folder, which is left to DeleteFolder.
  EXPECT_EQ(log.Count(LogLevel::Error), 4u);
  EXPECT_TRUE(files.FolderExists(dir.Path()));
}

// Every way a write reaches the disk waits for it only when its sync says Durable: a data
// folder deleted at the end of a run, and pictures, are left to the system's write-back.
TEST(Files, OnlyDurableWritesAndRenamesWaitForTheDisk) {
  struct Way {
    const char* name;
    std::function<bool(Files&, const fs::path&, WriteSync)> run;
  };
  // The ways that need a file first write it with an explicit Deferred, so any sync counted comes
  // from the Copy or Rename itself. This also shows that a sync given with the call wins over the
  // default. The free functions return an error text, so an empty one means success.
  const std::vector<Way> ways = {
      {"WriteBytes by its default", [](Files& f, const fs::path& d, WriteSync s) {
         f.SetDefaultSync(s);
         return f.WriteBytes(d / "a", B("A"));
       }},
      {"WriteBytes by its own sync",
       [](Files& f, const fs::path& d, WriteSync s) { return f.WriteBytes(d / "a", B("A"), s); }},
      {"Copy", [](Files& f, const fs::path& d, WriteSync s) {
         f.SetDefaultSync(s);
         return f.WriteBytes(d / "a", B("A"), WriteSync::Deferred) && f.Copy(d / "a", d / "b");
       }},
      {"Rename", [](Files& f, const fs::path& d, WriteSync s) {
         f.SetDefaultSync(s);
         return f.WriteBytes(d / "a", B("A"), WriteSync::Deferred) && f.Rename(d / "a", d / "c");
       }},
      {"WriteFileAtomically",
       [](Files&, const fs::path& d, WriteSync s) { return WriteFileAtomically(d / "a", B("A"), s).empty(); }},
      {"SyncFolderAs", [](Files&, const fs::path& d, WriteSync s) { return SyncFolderAs(d, s).empty(); }},
  };
  for (const Way& way : ways) {
    for (WriteSync sync : {WriteSync::Durable, WriteSync::Deferred}) {
      // A new folder for each run: Rename never replaces a file, so the "c" left by the Durable
      // run would make the Deferred one fail.
      TempFolder dir;
      Files files(DataFolder(dir.Path()));
      // The count is a running total for the process, so the difference between two readings is
      // what belongs to this run.
      const std::uint64_t before = DiskSyncCount();
      ASSERT_TRUE(way.run(files, dir.Path(), sync)) << way.name;
      const std::uint64_t syncs = DiskSyncCount() - before;
      if (sync == WriteSync::Durable) {
        // At least one, as an operation may sync both the file and its folder. The deferred side
        // is exact: a single sync there is already a failure.
        EXPECT_GE(syncs, 1u) << way.name;
      } else {
        EXPECT_EQ(syncs, 0u) << way.name;
      }
    }
  }
  TempFolder dir;
  EXPECT_EQ(WriteFileAtomically(dir / "no-such-folder" / "a", B("A"), WriteSync::Deferred), "No such file or directory")
      << "a deferred write still reports why it failed";
}

TEST(Files, SizesFirstBytesAndWriteTimes) {
  TempFolder dir;
  Files files(DataFolder(dir.Path()));
  const fs::path png = dir / "SavedPhoto0.png";
  ASSERT_TRUE(files.WriteBytes(png, B("\x89PNG\r\n\x1a\n rest of it")));
  EXPECT_TRUE(files.Exists(png));
  EXPECT_FALSE(files.Exists(dir.Path()));
  // The eight bytes of the signature plus the eleven of " rest of it".
  EXPECT_EQ(files.Size(png), 19u);
  EXPECT_EQ(files.ReadFirstBytes(png, 4), B("\x89PNG"));
  // Asking for 100 bytes of a file with 19 returns those 19 and is not an error.
  EXPECT_EQ(files.ReadFirstBytes(png, 100), files.ReadAllBytes(png));
  // A whole number of seconds, so a file system that keeps coarse times can give back the same
  // value.
  const FileTime when = FileTime(std::chrono::seconds(1'600'000'000));
  ASSERT_TRUE(files.SetLastWriteTime(png, when));
  EXPECT_EQ(files.LastWriteTime(png), when);
  LogCapture log;
  EXPECT_EQ(files.ReadAllBytes(dir / "absent"), std::nullopt);
  EXPECT_EQ(files.Size(dir / "absent"), std::nullopt);
  EXPECT_EQ(files.LastWriteTime(dir / "absent"), std::nullopt);
  // One error each from reading, sizing and asking the time of a file that is not there.
  EXPECT_EQ(log.Count(LogLevel::Error), 3u);
}

// A data folder whose "more_game" folder and "preferences.db" lead outside it, and whose
// "inner" link leads to a folder inside it.
struct LinkedDataFolder {
  TempFolder data, outside;
  LinkedDataFolder() {
    fs::create_directories(data / "real");
    fs::create_directories(outside / "sub");
    fs::create_directory_symlink(outside.Path(), data / "more_game");
    fs::create_directory_symlink(data / "real", data / "inner");
    std::ofstream(outside / "victim.db") << "theirs";
    std::ofstream(outside / "icon.png") << "theirs";
    fs::create_symlink(outside / "victim.db", data / "preferences.db");
  }
  // Paths of everything in the outside folder, sorted because directory iteration has no fixed
  // order. Comparing two of these lists shows files added or removed but not changed content, so
  // tests check that separately.
  std::vector<fs::path> Outside() const {
    std::vector<fs::path> entries;
    for (const auto& entry : fs::recursive_directory_iterator(outside.Path())) entries.push_back(entry.path());
    std::sort(entries.begin(), entries.end());
    return entries;
  }
};

TEST(Files, EveryWriteThroughALinkThatLeadsOutOfTheDataFolderIsRefused) {
  LinkedDataFolder dir;
  Files files(DataFolder(dir.data.Path()));
  const fs::path icon = dir.data / "more_game" / "icon.png";
  struct Attempt {
    const char* name;
    std::function<bool()> run;
  };
  // Each attempt is refused for where a path leads once its links are followed; the last one is
  // given outside without a link. A rename is refused in both directions, since moving a file out
  // of the linked folder would change that folder too. In the copy, "inner/.." resolves through
  // the link to the data folder, and it is the destination that is at fault.
  const Attempt attempts[] = {
      {"write", [&] { return files.WriteBytes(dir.data / "more_game" / "new.png", B("png")); }},
      {"replace", [&] { return files.WriteText(icon, "ours"); }},
      {"copy", [&] { return files.Copy(dir.data / "inner" / ".." / "preferences.db", icon); }},
      {"delete", [&] { return files.Delete(icon); }},
      {"rename out", [&] { return files.Rename(icon, dir.data / "real" / "taken.png"); }},
      {"rename in", [&] { return files.Rename(dir.data / "real" / "x", dir.data / "more_game" / "x"); }},
      {"folder", [&] { return files.CreateFolder(dir.data / "more_game" / "sub"); }},
      {"delete folder", [&] { return files.DeleteFolder(dir.data / "more_game" / "sub"); }},
      {"write time", [&] { return files.SetLastWriteTime(icon, FileTime(std::chrono::seconds(5))); }},
      {"given outside", [&] { return files.WriteText(dir.outside / "plain.txt", "x"); }},
  };
  // Must exist before the attempts run, or "rename in" could fail for lack of a source instead of
  // for its destination.
  ASSERT_TRUE(files.WriteText(dir.data / "real" / "x", "x"));
  const auto before = dir.Outside();
  const auto icon_time = fs::last_write_time(dir.outside / "icon.png");
  for (const Attempt& attempt : attempts) {
    SCOPED_TRACE(attempt.name);
    LogCapture log;
    EXPECT_FALSE(attempt.run());
    // The wording matters as much as the failure: it tells a refusal from an ordinary error such
    // as a missing file.
    EXPECT_TRUE(log.Contains(LogLevel::Error, "outside the data folder"));
  }
  EXPECT_EQ(dir.Outside(), before);
  std::ifstream icon_file(dir.outside / "icon.png");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(icon_file), {}), "theirs");
  EXPECT_EQ(fs::last_write_time(dir.outside / "icon.png"), icon_time);
  // What stays inside is written, through a link too; a link itself may go (not what it names).
  EXPECT_TRUE(files.WriteText(dir.data / "inner" / "y", "y"));
  EXPECT_TRUE(fs::exists(dir.data / "real" / "y"));
  EXPECT_TRUE(files.CreateFolder(dir.data / "inner" / "Album"));
  // Deleting works on the link, so its target outside is still listed by the check that follows.
  EXPECT_TRUE(files.Delete(dir.data / "preferences.db"));
  EXPECT_EQ(dir.Outside(), before);
  // A download or a database follows a dangling link when it creates its file: refused. A
  // write of our own replaces the link itself.
  fs::create_symlink(dir.outside / "new.part", dir.data / "video.part");
  LogCapture quiet;
  EXPECT_FALSE(files.MayWrite(dir.data / "video.part", "Cannot cache"));
  // The file and its folder do not exist, so the decision has to rest on the part of the path that
  // does, the link.
  EXPECT_FALSE(files.MayWrite(dir.data / "more_game" / "absent" / "x.png", "Cannot cache"));
  EXPECT_TRUE(files.WriteText(dir.data / "video.part", "ours"));
  // symlink_status does not follow links, so this holds only if the link itself has become a
  // regular file.
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dir.data / "video.part")));
  EXPECT_EQ(dir.Outside(), before);
  // A file service of a tool (no folders) writes where it is told.
  EXPECT_TRUE(Files().WriteText(dir.outside / "tool.txt", "x"));
}

TEST(Files, AWriteIntoTheTemporaryFolderOutsideTheDataFolderIsAllowed) {
  TempFolder data, temporary;
  Folders folders = DataFolder(data.Path());
  folders.temporary = temporary.Path();
  Files files(folders);
  EXPECT_TRUE(files.WriteText(temporary / "shot.png", "x"));
  // Missing folders are no reason to refuse here: MayWrite judges where the path leads, whereas
  // WriteText fails if the folder is absent.
  EXPECT_TRUE(files.MayWrite(data / "not" / "there" / "yet.png", "Cannot write"));
  LogCapture log;
  EXPECT_FALSE(files.MayWrite(data / ".." / "beside.png", "Cannot cache"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Cannot cache"));
}

// Links found during a sweep are not followed, but the data folder itself may be one, so the
// starting point has to be resolved. The files are written through the link and checked through
// the real path.
TEST(Files, LeftoversAreRemovedWhenTheDataFolderIsGivenAsALink) {
  TempFolder real, links;
  const fs::path data = links / "data";
  fs::create_directory_symlink(real.Path(), data);
  Files files(DataFolder(data));
  ASSERT_TRUE(files.CreateFolder(data / "Album"));
  ASSERT_TRUE(files.WriteText(data / "Album" / ".x.png.tmp-a1B2c3", "partial"));
  ASSERT_TRUE(files.WriteText(data / "kept.png", "keep"));
  EXPECT_EQ(files.RemoveLeftoverTemporaries().size(), 1u);
  EXPECT_FALSE(fs::exists(real / "Album" / ".x.png.tmp-a1B2c3"));
  EXPECT_TRUE(fs::exists(real / "kept.png"));
}

TEST(Folders, PackagedAssetsMayBeAUrl) {
  Folders local;
  EXPECT_EQ(local.packaged_assets, "content/StreamingAssets");
  EXPECT_FALSE(local.PackagedAssetsAreUrl());
  Folders device = DataFolder("/data");
  device.packaged_assets = "jar:file:///app.apk!/assets";
  EXPECT_TRUE(device.PackagedAssetsAreUrl());
  // The run of three slashes must survive, so an address cannot be tidied like a file path.
  EXPECT_EQ(JoinPath(device.packaged_assets, "words.plist"), "jar:file:///app.apk!/assets/words.plist");
  // An absolute second part replaces the first, whereas SafeJoin refuses one.
  EXPECT_EQ(JoinPath("/data", "/abs"), "/abs");
}

}  // namespace
}  // namespace eng
