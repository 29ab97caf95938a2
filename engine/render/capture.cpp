/*
 * Hands rendered pixels back to the caller: the two screen functions go through the runtime's
 * RenderSystem, while the camera one redirects a single camera, renders it and reads the result
 * through the active render target.
 */
#include "engine/render/capture.h"

#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/render/texture.h"

namespace eng {

Image CaptureScreen(Runtime& rt) { return RenderSystem::Of(rt).CaptureScreen(); }

std::optional<std::vector<std::uint8_t>> CaptureScreenPng(Runtime& rt, std::string* error,
                                                          PngCompression compression) {
  RenderSystem& system = RenderSystem::Of(rt);
  system.RenderScreen();
  return EncodePng(system.ScreenImage(), error, compression, PngChannels::Rgb);
}

bool CaptureCamera(Camera& camera, RenderTexture& target, Texture2D& into) {
  Runtime& rt = camera.GetRuntime();
  // Both objects are looked up again through these references after Render; a null camera skips
  // the restore, and a null target returns false before `into` is touched.
  const Ref<Camera> self(&camera);
  const Ref<RenderTexture> previous(camera.TargetTexture());
  const Ref<RenderTexture> kept(&target);
  camera.SetTargetTexture(&target);
  camera.Render();
  if (Camera* c = self.Get()) c->SetTargetTexture(previous.Get());
  RenderTexture* read_from = kept.Get();
  if (read_from == nullptr) return false;
  ActiveTargetScope scope(rt, read_from);
  const bool whole = into.ReadPixels(
      Rect(0.0f, 0.0f, static_cast<float>(read_from->TargetWidth()),
           static_cast<float>(read_from->TargetHeight())),
      0, 0);
  into.Apply();
  return whole;
}

}  // namespace eng
