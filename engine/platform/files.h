#pragma once
// The folders the game may touch and the file operations on them.
//
// No operation throws: a failure logs an error naming the path and gives a marker (none,
// false, an empty list). Writes are atomic: the bytes go to a temporary file in the target's
// folder, reach the disk, and only then replace the target by a rename, so a failed or
// interrupted write leaves the old file exactly as it was.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/write_sync.h"

namespace eng {

using Bytes = std::vector<std::uint8_t>;
using FileTime = std::chrono::system_clock::time_point;

// True when `address` is a URL rather than a local path (it contains "://").
bool IsUrl(std::string_view address);

// The roots of the game's files.
struct Folders {
  std::filesystem::path data;       // persistent and writable; survives relaunches
  std::filesystem::path temporary;  // a cache the platform may empty between runs
  // Read-only packaged assets; a URL (with "://") where the platform serves them that way.
  std::string packaged_assets = "content/StreamingAssets";

  bool PackagedAssetsAreUrl() const { return IsUrl(packaged_assets); }
};

// Joins with the platform separator; an absolute `rest` replaces `base`.
std::string JoinPath(std::string_view base, std::string_view rest);

// `relative` below `base` for a path built from outside text. None, with an error logged, when
// `relative` is empty, absolute, holds a ".." part or a NUL, or resolves (links followed, as in
// IsInsideFolder) outside `base`.
std::optional<std::filesystem::path> SafeJoin(const std::filesystem::path& base,
                                              std::string_view relative);

// True when `path` is `folder` or lies below it, both resolved (links followed, dangling ones
// too, missing parts taken as they are written).
bool IsInsideFolder(const std::filesystem::path& folder, const std::filesystem::path& path);

// An empty, uniquely named file beside `target`, for a writer that fills it by other means (a
// download, a stream) and then renames it over `target`. It is named as the atomic writes name
// their temporaries, so what a kill leaves of it goes in the launch cleanup. None when it
// cannot be made (errno says why); logs nothing, so a worker thread may call it.
std::optional<std::filesystem::path> CreateTemporaryBeside(const std::filesystem::path& target);

// Deletes the leftover temporaries of writes to `target` (those named as CreateTemporaryBeside
// names them), for a tool that writes outside the data folder; gives their paths.
std::vector<std::filesystem::path> RemoveLeftoverTemporariesOf(const std::filesystem::path& target);

// For a worker thread, which may not log: the atomic write of Files::WriteBytes, made as `sync`
// says (the caller reads Files::DefaultSync on the main thread), with no folder rule checked
// (the caller asks MayWrite on the main thread first). The reason it failed, `file` then as it
// was; empty when it did not.
std::string WriteFileAtomically(const std::filesystem::path& file, std::span<const std::uint8_t> bytes,
                                WriteSync sync);
// Makes the names in `folder` (renames into it, new entries) reach the disk when `sync` is
// Durable; the reason it failed, or empty. Logs nothing, as the above.
std::string SyncFolderAs(const std::filesystem::path& folder, WriteSync sync);
// How many times this process has made a file or folder wait for the disk (fsync), from any
// thread: what a write's sync setting costs, for tests and measurement.
std::uint64_t DiskSyncCount();

enum class FileEvent { Written, Deleted };
std::string_view FileEventName(FileEvent event);  // "written", "deleted"

struct FileChange {
  std::filesystem::path path;  // as the caller gave it
  std::string relative;        // to the data folder, "/"-separated; empty when outside it
  FileEvent event;
};

// A Files object with a data or temporary folder writes only below them: every write, delete,
// rename and new folder must resolve (links followed) inside one of them, or it is refused with
// an error. Without either folder (a tool's own files) it writes where it is told.
class Files {
 public:
  using Path = std::filesystem::path;
  using ChangeHook = std::function<void(const FileChange&)>;

  explicit Files(Folders folders = {});

  const Folders& Roots() const { return folders_; }
  void SetRoots(Folders folders) { folders_ = std::move(folders); }
  // Told of every file written or deleted through this object (a deleted folder is one event).
  void SetChangeHook(ChangeHook hook) { hook_ = std::move(hook); }

  // Files. Exists and Size concern regular files (or links to them), not folders.
  bool Exists(const Path& file) const;
  std::optional<std::uintmax_t> Size(const Path& file) const;
  std::optional<Bytes> ReadAllBytes(const Path& file) const;
  // At most `count` bytes from the start: fewer when the file is shorter.
  std::optional<Bytes> ReadFirstBytes(const Path& file, std::size_t count) const;
  // The text as UTF-8. A UTF-8 byte-order mark is dropped; UTF-16 and UTF-32 with a mark are
  // converted (invalid sequences fail); without a mark the bytes are taken as UTF-8 unchanged.
  std::optional<std::string> ReadText(const Path& file) const;
  std::optional<FileTime> LastWriteTime(const Path& file) const;

  // Atomic writes into an existing folder; an existing file is replaced. They wait for the
  // disk unless `sync` (or the default set for this object) says otherwise.
  bool WriteBytes(const Path& file, std::span<const std::uint8_t> bytes);
  bool WriteBytes(const Path& file, std::span<const std::uint8_t> bytes, WriteSync sync);
  // How writes that name no sync of their own are made (Durable unless set).
  void SetDefaultSync(WriteSync sync) { default_sync_ = sync; }
  WriteSync DefaultSync() const { return default_sync_; }
  bool WriteText(const Path& file, std::string_view utf8);  // written without a byte-order mark
  bool Copy(const Path& from, const Path& to);              // replaces `to` atomically
  // False without a log when there was no file; a folder is refused.
  bool Delete(const Path& file);
  // Refuses to replace an existing `to`, so a rename never loses a file.
  bool Rename(const Path& from, const Path& to);
  bool SetLastWriteTime(const Path& file, FileTime time);

  // Folders.
  bool FolderExists(const Path& folder) const;
  bool CreateFolder(const Path& folder);  // with missing parents; true when it already exists
  bool DeleteFolder(const Path& folder);  // with everything in it; false without a log when absent
  // Full paths of the entries, sorted by file name in byte order (never the file system's
  // own order, which differs between machines). A missing folder gives an empty list.
  std::vector<Path> ListFiles(const Path& folder) const;
  std::vector<Path> ListFolders(const Path& folder) const;

  // Deletes the temporary files that writes interrupted by a kill left below the data and
  // temporary folders (links are not followed), and gives their paths. Call it once, when the
  // folders are opened and before anything writes.
  std::vector<Path> RemoveLeftoverTemporaries();

  // Whether this object may write `file` (see above): false, with an error naming the file and
  // `what` (as "Cannot write"), when it resolves outside its folders. For a writer of its own
  // (a database, a download) that must stay where this object's writes stay.
  bool MayWrite(const Path& file, std::string_view what) const;

 private:
  // As MayWrite; `entry` checks the folder that holds the name, for operations on the name
  // itself (a rename or a delete acts on a link, never on what it leads to).
  bool Confined(const Path& path, std::string_view what, bool entry) const;
  // Fills a temporary file beside `file` (an error text when that fails), makes it durable
  // and renames it over `file`; on failure the temporary goes and `file` stays as it was.
  bool ReplaceAtomically(const Path& file, std::string_view what, WriteSync sync,
                         const std::function<std::string(int fd, const std::string& temp)>& fill);
  void Report(const Path& path, FileEvent event) const;

  Folders folders_;
  ChangeHook hook_;
  WriteSync default_sync_ = WriteSync::Durable;
};

}  // namespace eng
