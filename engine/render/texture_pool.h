#pragma once
// The pool behind RenderTexture::GetTemporary: textures handed out are in use until given
// back; idle ones are handed out again for the same size, depth and format, and destroyed
// once no one has asked for them for kIdleFrames frames.

#include <cstdint>
#include <vector>

#include "engine/core/ref.h"
#include "engine/render/image.h"

namespace eng {

class RenderTexture;
class Runtime;

class TemporaryTexturePool {
 public:
  static constexpr std::uint64_t kIdleFrames = 15;

  explicit TemporaryTexturePool(Runtime& rt) : rt_(rt) {}

  // None (with the error of RenderTexture::Create) for an invalid size or depth.
  RenderTexture* Get(int width, int height, int depth_bits, PixelFormat format);
  // False with an error when the texture is not one of the pool's in use.
  bool Release(RenderTexture* texture);
  // Destroys the idle textures last used more than kIdleFrames frames ago.
  void Trim();

  int InUseCount() const;
  int IdleCount() const;

 private:
  struct Entry {
    Ref<RenderTexture> texture;
    bool in_use = false;
    std::uint64_t last_used = 0;
  };
  void ForgetDestroyed();

  Runtime& rt_;
  std::vector<Entry> entries_;
};

}  // namespace eng
