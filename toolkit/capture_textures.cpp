#include "toolkit/capture_textures.h"

#include <memory>
#include <string>

#include "engine/core/check.h"
#include "engine/render/texture.h"
#include "engine/render/texture_file.h"
#include "engine/res/resources.h"
#include "framework/framework_runtime.h"

namespace {

eng::Texture2D* LoadTextureOfPath(std::string_view path) {
  eng::Runtime& rt = FrameworkRuntime();
  eng::Resources& resources = eng::Resources::Of(rt);
  if (!resources.Exists(path, "texture")) return nullptr;
  std::string error;
  std::unique_ptr<eng::Texture2D> texture =
      eng::LoadTextureFile(rt, resources.Root() / resources.FileOf(path, "texture"), std::string(path), error);
  if (!eng::Check(texture != nullptr, "YxUtils: " + error)) return nullptr;
  return static_cast<eng::Texture2D*>(rt.Store().Insert(std::move(texture)));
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
    FrameworkRuntime().DestroyImmediate(texture);
}
