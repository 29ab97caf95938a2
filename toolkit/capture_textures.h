#pragma once
// Textures by resources path for the capture's watermark stamp: loaded for one capture and
// unloaded after it. The default loads the resources' texture of the path and releases it
// after, unless something holds it; the run may install another loader.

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
