#pragma once
// Textures by resources path for the capture's watermark stamp: loaded for one capture and
// unloaded after it. The default reads the texture file of the path ("<path>.png" below the
// resources' root) into a texture of its own; the run may install another loader.

#include <functional>
#include <string_view>

namespace eng {
class Texture2D;
}

struct CaptureTextureLoader {
  std::function<eng::Texture2D*(std::string_view path)> load;
  std::function<void(eng::Texture2D* texture)> unload;

  // The current run's loader.
  static CaptureTextureLoader& Of();
};

// None, with an error naming the path, when there is no texture there.
eng::Texture2D* LoadCaptureTexture(std::string_view path);
void UnloadCaptureTexture(eng::Texture2D* texture);
