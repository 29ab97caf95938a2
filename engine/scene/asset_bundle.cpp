/*
 * Gives a bundle archive a Resources of its own, with the game's asset kinds copied in and the
 * game's Resources passed along beside the archive, and offers it to Scenes as a place to find
 * scenes. Loads and copies of templates go through that Resources. Copies and adopted entities are
 * remembered by Ref, so that Unload acts on those that still exist. Unload does its work once;
 * after it Load fails its check.
 */
#include "engine/scene/asset_bundle.h"

#include "engine/res/instantiate.h"
#include "engine/res/template_asset.h"
#include "engine/scene/build_list.h"
#include "engine/scene/scenes.h"

namespace eng {

std::unique_ptr<AssetBundle> AssetBundle::LoadFromFile(Runtime& rt, const std::filesystem::path& file) {
  std::string error;
  std::optional<BundleArchive> archive = BundleArchive::ReadFile(file, error);
  if (!archive) {
    rt.GetLog().Write(LogLevel::Error, error);
    return nullptr;
  }
  return std::make_unique<AssetBundle>(rt, std::move(*archive), file.string());
}

AssetBundle::AssetBundle(Runtime& rt, BundleArchive archive, std::string name)
    : rt_(rt),
      name_(std::move(name)),
      archive_(std::make_shared<const BundleArchive>(std::move(archive))),
      resources_(std::make_unique<Resources>(rt, false)) {
  Resources& game = Resources::Of(rt);
  // The kinds are copied once, at construction: one the game registers later is not carried over.
  for (const AssetKind& k : game.Kinds().All()) resources_->RegisterKind(k.name, k.suffix, k.load, k.check);
  resources_->SetRoot(name_);  // named in messages only: the files come from the archive
  resources_->SetArchive(archive_, &game);
  Scenes::Of(rt).AddSceneSource(*resources_);
}

// Scenes holds the plain address of resources_, so the unload must come before the members are
// destroyed.
AssetBundle::~AssetBundle() { Unload(false); }

Asset* AssetBundle::Load(std::string_view path, std::string_view kind) {
  if (!Check(!unloaded_, "the bundle " + name_ + " is unloaded")) return nullptr;
  return resources_->Load(path, kind);
}

TemplateAsset* AssetBundle::FindTemplate(std::string_view name_or_path) {
  // FileOf puts the kind's suffix behind the path "x"; dropping that one character leaves the
  // suffix alone.
  const std::string suffix = resources_->FileOf("x", TemplateAsset::AssetKind()).substr(1);
  for (const std::string& file : archive_->Paths()) {
    if (!file.ends_with(suffix)) continue;
    const std::string path = file.substr(0, file.size() - suffix.size());
    const std::size_t slash = path.rfind('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    // "ui/door" answers to "ui/door" and to "door"; the first match in the archive's order is
    // loaded.
    if (path == name_or_path || name == name_or_path) return Load<TemplateAsset>(path);
  }
  return nullptr;
}

std::string AssetBundle::MainPath() const {
  const AssetKind* kind = resources_->Kinds().ForFile(archive_->Main());
  return kind ? archive_->Main().substr(0, archive_->Main().size() - kind->suffix.size()) : std::string();
}

std::string AssetBundle::MainKind() const {
  const AssetKind* kind = resources_->Kinds().ForFile(archive_->Main());
  return kind ? kind->name : std::string();
}

Object* AssetBundle::Instantiate(const TemplateAsset& tmpl, Object* parent) {
  Object* copy = eng::Instantiate(rt_, *resources_, tmpl, parent);
  if (copy) copies_.emplace_back(copy);
  return copy;
}

void AssetBundle::Adopt(Entity* made) {
  if (made) adopted_.emplace_back(made);
}

std::vector<std::string> AssetBundle::SceneNames() const {
  const std::string prefix = std::string(kSceneFolder) + "/";
  std::vector<std::string> names;
  // "scenes/Town.scene.json" has 22 characters; less 7 for the prefix and 11 for the suffix, 4
  // remain: "Town". A further slash, as in "scenes/a/b.scene.json", rules a file out.
  for (const std::string& file : archive_->Paths())
    if (file.starts_with(prefix) && file.ends_with(kSceneSuffix) && file.find('/', prefix.size()) == std::string::npos)
      names.push_back(file.substr(prefix.size(), file.size() - prefix.size() - std::string_view(kSceneSuffix).size()));
  return names;
}

void AssetBundle::Unload(bool unloadAllLoadedObjects) {
  if (unloaded_) return;
  unloaded_ = true;
  // Find, unlike Of, makes no Scenes where there is none. Loads still waiting on these resources
  // fail here, before the assets are released.
  if (Scenes* scenes = rt_.GetServices().Find<Scenes>()) scenes->RemoveSceneSource(*resources_);
  if (unloadAllLoadedObjects)
    for (const Ref<Object>& copy : copies_)
      if (Object* o = copy.Get()) rt_.Destroy(o);
  copies_.clear();
  // Adopted entities go whatever the flag says, and at once, while the copies above are only
  // marked with Destroy.
  for (const Ref<Entity>& made : adopted_)
    if (Entity* e = made.Get()) rt_.DestroyImmediate(e);
  adopted_.clear();
  resources_->ReleaseAll();
}

}  // namespace eng
