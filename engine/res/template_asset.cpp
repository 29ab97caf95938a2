/*
 * Makes template and scene assets by moving the tree read from the source into a new asset;
 * without a tree they return null, which Resources::Load treats as a failed load.
 */
#include "engine/res/template_asset.h"

#include "engine/res/content_reader.h"

namespace eng {

std::unique_ptr<Asset> LoadTemplateAsset(const LoadSource& source) {
  std::optional<ContentTree> tree = ReadTemplateTree(source);
  if (!tree) return nullptr;
  return std::make_unique<TemplateAsset>(std::move(*tree));
}

std::unique_ptr<Asset> LoadSceneAsset(const LoadSource& source) {
  std::optional<ContentTree> tree = ReadSceneTree(source);
  if (!tree) return nullptr;
  return std::make_unique<SceneAsset>(std::move(*tree));
}

}  // namespace eng
