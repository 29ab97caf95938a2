#pragma once
// Kinds of resources: a name ("template"), the suffix that ends their files
// (".template.json"), the loader that makes the asset and, optionally, a check that
// validates a file without making anything (for kinds whose loader lives in a module not
// yet loaded, or that would be costly to build). Modules register their kinds with
// Resources::RegisterKind.

#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/res/asset.h"
#include "engine/res/content_cache.h"
#include "engine/res/json_reader.h"

namespace eng {

class Resources;
class Runtime;

// What a loader is given: the resource, its file, and where its faults go.
class LoadSource {
 public:
  // With `bytes`, the file's bytes come from there (a bundle's file) instead of full_path.
  LoadSource(Resources& resources, Runtime& runtime, std::string path, std::string file,
             std::string full_path, ContentFaults& faults, const std::string* bytes = nullptr);

  const std::string& Path() const { return path_; }  // "UI/Atlas/Main"
  const std::string& File() const { return faults_.file; }  // "UI/Atlas/Main.atlas.json"
  const std::string& FullPath() const { return full_path_; }  // as the system takes it
  Resources& GetResources() const { return resources_; }
  Runtime& GetRuntime() const { return runtime_; }
  const FileFaults& Faults() const { return faults_; }
  void Fault(const JsonPointer& at, std::string message) const { faults_.Add(at, std::move(message)); }
  bool HasFaults() const { return faults_.faults->Count() > mark_; }

  // The file's bytes; a fault when it cannot be read.
  std::optional<std::string> ReadBytes() const;
  // The file parsed as JSON; a fault when it cannot be read or parsed.
  std::optional<nlohmann::json> ReadJson() const;
  // The same, shared: a file unchanged since it was parsed in this runtime is neither read
  // nor parsed again (ContentCache). None with a fault when it cannot be read or parsed.
  std::shared_ptr<const nlohmann::json> ReadSharedJson() const;
  // What `make` builds from the file's bytes, shared the same way. None with a fault when
  // the file cannot be read; none when `make` refuses the bytes (it reports why).
  template <class T>
  std::shared_ptr<const T> ReadCached(const ContentCache::Maker<T>& make) const {
    return Cache().Get<T>(full_path_, bytes_, [this] { return ReadBytes(); }, make);
  }

 private:
  ContentCache& Cache() const;

  Resources& resources_;
  Runtime& runtime_;
  std::string path_;
  std::string full_path_;
  FileFaults faults_;
  std::size_t mark_;
  const std::string* bytes_;
};

using AssetLoader = std::function<std::unique_ptr<Asset>(const LoadSource&)>;
using ContentCheck = std::function<void(const LoadSource&)>;

struct AssetKind {
  std::string name;
  std::string suffix;
  AssetLoader load;    // empty: nothing loads this kind yet (its files are still checked)
  ContentCheck check;  // empty: checking a file loads it
};

class KindRegistry {
 public:
  // Adds a kind, or replaces the kind of that name. Two kinds may not share a suffix.
  void Register(AssetKind kind);
  const AssetKind* Find(std::string_view name) const;
  // The kind whose suffix ends `file_name` (the longest such suffix), or nullptr.
  const AssetKind* ForFile(std::string_view file_name) const;
  const std::vector<AssetKind>& All() const { return kinds_; }

 private:
  std::vector<AssetKind> kinds_;
};

}  // namespace eng
