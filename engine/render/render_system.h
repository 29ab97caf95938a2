#pragma once
// The runtime's rendering service: the active render target, the screen's picture, the pool
// of temporary render textures, the camera being rendered, and the render phase of the
// frame. Headless, nothing is drawn unless asked: a camera renders when Camera::Render is
// called, when a render or a screen capture is asked for this frame (drawn in the frame's
// render phase), or in every render phase while RenderEveryFrame is on.

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/render/image.h"
#include "engine/render/render_texture.h"
#include "engine/render/texture_pool.h"

namespace eng {

class Camera;
class TextImageCache;
class WidgetDrawSource;
class WorkerPool;

class RenderSystem final : public FrameSystem {
 public:
  explicit RenderSystem(Runtime& rt);
  ~RenderSystem() override;
  RenderSystem(const RenderSystem&) = delete;
  RenderSystem& operator=(const RenderSystem&) = delete;

  // The runtime's render system, made on first use.
  static RenderSystem& Of(Runtime& rt) { return rt.Service<RenderSystem>(); }

  // --- targets ---
  RenderTexture* ActiveTarget() const { return active_.Get(); }
  void SetActiveTarget(RenderTexture* target) { active_ = target; }
  // The pixels the active target holds: its own (made on use), or the screen's picture.
  Image& ActiveImage();
  // The screen's picture (RGBA8) and depth buffer, at the screen's size: remade, cleared,
  // when the screen's size changes. Screen cameras render into it.
  Image& ScreenImage();
  std::vector<float>& ScreenDepth();
  TemporaryTexturePool& Temporaries() { return pool_; }

  // --- cameras ---
  // Renders the camera at once (also from inside another camera's render hooks). A camera
  // asked to render inside its own render logs an error and is skipped.
  void RenderCamera(Camera& camera);
  // The camera being rendered (the innermost one), or none outside every render.
  Camera* CurrentCamera() const;
  // Renders the camera in this frame's render phase (asking twice renders once).
  void RequestRender(Camera& camera);
  // In this frame's render phase, after the requested renders: what the screen shows.
  void RequestScreenCapture(std::function<void(const Image&)> done);
  // Every enabled camera by depth onto the screen's picture, cleared to opaque black first;
  // cameras drawing into textures go before those drawing to the screen.
  void RenderScreen();
  // RenderScreen, then the screen's picture as RGB8: what the screen shows.
  Image CaptureScreen();
  void SetRenderEveryFrame(bool on) { every_frame_ = on; }
  bool RenderEveryFrame() const { return every_frame_; }

  // The threads a camera's picture is drawn on, band by band (the shared pool unless set;
  // the pool must outlive the system or be unset). The pixels never depend on it.
  void SetWorkerPool(WorkerPool* pool) { worker_pool_ = pool; }
  WorkerPool& GetWorkerPool() const;

  // Per-render switches that hooks set and restore around a render of their own.
  bool invert_culling = false;
  int pixel_light_count = 4;  // kept for the callers; nothing is lit headless
  static bool SupportsImageEffects() { return true; }

  // --- widgets and text ---
  // The widget toolkit hands its draw items to every camera render through these.
  void AddWidgetSource(WidgetDrawSource* source);
  void RemoveWidgetSource(WidgetDrawSource* source);
  const std::vector<WidgetDrawSource*>& WidgetSources() const { return widget_sources_; }
  TextImageCache& TextImages() { return *text_; }

  Runtime& GetRuntime() const { return rt_; }

  void Render() override;

 private:
  friend class CameraRenderScope;

  // The screen's picture and depth at the screen's size, as they stand (a pending clear
  // not made).
  Image& SizedScreen();
  std::vector<float>& SizedScreenDepth();
  // Clears the screen to black and far at once (what RenderScreen starts with).
  void ClearScreen();

  Runtime& rt_;
  Ref<RenderTexture> active_;
  Image screen_;
  std::vector<float> screen_depth_;
  // RenderScreen's clear, not yet made: made by the first access to the screen's pixels or
  // depth, or taken over by a camera that clears all of the screen itself.
  bool screen_clear_pending_ = false;
  TemporaryTexturePool pool_;
  std::vector<Ref<Camera>> rendering_;  // the cameras being rendered, innermost last
  std::vector<Ref<Camera>> requested_;
  std::vector<std::function<void(const Image&)>> captures_;
  bool every_frame_ = false;
  WorkerPool* worker_pool_ = nullptr;
  std::vector<WidgetDrawSource*> widget_sources_;
  std::unique_ptr<TextImageCache> text_;
};

// Pushes a camera as the one being rendered (Camera::Current) for its lifetime.
class CameraRenderScope {
 public:
  CameraRenderScope(RenderSystem& system, Camera& camera);
  ~CameraRenderScope();
  CameraRenderScope(const CameraRenderScope&) = delete;
  CameraRenderScope& operator=(const CameraRenderScope&) = delete;

 private:
  RenderSystem& system_;
};

}  // namespace eng
