#pragma once
// Render textures: targets that cameras and 2D draws render into, with an optional depth
// buffer. Their pixels exist while created: made by Allocate or on first use, dropped by
// Release (the next use makes them again, cleared). Temporary ones come from a per-runtime
// pool and go back to it; the active render target is per runtime (none: the screen).

#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/render/texture.h"

namespace eng {

class RenderTexture final : public Texture {
 public:
  // Depth bits are 0 (no depth buffer), 16, 24 or 32. An invalid size or depth logs an error
  // and gives none. The pixels are made on first use (or by Allocate).
  static RenderTexture* Create(Runtime& rt, int width, int height, int depth_bits = 24,
                               PixelFormat format = PixelFormat::ARGB32, std::string name = "");

  const char* KindName() const override { return "RenderTexture"; }

  // The size it is made at, whether created or not.
  int TargetWidth() const { return width_; }
  int TargetHeight() const { return height_; }
  int DepthBits() const { return depth_bits_; }
  PixelFormat Format() const { return format_; }
  bool IsCreated() const { return created_; }
  bool IsTemporary() const { return temporary_; }

  // Kept for callers that set them; headless they change nothing.
  bool srgb = false;
  bool power_of_two = false;
  bool use_mipmap = false;

  // Makes the pixels (transparent black) and depth buffer (cleared to the far plane); true
  // when they already exist.
  bool Allocate();
  // Drops the pixels and the depth buffer.
  void Release();
  // Changes the size; refused with an error while created.
  bool SetSize(int width, int height);

  // The pixels to draw into, made first when needed.
  Image& Target();
  // Made transparent black and not handed out to draw into since (by Target): a clear to
  // transparent black would change nothing.
  bool StillBlank() const { return blank_; }
  // One float a pixel (0 near .. 1 far), rows bottom-up; empty without depth bits or
  // before the texture is created. Filled far at the first use, not at creation: many
  // textures (paint boards, captures) are never drawn into with depth.
  std::vector<float>& DepthBuffer();

  // A created texture of that size, depth and format from the runtime's pool (an idle one
  // when there is one, with whatever it held); give it back with ReleaseTemporary.
  static RenderTexture* GetTemporary(Runtime& rt, int width, int height, int depth_bits = 0,
                                     PixelFormat format = PixelFormat::ARGB32);
  // Returns a temporary texture to the pool; an error for one that is not temporary.
  static void ReleaseTemporary(RenderTexture* texture);

  // The runtime's active render target: none means the screen.
  static RenderTexture* Active(Runtime& rt);
  static void SetActive(Runtime& rt, RenderTexture* texture);

 private:
  friend class TemporaryTexturePool;
  RenderTexture(Runtime& rt, std::string name) : Texture(rt, std::move(name)) {}

  int width_ = 0;
  int height_ = 0;
  int depth_bits_ = 0;
  PixelFormat format_ = PixelFormat::ARGB32;
  bool created_ = false;
  bool temporary_ = false;
  bool blank_ = false;
  std::vector<float> depth_;
};

// Remembers the active render target and restores it when it goes.
class ActiveTargetScope {
 public:
  explicit ActiveTargetScope(Runtime& rt);
  ActiveTargetScope(Runtime& rt, RenderTexture* target);  // also makes `target` active
  ~ActiveTargetScope();
  ActiveTargetScope(const ActiveTargetScope&) = delete;
  ActiveTargetScope& operator=(const ActiveTargetScope&) = delete;

 private:
  Runtime& rt_;
  Ref<RenderTexture> previous_;
};

}  // namespace eng
