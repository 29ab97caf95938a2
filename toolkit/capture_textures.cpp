#include "toolkit/capture_textures.h"

#include <string>

#include "engine/core/check.h"
#include "engine/render/texture.h"
#include "engine/res/resources.h"
#include "framework/framework_runtime.h"

CaptureTextureLoader& CaptureTextureLoader::Of() { return FrameworkState<CaptureTextureLoader>(); }

eng::Texture2D* LoadCaptureTexture(std::string_view path) {
  const CaptureTextureLoader& loader = CaptureTextureLoader::Of();
  eng::Texture2D* texture = nullptr;
  if (loader.load) {
    texture = loader.load(path);
  } else {
    eng::Resources& resources = eng::Resources::Of(FrameworkRuntime());
    if (resources.Exists(path, "texture")) texture = dynamic_cast<eng::Texture2D*>(resources.Load(path, "texture"));
  }
  eng::Check(texture != nullptr, "YxUtils: no texture at " + std::string(path) + "; the capture has no watermark");
  return texture;
}

void UnloadCaptureTexture(eng::Texture2D* texture) {
  if (!texture) return;
  const CaptureTextureLoader& loader = CaptureTextureLoader::Of();
  if (loader.unload) {
    loader.unload(texture);
  } else if (auto* asset = dynamic_cast<eng::Asset*>(texture)) {
    eng::Resources::Of(FrameworkRuntime()).Release(asset);
  }
}
