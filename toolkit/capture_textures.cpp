#include "toolkit/capture_textures.h"

#include <string>

#include "engine/core/check.h"
#include "engine/render/texture.h"
#include "engine/res/resources.h"
#include "framework/app/framework_runtime.h"

namespace {

eng::Texture2D* LoadTextureOfPath(std::string_view path) {
  eng::Resources& resources = eng::Resources::Of(FrameworkRuntime());
  if (!resources.Exists(path, eng::Texture2D::AssetKind())) return nullptr;
  return resources.Load<eng::Texture2D>(path);  // a file that does not decode is reported by name
}

// Only what the resources loaded and nobody holds goes: the stamp may also be a picture
// some widget or material keeps showing.
void ReleaseTexture(eng::Texture2D* texture) {
  if (texture->Path().empty() || texture->Holds() > 0) return;
  eng::Resources::Of(FrameworkRuntime()).Release(texture);
}

}  // namespace

CaptureTextureLoader& CaptureTextureLoader::Of() { return FrameworkState<CaptureTextureLoader>(); }

eng::Texture2D* LoadCaptureTexture(std::string_view path) {
  const CaptureTextureLoader& loader = CaptureTextureLoader::Of();
  eng::Texture2D* texture = loader.load ? loader.load(path) : LoadTextureOfPath(path);
  eng::Check(texture != nullptr, "YxUtils: no texture at " + std::string(path) + "; the capture has no watermark");
  return texture;
}

void UnloadCaptureTexture(eng::Texture2D* texture) {
  if (!texture) return;
  const CaptureTextureLoader& loader = CaptureTextureLoader::Of();
  if (loader.unload)
    loader.unload(texture);
  else
    ReleaseTexture(texture);
}
