/*
 * Finds slot names, loads dress resources and changes the materials and children of scene objects.
 * Both material functions get the renderer through RendererOf and check the index against its
 * list, so a failed step leaves the object unchanged. A null object or an empty path is passed
 * over without a log, which lets callers hand in the result of a search directly.
 */
#include "characters/roles/dress_assets.h"

#include <vector>

#include "engine/core/log.h"
#include "engine/render/renderer.h"
#include "engine/res/resources.h"
#include "framework/app/framework_runtime.h"

namespace dress_assets {

// Starts at 1 so that an empty name cannot match the empty entry 0. The match is exact: among the
// princess's slots "Hair" gives 10 and "hair" gives 0.
int SlotIndex(std::span<const std::string_view> names, std::string_view name) {
  for (std::size_t i = 1; i < names.size(); ++i)
    if (names[i] == name) return static_cast<int>(i);
  return 0;
}

namespace {

// An empty path counts as nothing to load and stays quiet; only a path that leads to no asset is
// logged.
template <class T>
T* LoadAsset(const std::string& path) {
  if (path.empty()) return nullptr;
  T* asset = eng::Resources::Of(FrameworkRuntime()).Load<T>(path);
  if (!asset) eng::LogWarning(std::string("Dress: no ") + T::AssetKind() + " at " + path);
  return asset;
}

eng::Renderer* RendererOf(eng::Object* object) {
  if (!object) return nullptr;
  auto* renderer = object->GetComponent<eng::Renderer>();
  if (!renderer) eng::LogWarning("Dress: " + object->GetName() + " has no renderer");
  return renderer;
}

}  // namespace

eng::Material* LoadMaterial(const std::string& path) { return LoadAsset<eng::Material>(path); }

eng::Texture2D* LoadTexture(const std::string& path) { return LoadAsset<eng::Texture2D>(path); }

void ReplaceMaterial(eng::Object* object, int index, eng::Material* material) {
  eng::Renderer* renderer = RendererOf(object);
  if (!renderer || !material) return;
  std::vector<eng::Ref<eng::Material>> list = renderer->Materials();
  if (index < 0 || index >= static_cast<int>(list.size())) {
    eng::LogWarning("Dress: " + object->GetName() + " has no material " + std::to_string(index));
    return;
  }
  list[static_cast<std::size_t>(index)] = material;
  renderer->SetMaterials(std::move(list));
}

eng::Material* OwnMaterial(eng::Object* object, int index) {
  eng::Renderer* renderer = RendererOf(object);
  if (!renderer) return nullptr;
  const std::vector<eng::Ref<eng::Material>> list = renderer->Materials();
  if (index < 0 || index >= static_cast<int>(list.size())) {
    eng::LogWarning("Dress: " + object->GetName() + " has no material " + std::to_string(index));
    return nullptr;
  }
  return list[static_cast<std::size_t>(index)].Get();
}

void SetActive(eng::Object* object, bool active) {
  if (object) object->SetActive(active);
}

void RemoveChildren(eng::Object* parent) {
  if (!parent) return;
  // Loops over a copy, because SetParent takes each child out of the parent's own list during the
  // loop.
  const std::vector<eng::Object*> children = parent->Children();
  for (eng::Object* child : children) {
    child->SetActive(false);
    child->SetParent(nullptr, false);
    child->GetRuntime().Destroy(child);
  }
}

}  // namespace dress_assets
