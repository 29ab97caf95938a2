#include "engine/res/asset_kinds.h"

#include <fstream>
#include <stdexcept>

#include "engine/core/runtime.h"

namespace eng {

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
  std::ifstream in(full_path_, std::ios::binary | std::ios::ate);
  std::streamoff size = in ? static_cast<std::streamoff>(in.tellg()) : -1;
  std::string bytes;
  if (size >= 0) {
    bytes.resize(static_cast<std::size_t>(size));
    in.seekg(0);
    in.read(bytes.data(), size);
  }
  if (size < 0 || !in) {
    Fault(JsonPointer(), "cannot be read");
    return std::nullopt;
  }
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
    std::optional<nlohmann::json> parsed = ParseJson(bytes, faults_);
    if (!parsed) return {};
    const std::size_t cost = JsonMemory(*parsed);
    return {std::make_shared<const nlohmann::json>(std::move(*parsed)), cost};
  });
}

void KindRegistry::Register(AssetKind kind) {
  if (kind.name.empty() || kind.suffix.empty()) throw std::invalid_argument("a resource kind needs a name and a suffix");
  for (const auto& k : kinds_)
    if (k.name != kind.name && k.suffix == kind.suffix)
      throw std::invalid_argument("the resource kinds " + k.name + " and " + kind.name + " share the suffix " +
                                  kind.suffix);
  for (auto& k : kinds_)
    if (k.name == kind.name) {
      k = std::move(kind);
      return;
    }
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
