#pragma once
// Resources by path: one per runtime (Resources::Of(rt)), reading the files of a content
// root folder. A resource is named by its path without extension and its kind
// ("UI/Atlas/Main", "atlas" -> <root>/UI/Atlas/Main.atlas.json); content/README.md lists
// the kinds and their files.
//
// Loading the same path and kind again gives the same asset until it is released; a
// released asset's handles read as none and a later load makes a fresh one.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/res/asset.h"
#include "engine/res/asset_kinds.h"

namespace eng {

class BundleArchive;

// An asynchronous release of unreferenced assets; done at the end of the frame after
// the one it was asked in at the latest.
class AssetOperation {
 public:
  bool IsDone() const { return done_; }
  float Progress() const { return done_ ? 1.0f : 0.0f; }
  int Released() const { return released_; }

 private:
  friend class Resources;
  bool done_ = false;
  int released_ = 0;
};

class Resources final : public FrameSystem {
 public:
  // With `frame_system`, it joins the runtime's frame (for asynchronous releases). The
  // kinds of RegisterContentKinds are registered.
  explicit Resources(Runtime& rt, bool frame_system = true);
  ~Resources() override;
  Resources(const Resources&) = delete;
  Resources& operator=(const Resources&) = delete;

  // The runtime's resources, made on first use.
  static Resources& Of(Runtime& rt);

  // The content root folder ("content" by default).
  void SetRoot(std::filesystem::path root) { root_ = std::move(root); }
  const std::filesystem::path& Root() const { return root_; }

  // Reads the files of a bundle instead of the root folder. A path the bundle holds in no kind
  // loads through `fallback` (the game's own content) when one is given.
  void SetArchive(std::shared_ptr<const BundleArchive> archive, Resources* fallback = nullptr);
  const BundleArchive* Archive() const { return archive_.get(); }

  // Adds a kind of resource or replaces the kind of that name (see AssetKind).
  void RegisterKind(std::string name, std::string suffix, AssetLoader loader, ContentCheck check = {});
  const KindRegistry& Kinds() const { return kinds_; }

  // The asset of that kind at `path`, loaded on first use. None with a warning when no
  // file holds it; none when only other kinds are at that path; none with an error per
  // fault (naming the file and the JSON pointer) when its file is faulty.
  Asset* Load(std::string_view path, std::string_view kind);
  template <class T>
  T* Load(std::string_view path) {
    return dynamic_cast<T*>(Load(path, T::AssetKind()));
  }
  // The loaded asset, without loading.
  Asset* Find(std::string_view path, std::string_view kind) const;
  // Whether a file of that kind exists for the path.
  bool Exists(std::string_view path, std::string_view kind) const;
  // The file of a resource, relative to the root ("UI/Atlas/Main.atlas.json"); empty for
  // an unknown kind or a path that is no resource path.
  std::string FileOf(std::string_view path, std::string_view kind) const;

  // Releases an asset at once (loaded or made at run time).
  void Release(Asset* asset);
  // Releases every loaded asset that no AssetRef holds, again while that frees more;
  // returns how many went.
  int UnloadUnused();
  // The same at the end of this frame.
  std::shared_ptr<AssetOperation> UnloadUnusedAsync();
  // Releases every loaded asset, held or not.
  void ReleaseAll();
  std::size_t LoadedCount() const;

  // Checking: faults are added to `sink` instead of being logged, and missing files are
  // not warned about (the file that refers to them reports them). nullptr logs again.
  void SetFaultSink(ContentFaults* sink) { sink_ = sink; }
  bool Checking() const { return sink_ != nullptr; }

  // A resource path is relative, '/'-separated, without empty, "." or ".." parts.
  static bool IsResourcePath(std::string_view path);

 public:
  // The frame's scene-load phase: the runtime calls it.
  void ApplySceneLoads() override;

 private:
  static std::string Key(std::string_view path, std::string_view kind);
  // The same key made in `key`, whose buffer a caller may keep from one look-up to the next.
  static void MakeKey(std::string& key, std::string_view path, std::string_view kind);
  // `file` (relative to the root) as the system takes it.
  std::string FullPathOf(const std::string& file) const;
  bool HoldsFile(const std::string& file) const;
  bool HoldsFile(const std::string& file, const std::string& full) const;  // full: FullPathOf(file)
  // The fallback when this source holds `path` in no kind.
  Resources* FallbackFor(std::string_view path) const;
  void Report(const ContentFaults& faults);

  Runtime& rt_;
  std::filesystem::path root_ = "content";
  KindRegistry kinds_;
  std::unordered_map<std::string, Ref<Asset>> cache_;
  std::string lookup_key_;  // Load's key of a cache look-up, made in place (MakeKey)
  std::vector<const std::string*> loading_;  // the keys of the loads under way, each its Load's own
  std::vector<std::shared_ptr<AssetOperation>> pending_unloads_;
  ContentFaults* sink_ = nullptr;
  std::shared_ptr<const BundleArchive> archive_;
  Resources* fallback_ = nullptr;
};

}  // namespace eng
