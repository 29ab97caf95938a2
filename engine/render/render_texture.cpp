/*
 * Keeps a render target's size and format apart from its pixels, which exist only between Allocate
 * and Release. Target makes the pixels on demand and ends the blank state; DepthBuffer fills the
 * depth later still, and only for a created texture with depth bits. Temporary textures and the
 * active target are held by the runtime's RenderSystem, to which the static calls forward.
 * ActiveTargetScope saves that target and puts it back.
 */
#include "engine/render/render_texture.h"

#include <string>

#include "engine/core/check.h"
#include "engine/core/runtime.h"
#include "engine/render/render_system.h"

namespace eng {
namespace {

bool ValidTargetSize(int width, int height, std::string_view name) {
  return Check(width > 0 && height > 0 && width <= Image::kMaxDimension &&
                   height <= Image::kMaxDimension,
               "RenderTexture \"" + std::string(name) + "\": invalid size " +
                   std::to_string(width) + " x " + std::to_string(height));
}

}  // namespace

RenderTexture* RenderTexture::Create(Runtime& rt, int width, int height, int depth_bits,
                                     PixelFormat format, std::string name) {
  if (!ValidTargetSize(width, height, name)) return nullptr;
  if (!Check(depth_bits == 0 || depth_bits == 16 || depth_bits == 24 || depth_bits == 32,
             "RenderTexture \"" + name + "\": depth bits " + std::to_string(depth_bits) +
                 " (0, 16, 24 or 32)")) {
    return nullptr;
  }
  // The name is moved from here on, so both checks, whose messages read it, come first.
  std::unique_ptr<RenderTexture> made(new RenderTexture(rt, std::move(name)));
  made->width_ = width;
  made->height_ = height;
  made->depth_bits_ = depth_bits;
  made->format_ = format;
  made->wrap_mode = TextureWrapMode::Clamp;
  return static_cast<RenderTexture*>(rt.Store().Insert(std::move(made)));
}

bool RenderTexture::Allocate() {
  if (created_) return true;
  // On failure created_ stays false, so the next call tries again.
  if (!image_.Reinitialize(width_, height_, format_)) return false;
  created_ = true;
  blank_ = true;
  return true;
}

std::vector<float>& RenderTexture::DepthBuffer() {
  // An empty buffer means not filled yet: 640 x 480 gives 307200 floats of 1, and later calls
  // return them as last written. Widening before the multiplication keeps the product out of int.
  if (created_ && depth_bits_ > 0 && depth_.empty())
    depth_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), 1.0f);
  return depth_;
}

void RenderTexture::Release() {
  image_ = Image();
  blank_ = false;
  depth_.clear();
  // clear() alone keeps the capacity; this asks for the memory back.
  depth_.shrink_to_fit();
  created_ = false;
}

bool RenderTexture::SetSize(int width, int height) {
  // New numbers over existing pixels would leave image_ and depth_ at the old size.
  if (!Check(!created_, "RenderTexture \"" + GetName() +
                            "\": the size of a created texture cannot change; release it first")) {
    return false;
  }
  if (!ValidTargetSize(width, height, GetName())) return false;
  width_ = width;
  height_ = height;
  return true;
}

Image& RenderTexture::Target() {
  Allocate();
  blank_ = false;  // whoever holds the pixels may write them
  return image_;
}

RenderTexture* RenderTexture::GetTemporary(Runtime& rt, int width, int height, int depth_bits,
                                           PixelFormat format) {
  return RenderSystem::Of(rt).Temporaries().Get(width, height, depth_bits, format);
}

void RenderTexture::ReleaseTemporary(RenderTexture* texture) {
  if (!Check(texture != nullptr, "ReleaseTemporary: no texture", LogLevel::Warning)) return;
  RenderSystem::Of(texture->GetRuntime()).Temporaries().Release(texture);
}

RenderTexture* RenderTexture::Active(Runtime& rt) { return RenderSystem::Of(rt).ActiveTarget(); }

void RenderTexture::SetActive(Runtime& rt, RenderTexture* texture) {
  RenderSystem::Of(rt).SetActiveTarget(texture);
}

ActiveTargetScope::ActiveTargetScope(Runtime& rt)
    : rt_(rt), previous_(RenderSystem::Of(rt).ActiveTarget()) {}

// The delegated constructor runs first, so previous_ is read before `target` replaces it.
ActiveTargetScope::ActiveTargetScope(Runtime& rt, RenderTexture* target) : ActiveTargetScope(rt) {
  RenderSystem::Of(rt).SetActiveTarget(target);
}

ActiveTargetScope::~ActiveTargetScope() {
  // Find, unlike Of, does not make the service, so a scope ending without one restores nothing.
  if (RenderSystem* system = rt_.GetServices().Find<RenderSystem>()) {
    system->SetActiveTarget(previous_.Get());
  }
}

}  // namespace eng
