#pragma once
// An asset bundle loaded from its file (bundle_archive.h): the content files it holds load
// through resources of their own, exactly as files below the content folder do, and a path
// the bundle does not hold loads from the game's content (so a bundle may use the game's
// shared pictures and templates without carrying them).
//
// Unloading releases every asset loaded from the bundle and, when asked, destroys every
// object instantiated from it; the bundle's scenes then stop being loadable by name.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/res/bundle_archive.h"
#include "engine/res/resources.h"

namespace eng {

class TemplateAsset;

class AssetBundle {
 public:
  // None, with an error naming the file and the fault, when it is no readable bundle.
  static std::unique_ptr<AssetBundle> LoadFromFile(Runtime& rt, const std::filesystem::path& file);
  // The same for a bundle already read.
  AssetBundle(Runtime& rt, BundleArchive archive, std::string name);
  ~AssetBundle();
  AssetBundle(const AssetBundle&) = delete;
  AssetBundle& operator=(const AssetBundle&) = delete;

  const std::string& Name() const { return name_; }
  const BundleArchive& Archive() const { return *archive_; }
  Resources& GetResources() { return *resources_; }

  // A resource held by the bundle (or, for a path it does not hold, by the game's content).
  Asset* Load(std::string_view path, std::string_view kind);
  template <class T>
  T* Load(std::string_view path) {
    return dynamic_cast<T*>(Load(path, T::AssetKind()));
  }
  // The template at a resource path, or the first template of the bundle whose name (the
  // path's last part) is `name_or_path`; none when there is none.
  TemplateAsset* FindTemplate(std::string_view name_or_path);
  // The resource path and kind of the main file; both empty without one.
  std::string MainPath() const;
  std::string MainKind() const;
  // A copy of a template of this bundle, counted as loaded from it.
  Object* Instantiate(const TemplateAsset& tmpl, Object* parent = nullptr);
  // Run-time assets made from the bundle's files (atlases) go with it.
  void Adopt(Entity* made);
  // The names of the scenes the bundle holds ("scenes/<name>.scene.json").
  std::vector<std::string> SceneNames() const;

  // Releases every asset loaded from the bundle (handles read as none) and, with
  // `unloadAllLoadedObjects`, destroys the copies made from it at the end of the frame.
  // The destructor unloads without destroying objects.
  void Unload(bool unloadAllLoadedObjects);

 private:
  Runtime& rt_;
  std::string name_;
  std::shared_ptr<const BundleArchive> archive_;
  std::unique_ptr<Resources> resources_;
  std::vector<Ref<Object>> copies_;
  std::vector<Ref<Entity>> adopted_;
  bool unloaded_ = false;
};

}  // namespace eng
