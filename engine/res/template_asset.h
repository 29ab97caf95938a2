#pragma once
// Templates (object trees copied by Instantiate) and scene files, as loaded resources.
// Both keep the checked tree of their file; objects are made from it on each copy or load.

#include <memory>

#include "engine/res/asset.h"
#include "engine/res/asset_kinds.h"
#include "engine/res/content_tree.h"

namespace eng {

class TemplateAsset final : public Asset {
 public:
  explicit TemplateAsset(ContentTree tree) : tree_(std::move(tree)) {}
  static const char* AssetKind() { return "template"; }
  const char* KindName() const override { return "Template"; }
  const ContentTree& Tree() const { return tree_; }
  const ObjectNode& Root() const { return tree_.roots.front(); }

 private:
  ContentTree tree_;
};

class SceneAsset final : public Asset {
 public:
  explicit SceneAsset(ContentTree tree) : tree_(std::move(tree)) {}
  static const char* AssetKind() { return "scene"; }
  const char* KindName() const override { return "SceneFile"; }
  const ContentTree& Tree() const { return tree_; }

 private:
  ContentTree tree_;
};

std::unique_ptr<Asset> LoadTemplateAsset(const LoadSource& source);
std::unique_ptr<Asset> LoadSceneAsset(const LoadSource& source);

}  // namespace eng
