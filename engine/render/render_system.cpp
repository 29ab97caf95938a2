/*
 * Holds the screen's picture and depth, the active target and the renders and captures asked for,
 * and works these off in Render. The screen's clear is lazy: RenderScreen only raises a flag, and
 * ScreenImage or ScreenDepth clears on first access, while the Sized accessors hand out the
 * buffers as they stand. Cameras are kept as Refs and looked up just before use, since rendering
 * one can run code that affects others.
 */
#include "engine/render/render_system.h"

#include <algorithm>

#include "engine/platform/worker_pool.h"
#include "engine/render/camera.h"
#include "engine/render/draw2d.h"
#include "engine/render/rasterizer.h"
#include "engine/render/screen.h"
#include "engine/render/text_cache.h"

namespace eng {

RenderSystem::RenderSystem(Runtime& rt)
    : rt_(rt), pool_(rt), text_(std::make_unique<TextImageCache>()) {
  rt_.AddSystem(this, SystemOrder::Render);
}

RenderSystem::~RenderSystem() { rt_.RemoveSystem(this); }

WorkerPool& RenderSystem::GetWorkerPool() const {
  return worker_pool_ != nullptr ? *worker_pool_ : WorkerPool::Shared();
}

Image& RenderSystem::ActiveImage() {
  // With no target to be had, drawing goes to the screen, through the accessor that first makes a
  // pending clear.
  if (RenderTexture* target = active_.Get()) return target->Target();
  return ScreenImage();
}

Image& RenderSystem::SizedScreen() {
  const Screen& screen = rt_.Service<Screen>();
  if (screen_.Width() != screen.Width() || screen_.Height() != screen.Height()) {
    screen_.Reinitialize(screen.Width(), screen.Height(), PixelFormat::RGBA8);
  }
  return screen_;
}

std::vector<float>& RenderSystem::SizedScreenDepth() {
  const Image& image = SizedScreen();
  const std::size_t size =
      static_cast<std::size_t>(image.Width()) * static_cast<std::size_t>(image.Height());
  if (screen_depth_.size() != size) screen_depth_.assign(size, 1.0f);
  return screen_depth_;
}

Image& RenderSystem::ScreenImage() {
  Image& screen = SizedScreen();
  // ClearScreen works on the same image, so the reference taken above stays good.
  if (screen_clear_pending_) ClearScreen();
  return screen;
}

std::vector<float>& RenderSystem::ScreenDepth() {
  // Called only for its effect: a pending clear covers depth as well as colour, so it has to
  // happen before the depth is handed out.
  ScreenImage();
  return SizedScreenDepth();
}

void RenderSystem::ClearScreen() {
  // Black, and the depth far, in bands on the pool.
  screen_clear_pending_ = false;
  // The Sized accessors ignore the flag; with it already lowered, nothing below can start a second
  // clear.
  Image& screen = SizedScreen();
  float* depth = SizedScreenDepth().data();
  // The recording sends the clear to this system's pool. Without one, ClearRaster would use the
  // shared pool whatever SetWorkerPool chose.
  RasterRecording recording(screen, GetWorkerPool());
  ClearRaster(screen, {IntRect{0, 0, screen.Width(), screen.Height()}, true, Color32{0, 0, 0, 255}, depth, 1.0f});
  // Flushed by hand because the recording's destructor swallows exceptions.
  recording.Flush();
}

Camera* RenderSystem::CurrentCamera() const {
  // Searched from the innermost out, passing over cameras that are gone: with A rendering B and B
  // destroyed meanwhile, the answer is A.
  for (auto it = rendering_.rbegin(); it != rendering_.rend(); ++it) {
    if (Camera* camera = it->Get()) return camera;
  }
  return nullptr;
}

void RenderSystem::RequestRender(Camera& camera) {
  for (const Ref<Camera>& r : requested_) {
    if (r.Get() == &camera) return;
  }
  requested_.emplace_back(&camera);
}

void RenderSystem::RequestScreenCapture(std::function<void(const Image&)> done) {
  captures_.push_back(std::move(done));
}

// The pointers are not owned, so a source has to be removed before it dies. Adding one twice keeps
// a single entry.
void RenderSystem::AddWidgetSource(WidgetDrawSource* source) {
  if (std::find(widget_sources_.begin(), widget_sources_.end(), source) == widget_sources_.end()) {
    widget_sources_.push_back(source);
  }
}

void RenderSystem::RemoveWidgetSource(WidgetDrawSource* source) {
  std::erase(widget_sources_, source);
}

void RenderSystem::RenderScreen() {
  // The screen goes black (and its depth far) before anything reads or draws it; when the first
  // camera to draw it clears all of it first, its own clear stands for this one.
  screen_clear_pending_ = true;
  // Cameras drawing into textures first, so that the screen's cameras show their pictures.
  std::vector<Ref<Camera>> to_texture, to_screen;
  for (Camera* camera : Camera::AllCameras(rt_)) {
    (camera->TargetTexture() != nullptr ? to_texture : to_screen).emplace_back(camera);
  }
  for (const auto* list : {&to_texture, &to_screen}) {
    for (const Ref<Camera>& camera : *list) {
      if (Camera* c = camera.Get()) RenderCamera(*c);
    }
  }
  // Still pending when no camera touched the screen, for example when all of them draw into
  // textures; the picture must turn black even so.
  if (screen_clear_pending_) ClearScreen();
}

Image RenderSystem::CaptureScreen() {
  RenderScreen();
  return ScreenImage().Converted(PixelFormat::RGB8);
}

void RenderSystem::Render() {
  pool_.Trim();
  // Taken out first, so a render requested while these are drawn waits for the next Render instead
  // of growing the list being walked.
  std::vector<Ref<Camera>> requested = std::move(requested_);
  requested_.clear();
  if (every_frame_) {
    RenderScreen();
  } else {
    for (const Ref<Camera>& camera : requested) {
      if (Camera* c = camera.Get()) RenderCamera(*c);
    }
  }
  if (captures_.empty()) return;
  // Emptied before the callbacks run, so one that asks for another capture gets it in a later
  // frame. All captures of this frame share one picture.
  std::vector<std::function<void(const Image&)>> captures = std::move(captures_);
  captures_.clear();
  const Image shot = CaptureScreen();
  for (const auto& done : captures) {
    rt_.Guard("screen capture", [&] { done(shot); });
  }
}

CameraRenderScope::CameraRenderScope(RenderSystem& system, Camera& camera) : system_(system) {
  system_.rendering_.emplace_back(&camera);
}

// Pops the last entry, whichever it is, so scopes must end in the reverse order of their making,
// as locals do.
CameraRenderScope::~CameraRenderScope() { system_.rendering_.pop_back(); }

}  // namespace eng
