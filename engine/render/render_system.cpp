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
  if (RenderTexture* target = active_.Get()) return target->Target();
  return ScreenImage();
}

Image& RenderSystem::ScreenImage() {
  const Screen& screen = rt_.Service<Screen>();
  if (screen_.Width() != screen.Width() || screen_.Height() != screen.Height()) {
    screen_.Reinitialize(screen.Width(), screen.Height(), PixelFormat::RGBA8);
  }
  return screen_;
}

std::vector<float>& RenderSystem::ScreenDepth() {
  const Image& image = ScreenImage();
  const std::size_t size =
      static_cast<std::size_t>(image.Width()) * static_cast<std::size_t>(image.Height());
  if (screen_depth_.size() != size) screen_depth_.assign(size, 1.0f);
  return screen_depth_;
}

Camera* RenderSystem::CurrentCamera() const {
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

void RenderSystem::AddWidgetSource(WidgetDrawSource* source) {
  if (std::find(widget_sources_.begin(), widget_sources_.end(), source) == widget_sources_.end()) {
    widget_sources_.push_back(source);
  }
}

void RenderSystem::RemoveWidgetSource(WidgetDrawSource* source) {
  std::erase(widget_sources_, source);
}

void RenderSystem::RenderScreen() {
  {
    // Black, and the depth far, in bands on the pool.
    Image& screen = ScreenImage();
    RasterRecording recording(screen, GetWorkerPool());
    ClearRaster(screen, {IntRect{0, 0, screen.Width(), screen.Height()}, true, Color32{0, 0, 0, 255},
                         ScreenDepth().data(), 1.0f});
    recording.Flush();
  }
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
}

Image RenderSystem::CaptureScreen() {
  RenderScreen();
  return ScreenImage().Converted(PixelFormat::RGB8);
}

void RenderSystem::Render() {
  pool_.Trim();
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

CameraRenderScope::~CameraRenderScope() { system_.rendering_.pop_back(); }

}  // namespace eng
