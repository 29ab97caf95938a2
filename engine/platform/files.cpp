/*
 * Reads, writes, lists, renames and deletes files, turning failures into logged errors or returned
 * reasons. Writes of file contents meet in ReplaceFile, which fills a temporary made by
 * MakeTemporaryBeside, syncs it if asked and renames it over the target. The Files methods that
 * change content wrap such steps with Confined before and Report after, while the free functions
 * leave out the folder check, the log and the hook. Confined rests on ResolveLinks, which follows
 * links part by part, so that names not yet existing can be judged too. Cleanup after a kill
 * recognises temporaries purely by name, so the naming and IsOurTemporary must change together.
 */
#include "engine/platform/files.h"

#include <fcntl.h>
#include <iconv.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <fstream>

#include "engine/core/log.h"
#include "engine/core/log_excerpt.h"

namespace eng {
namespace fs = std::filesystem;

namespace {

std::string Quoted(const fs::path& path) { return "\"" + path.string() + "\""; }

// `what` is the start of a sentence that the quoted path continues, as in: Cannot write "a/b.txt":
// it names a folder. Callers with two paths put the first one into `what`.
void FileError(std::string_view what, const fs::path& path, std::string_view why) {
  LogError(std::string(what) + " " + Quoted(path) + ": " + std::string(why));
}

// Drops the empty parts that a trailing separator leaves, so "a/b/" and "a/b" compare equal.
std::vector<fs::path> Parts(const fs::path& path) {
  std::vector<fs::path> parts;
  for (const auto& part : path)
    if (!part.empty()) parts.push_back(part);
  return parts;
}

// Compares whole parts, not characters, so "/data2" is not within "/data". A folder counts as
// within itself. An empty root would hold everything, so callers must rule that out first.
bool IsWithin(const fs::path& root, const fs::path& candidate) {
  auto root_parts = Parts(root), parts = Parts(candidate);
  return parts.size() >= root_parts.size() &&
         std::equal(root_parts.begin(), root_parts.end(), parts.begin());
}

// `path` made absolute with every link in it followed, a dangling one too (a writer that
// creates the file would create it where that link leads); parts that do not exist are taken
// as written. None for a link that cannot be read, or past 40 links (a loop).
std::optional<fs::path> ResolveLinks(const fs::path& path) {
  std::error_code ec;
  const fs::path absolute = fs::absolute(path, ec);
  if (ec) return std::nullopt;
  fs::path done = absolute.root_path();
  std::vector<fs::path> todo;  // the parts still to walk, the next one last
  const fs::path relative = absolute.relative_path();
  // Inserting at the front reverses the order: "/a/b/c" becomes c, b, a, and the back of the
  // vector gives "a" first.
  for (const auto& part : relative) todo.insert(todo.begin(), part);
  int links = 0;
  while (!todo.empty()) {
    const fs::path part = std::move(todo.back());
    todo.pop_back();
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      // `done` has its links already followed, so its parent is the real one. Folding ".." in the
      // text beforehand would give the wrong folder after a link. At the root, parent_path stays
      // at the root.
      done = done.parent_path();
      continue;
    }
    const fs::path next = done / part;
    // A part that does not exist is not a symlink either, so it is appended as written and the
    // walk goes on.
    if (!fs::is_symlink(fs::symlink_status(next, ec))) {
      done = next;
      continue;
    }
    const fs::path target = fs::read_symlink(next, ec);
    if (ec || ++links > 40) return std::nullopt;
    // A relative target starts from the folder holding the link, which `done` still is, as `next`
    // was not taken over.
    if (target.is_absolute()) done = target.root_path();
    const fs::path rest = target.relative_path();
    const std::vector<fs::path> parts(rest.begin(), rest.end());
    todo.insert(todo.end(), parts.rbegin(), parts.rend());
  }
  return done;
}

// write may take fewer bytes than offered, so the loop continues from `done`. On false, errno
// holds the cause for the caller, who must read it before making another call.
bool WriteAll(int fd, std::span<const std::uint8_t> bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    // A signal arrived before anything was written; nothing is lost by trying again.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// A plain tally that orders no other memory, so relaxed access is enough even with several threads
// adding to it.
std::atomic<std::uint64_t> g_disk_syncs{0};

int SyncToDisk(int fd) {
  g_disk_syncs.fetch_add(1, std::memory_order_relaxed);
  return ::fsync(fd);
}

// A rename is only durable once the folder that holds the name is on disk too.
void SyncFolder(const fs::path& folder) {
  // An empty folder comes from the parent_path of a bare file name such as "a.txt" and means the
  // current folder.
  int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  SyncToDisk(fd);
  ::close(fd);
}

// Creates an empty, uniquely named file beside `target`; its descriptor, or -1.
constexpr std::string_view kTemporaryMark = ".tmp-";
constexpr std::size_t kTemporaryUnique = 6;  // the XXXXXX mkstemp fills

// For "d/a.txt" the pattern is "d/.a.txt.tmp-XXXXXX". Staying in the target's folder keeps both
// names on one file system, without which rename could not replace the target in one step. The
// caller owns the descriptor.
int MakeTemporaryBeside(const fs::path& target, std::string& temp_name) {
  temp_name = (target.parent_path() / ("." + target.filename().string() + std::string(kTemporaryMark) +
                                       std::string(kTemporaryUnique, 'X')))
                  .string();
  // mkstemp writes the chosen letters over the X characters in place, so afterwards `temp_name`
  // holds the real name.
  int fd = ::mkstemp(temp_name.data());
  // mkstemp creates the file readable by its owner alone, and the rename would carry that mode
  // over to the target.
  if (fd >= 0) ::fchmod(fd, 0644);
  return fd;
}

}  // namespace

std::optional<fs::path> CreateTemporaryBeside(const fs::path& target) {
  std::string name;
  const int fd = MakeTemporaryBeside(target, name);
  if (fd < 0) return std::nullopt;
  ::close(fd);
  return fs::path(name);
}

namespace {

// `skip` is the length of the byte-order mark and must not exceed the size. The encoding names its
// byte order, so the mark has to be left out here or it would end up in the text as a character.
std::optional<std::string> Convert(const Bytes& bytes, std::size_t skip, const char* encoding,
                                   const fs::path& file) {
  iconv_t cd = ::iconv_open("UTF-8", encoding);
  if (cd == reinterpret_cast<iconv_t>(-1)) {
    FileError("Cannot read text of", file, std::string("no converter for ") + encoding);
    return std::nullopt;
  }
  std::string out;
  char* in = const_cast<char*>(reinterpret_cast<const char*>(bytes.data() + skip));
  std::size_t in_left = bytes.size() - skip;
  char buffer[4096];
  bool ok = true;
  while (in_left > 0) {
    char* dst = buffer;
    std::size_t dst_left = sizeof buffer;
    std::size_t rc = ::iconv(cd, &in, &in_left, &dst, &dst_left);
    out.append(buffer, static_cast<std::size_t>(dst - buffer));
    // E2BIG just means the 4096-byte buffer is full: iconv has moved `in` forward and the next
    // round goes on from there. Other errors end the conversion, a cut-off last character
    // included. FF FE 68 00 69 as UTF-16LE gives "h", then fails on the lone 69, and the "h" is
    // dropped too.
    if (rc == static_cast<std::size_t>(-1) && errno != E2BIG) {
      ok = false;
      break;
    }
  }
  ::iconv_close(cd);
  if (!ok) {
    FileError("Cannot read text of", file, std::string("not valid ") + encoding);
    return std::nullopt;
  }
  return out;
}

std::vector<fs::path> List(const fs::path& folder, bool want_folders) {
  std::vector<fs::path> entries;
  std::error_code ec;
  fs::directory_iterator it(folder, ec), end;
  if (ec) {
    FileError("Cannot list folder", folder, ec.message());
    return entries;
  }
  for (; it != end; it.increment(ec)) {
    std::error_code type_ec;
    bool is_folder = it->is_directory(type_ec);
    // These tests follow links, so a link to a folder is listed among the folders. Entries that
    // are neither folder nor regular file, such as sockets and pipes, appear in neither list.
    if (is_folder == want_folders && (want_folders || it->is_regular_file(type_ec)))
      entries.push_back(it->path());
  }
  // A failed increment turns the iterator into the end one, so the loop stops, and the entries
  // found until then are still returned.
  if (ec) FileError("Cannot list folder", folder, ec.message());
  std::sort(entries.begin(), entries.end(), [](const fs::path& a, const fs::path& b) {
    return a.filename().native() < b.filename().native();
  });
  return entries;
}

}  // namespace

bool IsUrl(std::string_view address) { return address.find("://") != std::string_view::npos; }

std::string JoinPath(std::string_view base, std::string_view rest) {
  return (fs::path(base) / fs::path(rest)).string();
}

std::optional<fs::path> SafeJoin(const fs::path& base, std::string_view relative) {
  auto refuse = [&](std::string_view why) -> std::optional<fs::path> {
    LogError("Refused the path \"" + LogExcerpt(relative) + "\" below " + Quoted(base) + ": " +
             std::string(why));
    return std::nullopt;
  };
  if (relative.empty()) return refuse("it is empty");
  // System calls take C strings and would stop at the NUL, so the name opened would not be the
  // name checked.
  if (relative.find('\0') != std::string_view::npos) return refuse("it holds a NUL character");
  fs::path rel{std::string(relative)};
  if (rel.has_root_path()) return refuse("it is absolute");
  // This must come before lexically_normal, which would fold "a/../b" into "b" and hide the "..".
  for (const auto& part : rel)
    if (part == "..") return refuse("it climbs out with \"..\"");
  fs::path joined = (base / rel).lexically_normal();
  // Links inside the folder may still lead out of it: compare the resolved forms.
  const std::optional<fs::path> real_base = ResolveLinks(base), real = ResolveLinks(joined);
  if (!real_base || !real) return refuse("it cannot be resolved");
  if (!IsWithin(*real_base, *real)) return refuse("it resolves outside the folder");
  return joined;
}

bool IsInsideFolder(const fs::path& folder, const fs::path& path) {
  // An empty path names nothing, so it is refused here instead of being resolved.
  if (folder.empty() || path.empty()) return false;
  const std::optional<fs::path> real_folder = ResolveLinks(folder), real = ResolveLinks(path);
  return real_folder && real && IsWithin(*real_folder, *real);
}

std::string_view FileEventName(FileEvent event) {
  return event == FileEvent::Written ? "written" : "deleted";
}

Files::Files(Folders folders) : folders_(std::move(folders)) {}

bool Files::Confined(const Path& path, std::string_view what, bool entry) const {
  if (folders_.data.empty() && folders_.temporary.empty()) return true;
  // For an operation on the name itself, the last part is left unresolved. A link inside the data
  // folder that leads elsewhere can thus be deleted, while writing through it is refused.
  const fs::path place = entry ? path.parent_path() : path;
  for (const fs::path& root : {folders_.data, folders_.temporary})
    if (!root.empty() && IsInsideFolder(root, place.empty() ? fs::path(".") : place)) return true;
  FileError(what, path, "it resolves outside the data folder");
  return false;
}

bool Files::MayWrite(const Path& file, std::string_view what) const { return Confined(file, what, false); }

void Files::Report(const Path& path, FileEvent event) const {
  if (!hook_) return;
  std::string relative;
  if (!folders_.data.empty()) {
    std::error_code ec;
    // This comparison works on the text of the paths and follows no links. With data folder "/d",
    // the path "/d/a/../b.txt" is reported as "b.txt".
    fs::path root = fs::absolute(folders_.data, ec).lexically_normal();
    fs::path full = fs::absolute(path, ec).lexically_normal();
    if (!ec && IsWithin(root, full)) relative = full.lexically_relative(root).generic_string();
  }
  hook_(FileChange{path, relative, event});
}

bool Files::Exists(const Path& file) const {
  std::error_code ec;
  return fs::is_regular_file(file, ec);
}

std::optional<std::uintmax_t> Files::Size(const Path& file) const {
  std::error_code ec;
  if (!fs::is_regular_file(file, ec)) {
    FileError("Cannot size", file, "no such file");
    return std::nullopt;
  }
  auto size = fs::file_size(file, ec);
  if (ec) {
    FileError("Cannot size", file, ec.message());
    return std::nullopt;
  }
  return size;
}

std::optional<Bytes> Files::ReadFirstBytes(const Path& file, std::size_t count) const {
  std::error_code ec;
  if (!fs::is_regular_file(file, ec)) {
    FileError("Cannot read", file, "no such file");
    return std::nullopt;
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    FileError("Cannot read", file, std::strerror(errno));
    return std::nullopt;
  }
  Bytes bytes;
  std::uintmax_t size = fs::file_size(file, ec);
  // The smaller of request and file size: 16 bytes asked of a 10-byte file give 10, and that is no
  // error.
  bytes.resize(static_cast<std::size_t>(std::min<std::uintmax_t>(count, ec ? 0 : size)));
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // The size was taken before reading, so a file that shrank in between fails here instead of
  // returning a buffer padded with zeros.
  if (in.gcount() != static_cast<std::streamsize>(bytes.size())) {
    FileError("Cannot read", file, "it ended early");
    return std::nullopt;
  }
  return bytes;
}

std::optional<Bytes> Files::ReadAllBytes(const Path& file) const {
  // -1 converts to the largest size_t, so the file's own size becomes the limit.
  return ReadFirstBytes(file, static_cast<std::size_t>(-1));
}

std::optional<std::string> Files::ReadText(const Path& file) const {
  auto bytes = ReadAllBytes(file);
  if (!bytes) return std::nullopt;
  auto starts = [&](std::initializer_list<std::uint8_t> mark) {
    return bytes->size() >= mark.size() && std::equal(mark.begin(), mark.end(), bytes->begin());
  };
  // The four-byte marks first: UTF-32LE begins with the UTF-16LE mark.
  if (starts({0xFF, 0xFE, 0x00, 0x00})) return Convert(*bytes, 4, "UTF-32LE", file);
  if (starts({0x00, 0x00, 0xFE, 0xFF})) return Convert(*bytes, 4, "UTF-32BE", file);
  if (starts({0xFF, 0xFE})) return Convert(*bytes, 2, "UTF-16LE", file);
  if (starts({0xFE, 0xFF})) return Convert(*bytes, 2, "UTF-16BE", file);
  std::size_t skip = starts({0xEF, 0xBB, 0xBF}) ? 3 : 0;
  return std::string(bytes->begin() + static_cast<std::ptrdiff_t>(skip), bytes->end());
}

std::optional<FileTime> Files::LastWriteTime(const Path& file) const {
  std::error_code ec;
  auto time = fs::last_write_time(file, ec);
  if (ec) {
    FileError("Cannot read the write time of", file, ec.message());
    return std::nullopt;
  }
  // The file clock may count from another epoch than the system clock, so the value has to be
  // converted, not copied.
  return std::chrono::file_clock::to_sys(time);
}

namespace {

using Fill = std::function<std::string(int fd, const std::string& temp)>;

// Fills a temporary file beside `file`, makes it durable when asked and renames it over
// `file`. Logs nothing: the reason it failed (the temporary gone, `file` as it was), or empty.
std::string ReplaceFile(const fs::path& file, WriteSync sync, const Fill& fill) {
  std::error_code ec;
  // A path ending in a separator, such as "a/b/", has an empty file name and would give a
  // temporary without a target name.
  if (file.filename().empty() || fs::is_directory(file, ec)) return "it names a folder";
  std::string temp;
  int fd = MakeTemporaryBeside(file, temp);
  if (fd < 0) return std::strerror(errno);
  std::string why = fill(fd, temp);
  const bool durable = sync == WriteSync::Durable;
  // The contents must reach the disk before the rename. Otherwise a power loss could leave the new
  // name on a file whose data never arrived.
  if (why.empty() && durable && SyncToDisk(fd) != 0) why = std::strerror(errno);
  // close can report a write error that was held back until now, so its result counts too. An
  // earlier reason is kept, being nearer the cause.
  if (::close(fd) != 0 && why.empty()) why = std::strerror(errno);
  if (why.empty() && ::rename(temp.c_str(), file.c_str()) != 0) why = std::strerror(errno);
  if (!why.empty()) {
    ::unlink(temp.c_str());
    return why;
  }
  // This comes after the rename, since it is the changed folder entry that has to be stored.
  if (durable) SyncFolder(file.parent_path());
  return {};
}

}  // namespace

std::uint64_t DiskSyncCount() { return g_disk_syncs.load(std::memory_order_relaxed); }

std::string WriteFileAtomically(const fs::path& file, std::span<const std::uint8_t> bytes, WriteSync sync) {
  return ReplaceFile(file, sync, [&](int fd, const std::string&) {
    return WriteAll(fd, bytes) ? std::string() : std::string(std::strerror(errno));
  });
}

// Differs from SyncFolder in reporting the outcome. Without Durable it returns before opening the
// folder, so a missing one goes unnoticed then.
std::string SyncFolderAs(const fs::path& folder, WriteSync sync) {
  if (sync != WriteSync::Durable) return {};
  int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return std::strerror(errno);
  // The reason is copied before close, which may overwrite errno.
  std::string why = SyncToDisk(fd) != 0 ? std::strerror(errno) : "";
  ::close(fd);
  return why;
}

bool Files::ReplaceAtomically(const Path& file, std::string_view what, WriteSync sync, const Fill& fill) {
  std::error_code ec;
  if (file.filename().empty() || fs::is_directory(file, ec)) {
    FileError(what, file, "it names a folder");
    return false;
  }
  // The folder holding the name is checked, because the rename replaces a link at `file` and does
  // not write to what it leads to.
  if (!Confined(file, what, true)) return false;
  const std::string why = ReplaceFile(file, sync, fill);
  if (!why.empty()) {
    FileError(what, file, why);
    return false;
  }
  Report(file, FileEvent::Written);
  return true;
}

bool Files::WriteBytes(const Path& file, std::span<const std::uint8_t> bytes) {
  return WriteBytes(file, bytes, default_sync_);
}

bool Files::WriteBytes(const Path& file, std::span<const std::uint8_t> bytes, WriteSync sync) {
  return ReplaceAtomically(file, "Cannot write", sync, [&](int fd, const std::string&) {
    return WriteAll(fd, bytes) ? std::string() : std::string(std::strerror(errno));
  });
}

bool Files::WriteText(const Path& file, std::string_view utf8) {
  return WriteBytes(file,
                    std::span(reinterpret_cast<const std::uint8_t*>(utf8.data()), utf8.size()));
}

bool Files::Copy(const Path& from, const Path& to) {
  std::error_code ec;
  if (!fs::is_regular_file(from, ec)) {
    FileError("Cannot copy", from, "no such file");
    return false;
  }
  // The folder check applies to `to`; the source may lie anywhere readable. The joined text lives
  // until the call returns, so passing it as a view is sound.
  return ReplaceAtomically(to, "Cannot copy " + Quoted(from) + " to", default_sync_,
                           [&](int, const std::string& temp) {
                             std::error_code copy_ec;
                             // The temporary already exists as an empty file, and without
                             // overwrite_existing copy_file would fail on it.
                             fs::copy_file(from, temp, fs::copy_options::overwrite_existing,
                                           copy_ec);
                             return copy_ec ? copy_ec.message() : std::string();
                           });
}

bool Files::Delete(const Path& file) {
  std::error_code ec;
  // The status of the name itself, links not followed: a link to a folder can be deleted as a
  // link, and a dangling one still counts as present.
  auto status = fs::symlink_status(file, ec);
  if (!fs::exists(status)) return false;
  if (fs::is_directory(status)) {
    FileError("Cannot delete", file, "it is a folder");
    return false;
  }
  if (!Confined(file, "Cannot delete", true)) return false;
  // remove gives false without an error code when the file was already gone, that is, when
  // something else deleted it after the status was read.
  if (!fs::remove(file, ec) || ec) {
    FileError("Cannot delete", file, ec ? ec.message() : "it vanished");
    return false;
  }
  Report(file, FileEvent::Deleted);
  return true;
}

bool Files::Rename(const Path& from, const Path& to) {
  std::error_code ec;
  if (!fs::exists(fs::symlink_status(from, ec))) {
    FileError("Cannot rename", from, "no such file");
    return false;
  }
  // Both ends are checked by their holding folders, as a rename moves a link and not its target. A
  // refused `from` skips the second check, so one error is logged.
  if (!Confined(from, "Cannot rename", true) || !Confined(to, "Cannot rename " + Quoted(from) + " to", true))
    return false;
  // RENAME_NOREPLACE checks and renames in one step; no window in which `to` could appear.
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) != 0) {
    std::string why = errno == EEXIST ? "the target exists" : std::strerror(errno);
    FileError("Cannot rename " + Quoted(from) + " to", to, why);
    return false;
  }
  if (default_sync_ == WriteSync::Durable) SyncFolder(to.parent_path());
  // A hook sees a rename as two events, the old name deleted and then the new one written.
  Report(from, FileEvent::Deleted);
  Report(to, FileEvent::Written);
  return true;
}

bool Files::SetLastWriteTime(const Path& file, FileTime time) {
  // Setting the time follows links, so here the resolved file itself must lie inside the folders,
  // not just its name. The change hook is not told.
  if (!Confined(file, "Cannot set the write time of", false)) return false;
  std::error_code ec;
  fs::last_write_time(file, std::chrono::file_clock::from_sys(time), ec);
  if (ec) {
    FileError("Cannot set the write time of", file, ec.message());
    return false;
  }
  return true;
}

bool Files::FolderExists(const Path& folder) const {
  std::error_code ec;
  return fs::is_directory(folder, ec);
}

bool Files::CreateFolder(const Path& folder) {
  if (!Confined(folder, "Cannot create folder", false)) return false;
  std::error_code ec;
  fs::create_directories(folder, ec);
  // create_directories returns false for a folder that already exists, so success is judged by the
  // folder being there.
  if (ec || !fs::is_directory(folder)) {
    FileError("Cannot create folder", folder, ec ? ec.message() : "a file has that name");
    return false;
  }
  return true;
}

bool Files::DeleteFolder(const Path& folder) {
  std::error_code ec;
  // A link to a folder is not a folder by this status, so it is refused and what it leads to stays
  // untouched.
  auto status = fs::symlink_status(folder, ec);
  if (!fs::exists(status)) return false;
  if (!fs::is_directory(status)) {
    FileError("Cannot delete folder", folder, "it is not a folder");
    return false;
  }
  if (!Confined(folder, "Cannot delete folder", false)) return false;
  fs::remove_all(folder, ec);
  if (ec) {
    FileError("Cannot delete folder", folder, ec.message());
    return false;
  }
  Report(folder, FileEvent::Deleted);
  return true;
}

std::vector<fs::path> Files::ListFiles(const Path& folder) const { return List(folder, false); }

namespace {

// A name MakeTemporaryBeside gives: ".<target>.tmp-" and six letters or digits.
bool IsOurTemporary(const std::string& name) {
  // The shortest name that passes has 13 characters: the dot, one of the target, five of the mark
  // and six unique ones. This also keeps the subtraction below from wrapping around.
  if (name.size() < 1 + kTemporaryMark.size() + kTemporaryUnique + 1 || name[0] != '.') return false;
  // For ".a.tmp-Xy12Z9" this is 13 - 6 - 5 = 2, where ".tmp-" begins. Counting from the end lets
  // the target's own name contain the mark.
  const std::size_t mark = name.size() - kTemporaryUnique - kTemporaryMark.size();
  if (name.compare(mark, kTemporaryMark.size(), kTemporaryMark) != 0) return false;
  // The parameter is unsigned because isalnum is undefined for negative char values, which bytes
  // above 127 can be.
  return std::all_of(name.end() - kTemporaryUnique, name.end(),
                     [](unsigned char c) { return std::isalnum(c) != 0; });
}

}  // namespace

std::vector<fs::path> RemoveLeftoverTemporariesOf(const fs::path& target) {
  std::vector<fs::path> removed;
  const std::string prefix = "." + target.filename().string();
  std::error_code ec;
  const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
  for (auto it = fs::directory_iterator(folder, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
    const std::string name = it->path().filename().string();
    // The exact length keeps other targets' files out. For target "a" it is 13, while
    // ".a.b.tmp-Xy12Z9", left by a write to "a.b", has 15 and also starts with ".a". Links are
    // tested separately, since is_regular_file follows them.
    if (name.size() != prefix.size() + kTemporaryMark.size() + kTemporaryUnique || !name.starts_with(prefix) ||
        !IsOurTemporary(name) || it->is_symlink(ec) || !it->is_regular_file(ec))
      continue;
    std::error_code remove_ec;
    // A file that cannot be removed is passed over without a log and is simply missing from the
    // result.
    if (fs::remove(it->path(), remove_ec)) removed.push_back(it->path());
  }
  return removed;
}

std::vector<fs::path> Files::RemoveLeftoverTemporaries() {
  std::vector<fs::path> removed;
  for (const fs::path& given : {folders_.data, folders_.temporary}) {
    std::error_code ec;
    // The folder itself may be a link (a data folder given as one); the links below it are
    // never followed.
    const fs::path root = given.empty() ? given : fs::canonical(given, ec);
    // canonical fails for a folder that does not exist yet, which is skipped without an error. The
    // returned paths lie below this resolved root, so they may differ in form from the folder
    // given.
    if (root.empty() || ec || !fs::is_directory(fs::symlink_status(root, ec))) continue;
    for (auto it = fs::recursive_directory_iterator(root, fs::directory_options::skip_permission_denied, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
      if (!it->is_regular_file(ec) || it->is_symlink(ec) || !IsOurTemporary(it->path().filename().string()))
        continue;
      std::error_code remove_ec;
      // Removals here are not passed to the change hook, as the temporaries were never reported as
      // written.
      if (fs::remove(it->path(), remove_ec))
        removed.push_back(it->path());
      else
        FileError("Cannot delete the leftover temporary file", it->path(), remove_ec.message());
    }
  }
  return removed;
}
std::vector<fs::path> Files::ListFolders(const Path& folder) const { return List(folder, true); }

}  // namespace eng
