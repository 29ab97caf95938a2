/*
 * Brings a resource file's bytes to its loader and picks the kind a file belongs to. A LoadSource
 * takes bytes from the caller's buffer or from disk, parses them on request and records failures
 * as faults against its file. Shared reads pass through the runtime's ContentCache, which is
 * handed ReadBytes and the parser as callbacks.
 */
#include "engine/res/asset_kinds.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

#include "engine/core/runtime.h"

namespace eng {
namespace {

// A regular file's bytes, read straight into the string: one open, one status and the reads its
// size asks for (a stream adds a buffer of its own and two seeks to learn the size). None when
// it cannot be opened, is no regular file, or gives fewer bytes than its status said.
std::optional<std::string> ReadWholeFile(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  std::string bytes(static_cast<std::size_t>(st.st_size), '\0');
  // A read may return less than asked: of 10 bytes, 6 may come first, then 4 at offset 6. An empty
  // file skips the loop and yields an empty string, not none.
  for (std::size_t done = 0; done < bytes.size();) {
    const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    // Zero means the file ended before its stated size; without this exit the loop would never
    // finish.
    if (n <= 0) return std::nullopt;
    done += static_cast<std::size_t>(n);
  }
  return bytes;
}

}  // namespace

// The fault list may already hold entries, so `mark_` records its count for HasFaults to see only
// later ones. `bytes` is kept as a pointer and must outlive this object.
LoadSource::LoadSource(Resources& resources, Runtime& runtime, std::string path, std::string file,
                       std::string full_path, ContentFaults& faults, const std::string* bytes)
    : resources_(resources),
      runtime_(runtime),
      path_(std::move(path)),
      full_path_(std::move(full_path)),
      faults_{std::move(file), &faults},
      mark_(faults.Count()),
      bytes_(bytes) {}

std::optional<std::string> LoadSource::ReadBytes() const {
  if (bytes_) return *bytes_;
  std::optional<std::string> bytes = ReadWholeFile(full_path_);
  if (!bytes) Fault(JsonPointer(), "cannot be read");
  return bytes;
}

std::optional<nlohmann::json> LoadSource::ReadJson() const {
  std::optional<std::string> bytes = ReadBytes();
  if (!bytes) return std::nullopt;
  return ParseJson(*bytes, faults_);
}

ContentCache& LoadSource::Cache() const { return runtime_.Service<ContentCache>(); }

std::shared_ptr<const nlohmann::json> LoadSource::ReadSharedJson() const {
  return ReadCached<nlohmann::json>([this](const std::string& bytes) -> ContentCache::Made<nlohmann::json> {
    std::size_t cost = 0;
    std::optional<nlohmann::json> parsed = ParseJson(bytes, faults_, &cost);
    if (!parsed) return {};
    return {std::make_shared<const nlohmann::json>(std::move(*parsed)), cost};
  });
}

void KindRegistry::Register(AssetKind kind) {
  if (kind.name.empty() || kind.suffix.empty()) throw std::invalid_argument("a resource kind needs a name and a suffix");
  // Checked before anything changes, so a throw leaves the registry as it was.
  for (const auto& k : kinds_)
    if (k.name != kind.name && k.suffix == kind.suffix)
      throw std::invalid_argument("the resource kinds " + k.name + " and " + kind.name + " share the suffix " +
                                  kind.suffix);
  for (auto& k : kinds_)
    if (k.name == kind.name) {
      k = std::move(kind);
      return;
    }
  // Growth can move the elements, invalidating pointers that Find and ForFile returned earlier.
  kinds_.push_back(std::move(kind));
}

const AssetKind* KindRegistry::Find(std::string_view name) const {
  for (const auto& k : kinds_)
    if (k.name == name) return &k;
  return nullptr;
}

const AssetKind* KindRegistry::ForFile(std::string_view file_name) const {
  const AssetKind* best = nullptr;
  for (const auto& k : kinds_)
    if (file_name.size() > k.suffix.size() && file_name.ends_with(k.suffix) &&
        (!best || k.suffix.size() > best->suffix.size()))
      best = &k;
  return best;
}

}  // namespace eng
