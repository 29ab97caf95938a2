#include "engine/wiring/content_assets.h"

#include <string>
#include <vector>

#include "engine/anim/anim_assets.h"
#include "engine/fx/fx_assets.h"
#include "engine/render/render_kinds.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "engine/res/asset_field.h"
#include "engine/res/basic_assets.h"
#include "engine/res/resources.h"
#include "engine/ui/ui_atlas.h"

namespace eng {
namespace {

// The textures of the atlases made from content: an atlas lives as long as the runtime, so
// releasing unused assets must not take its picture away.
struct AtlasTextureHolds {
  std::vector<AssetRef<Texture2D>> textures;
};

// Through the content reader's resources when a content field asks, else the runtime's.
Asset* LoadThrough(Runtime& rt, FieldContext* context, std::string_view path, std::string_view kind) {
  return context ? LoadFieldAsset(*context, path, kind) : Resources::Of(rt).Load(path, kind);
}

Atlas* MakeContentAtlas(Runtime& rt, std::string_view path, FieldContext* context) {
  auto* asset = dynamic_cast<AtlasAsset*>(LoadThrough(rt, context, path, AtlasAsset::AssetKind()));
  if (!asset) return nullptr;
  Texture2D* texture = nullptr;
  if (!asset->TexturePath().empty()) {
    texture = dynamic_cast<Texture2D*>(LoadThrough(rt, context, asset->TexturePath(), Texture2D::AssetKind()));
    if (!texture) return nullptr;  // its load has named the file at fault
  }
  Atlas* atlas = Atlas::Create(rt, std::string(path));
  for (const AtlasAssetSprite& s : asset->Sprites())
    atlas->AddSprite(AtlasSprite{s.name, s.x, s.y, s.width, s.height});
  if (texture) {
    atlas->texture = TextureRef{Ref<Entity>(texture), texture->Width(), texture->Height()};
    rt.Service<AtlasTextureHolds>().textures.emplace_back(texture);
  }
  return atlas;
}

}  // namespace

void ConnectContentAssets(Runtime& rt) {
  RegisterRenderKinds(Resources::Of(rt));
  RegisterAnimationKinds(Resources::Of(rt));
  RegisterFxKinds(Resources::Of(rt));
  Runtime* runtime = &rt;
  rt.Service<AtlasLibrary>().SetLoader(
      [runtime](std::string_view path, FieldContext* context) { return MakeContentAtlas(*runtime, path, context); });
  // Renderers in content name their materials by resource path.
  SetMaterialPathLookup(rt, [runtime](std::string_view path) { return Resources::Of(*runtime).Load<Material>(path); });
}

}  // namespace eng
