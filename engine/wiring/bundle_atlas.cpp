/*
 * Looks in the runtime's atlas library first and loads through the bundle only on a miss. Just the
 * newly loaded atlas is handed to the bundle, so an atlas already held keeps its lifetime. Without
 * a current runtime the result is null.
 */
#include "engine/wiring/bundle_atlas.h"

#include "engine/res/asset_field.h"
#include "engine/scene/asset_bundle.h"
#include "engine/ui/ui_atlas.h"

namespace eng {
namespace {

// Lets the atlas loader read its files through the bundle's resources.
class BundleFieldContext final : public ContentFieldContext {
 public:
  explicit BundleFieldContext(AssetBundle& bundle) : bundle_(bundle) {}
  Asset* LoadAsset(std::string_view path, std::string_view kind) override { return bundle_.Load(path, kind); }
  // Drops the callback without ever calling it.
  void DeferObject(const std::string&, std::function<void(Object*)>) override {}

 private:
  AssetBundle& bundle_;
};

}  // namespace

Atlas* LoadBundleAtlas(AssetBundle& bundle, std::string_view path) {
  Runtime* rt = Runtime::Current();
  if (!rt) return nullptr;
  AtlasLibrary& library = rt->Service<AtlasLibrary>();
  if (Atlas* held = library.Find(path)) return held;
  BundleFieldContext context(bundle);
  Atlas* atlas = library.Load(path, &context);
  bundle.Adopt(atlas);
  return atlas;
}

}  // namespace eng
