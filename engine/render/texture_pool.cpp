/*
 * Lends out render textures and takes them back for reuse. Get prefers a matching idle entry and
 * creates a texture only when there is none; Release marks the entry idle and stamps the frame,
 * and Trim destroys entries idle for too long. Textures can also be destroyed from outside, so
 * these three first drop dead entries.
 */
#include "engine/render/texture_pool.h"

#include <algorithm>
#include <string>

#include "engine/core/check.h"
#include "engine/core/runtime.h"
#include "engine/render/render_texture.h"

namespace eng {

RenderTexture* TemporaryTexturePool::Get(int width, int height, int depth_bits,
                                         PixelFormat format) {
  // The loop below dereferences each entry's texture, which must therefore be alive.
  ForgetDestroyed();
  const std::uint64_t frame = rt_.GetClock().FrameCount();
  for (Entry& entry : entries_) {
    RenderTexture* t = entry.texture.Get();
    // Formats are compared by how they are stored, so two that share a storage format can share a
    // texture.
    if (entry.in_use || t->TargetWidth() != width || t->TargetHeight() != height ||
        t->DepthBits() != depth_bits || StorageFormat(t->Format()) != StorageFormat(format)) {
      continue;
    }
    entry.in_use = true;
    entry.last_used = frame;
    // Reused textures go through Allocate just as new ones do.
    t->Allocate();
    return t;
  }
  const std::string name = "TempBuffer " + std::to_string(entries_.size() + 1) + " " +
                           std::to_string(width) + "x" + std::to_string(height);
  RenderTexture* made = RenderTexture::Create(rt_, width, height, depth_bits, format, name);
  if (made == nullptr) return nullptr;
  made->temporary_ = true;
  made->Allocate();
  entries_.push_back(Entry{Ref<RenderTexture>(made), true, frame});
  return made;
}

bool TemporaryTexturePool::Release(RenderTexture* texture) {
  ForgetDestroyed();
  for (Entry& entry : entries_) {
    if (entry.texture.Get() != texture) continue;
    if (!Check(entry.in_use, "ReleaseTemporary: \"" + texture->GetName() +
                                 "\" was already given back", LogLevel::Warning)) {
      return false;
    }
    // The texture itself is kept; the stamp starts its idle time.
    entry.in_use = false;
    entry.last_used = rt_.GetClock().FrameCount();
    return true;
  }
  return Check(false, "ReleaseTemporary: \"" + texture->GetName() +
                          "\" is not a temporary render texture");
}

void TemporaryTexturePool::Trim() {
  ForgetDestroyed();
  const std::uint64_t frame = rt_.GetClock().FrameCount();
  std::vector<Ref<RenderTexture>> stale;
  std::erase_if(entries_, [&](const Entry& entry) {
    // A texture given back at frame 100 survives frame 115 (15 is not more than 15) and goes at
    // 116.
    const bool old = !entry.in_use && frame - entry.last_used > kIdleFrames;
    if (old) stale.push_back(entry.texture);
    return old;
  });
  // Destruction waits until the entries are out of the list, so none happens while erase_if is
  // moving them. Each reference is checked again, as an earlier destruction may have ended it.
  for (const Ref<RenderTexture>& texture : stale) {
    if (RenderTexture* t = texture.Get()) rt_.DestroyImmediate(t);
  }
}

int TemporaryTexturePool::InUseCount() const {
  return static_cast<int>(std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) {
    // Being const, the count cannot drop dead entries, so it skips them.
    return e.in_use && e.texture.Alive();
  }));
}

int TemporaryTexturePool::IdleCount() const {
  return static_cast<int>(std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) {
    return !e.in_use && e.texture.Alive();
  }));
}

void TemporaryTexturePool::ForgetDestroyed() {
  std::erase_if(entries_, [](const Entry& entry) { return !entry.texture.Alive(); });
}

}  // namespace eng
