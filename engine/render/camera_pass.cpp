// RenderSystem::RenderCamera: one camera's view into its target. In order: the target is
// cleared as the camera's clear flags say; the will-render hooks of every object the camera
// sees run; renderers draw by render queue (transparent ones back to front, by sorting order
// first); the widget toolkit's items draw in depth order; the post-render hooks run; the
// image effects run over the picture.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <unordered_set>

#include "engine/core/check.h"
#include "engine/render/camera.h"
#include "engine/render/draw2d.h"
#include "engine/render/material_raster.h"
#include "engine/render/render_hooks.h"
#include "engine/render/render_system.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "engine/render/widget_draw.h"

namespace eng {
namespace {

// Calls `hook` on every enabled component of the object that implements Hook.
template <class Hook, class F>
void RunHooks(Runtime& rt, Object& object, const char* name, F&& hook) {
  std::vector<Ref<Component>> components(object.Components().begin(), object.Components().end());
  for (const Ref<Component>& ref : components) {
    Component* c = ref.Get();
    if (c == nullptr || !c->IsActiveAndEnabled()) continue;
    if (auto* h = dynamic_cast<Hook*>(c)) rt.Guard(c, name, [&] { hook(*h); });
  }
}

bool SeesLayer(const Camera& camera, int layer) {
  return ((static_cast<unsigned>(camera.culling_mask) >> static_cast<unsigned>(layer)) & 1u) != 0;
}

// The camera's rectangle on a target of that size, in whole pixels.
IntRect ViewportOf(const Camera& camera, int width, int height) {
  const float x0 = std::clamp(camera.rect.XMin(), 0.0f, 1.0f);
  const float y0 = std::clamp(camera.rect.YMin(), 0.0f, 1.0f);
  const float x1 = std::clamp(camera.rect.XMax(), 0.0f, 1.0f);
  const float y1 = std::clamp(camera.rect.YMax(), 0.0f, 1.0f);
  const int px = static_cast<int>(std::lround(x0 * width));
  const int py = static_cast<int>(std::lround(y0 * height));
  return {px, py, static_cast<int>(std::lround(x1 * width)) - px,
          static_cast<int>(std::lround(y1 * height)) - py};
}

// Held by the recording the camera draws with, so that each band is cleared just before
// its draws.
void ClearTarget(const Camera& camera, const RasterTarget& target) {
  const bool color = camera.clear_flags == CameraClear::Skybox ||
                     camera.clear_flags == CameraClear::SolidColor;
  const bool depth = camera.clear_flags != CameraClear::Nothing;
  if (!color && (!depth || target.depth == nullptr)) return;
  RasterClear clear;
  clear.rect = target.scissor;
  clear.clear_color = color;
  clear.color = ToColor32(camera.background_color);
  clear.depth = depth ? target.depth : nullptr;
  ClearRaster(*target.color, clear);
}

struct DrawCall {
  std::size_t geometry = 0;  // into the geometries drawn
  std::size_t slot = 0;      // the material's slot on its renderer: the submesh it draws
  Ref<Material> material;
  int queue = 0;
  int sorting_order = 0;
  float distance = 0.0f;  // along the camera's view
  std::size_t sequence = 0;
};

struct PreparedGeometry {
  std::vector<RasterVertex> vertices;
  const MeshGeometry* mesh = nullptr;
  CullMode cull = CullMode::Back;
  RenderGeometry source;
};

void Prepare(const RenderGeometry& g, const Mat4& view_projection, PreparedGeometry& out) {
  const MeshGeometry& mesh = *g.mesh;
  const Mat4 mvp = view_projection * g.local_to_world;
  out.vertices.resize(mesh.vertices.size());
  const bool has_uv = mesh.uv.size() == mesh.vertices.size();
  const bool has_colors = mesh.colors.size() == mesh.vertices.size();
  for (std::size_t i = 0; i < mesh.vertices.size(); ++i) {
    out.vertices[i] = {mvp * Vec4(mesh.vertices[i], 1.0f), has_uv ? mesh.uv[i] : Vec2(0.0f),
                       has_colors ? mesh.colors[i] : Color(1, 1, 1, 1)};
  }
  out.mesh = &mesh;
  out.source = g;
}

CullMode Inverted(CullMode cull, bool invert) {
  if (!invert || cull == CullMode::Off) return cull;
  return cull == CullMode::Back ? CullMode::Front : CullMode::Back;
}

// The renderers the camera sees, their will-render hooks run first.
std::vector<Ref<Renderer>> VisibleRenderers(Runtime& rt, const Camera& camera) {
  std::vector<Ref<Renderer>> visible;
  for (Renderer* r : rt.FindComponents<Renderer>()) {
    if (SeesLayer(camera, r->GetObject().Layer())) visible.emplace_back(r);
  }
  std::unordered_set<std::uint32_t> hooked;
  for (const Ref<Renderer>& ref : visible) {
    Renderer* r = ref.Get();
    if (r == nullptr || !hooked.insert(r->GetObject().Id().slot).second) continue;
    RunHooks<WillRenderObjectHook>(rt, r->GetObject(), "OnWillRenderObject",
                                   [](WillRenderObjectHook& h) { h.OnWillRenderObject(); });
  }
  return visible;
}

void DrawRenderers(RenderSystem& system, const Camera& camera, const RasterTarget& target,
                   const std::vector<Ref<Renderer>>& visible) {
  const Mat4 view = camera.WorldToCameraMatrix();
  const Mat4 view_projection = camera.ProjectionMatrix() * view;
  std::vector<PreparedGeometry> geometries;
  std::vector<DrawCall> calls;
  for (const Ref<Renderer>& ref : visible) {
    Renderer* r = ref.Get();
    if (r == nullptr || !r->IsActiveAndEnabled()) continue;
    RenderGeometry g;
    if (!r->GetRenderGeometry(g) || g.mesh == nullptr) continue;
    const float distance = (view * Vec4(r->GetTransform().Position(), 1.0f)).z;
    const std::vector<Ref<Material>>& materials = r->SharedMaterials();
    for (std::size_t slot = 0; slot < materials.size(); ++slot) {
      const Material* m = materials[slot].Get();
      if (m == nullptr) continue;
      calls.push_back({geometries.size(), slot, materials[slot], m->RenderQueue(), r->sorting_order,
                       distance, calls.size()});
    }
    geometries.emplace_back();
    Prepare(g, view_projection, geometries.back());
  }
  std::stable_sort(calls.begin(), calls.end(), [](const DrawCall& a, const DrawCall& b) {
    if (a.queue != b.queue) return a.queue < b.queue;
    if (!IsTransparentQueue(a.queue)) return false;
    if (a.sorting_order != b.sorting_order) return a.sorting_order < b.sorting_order;
    return a.distance > b.distance;
  });
  for (const DrawCall& call : calls) {
    const Material* m = call.material.Get();
    if (m == nullptr || !m->GetShader().Supported() || m->PassCount() == 0) continue;
    const PreparedGeometry& g = geometries[call.geometry];
    const RasterState state =
        RasterStateOf(*m, Inverted(g.source.cull, system.invert_culling));
    RasterTexture texture = MainTextureOf(*m);
    if (const Texture* own = g.source.main_texture) {
      texture.image = &own->GetImage();
      texture.repeat = own->wrap_mode == TextureWrapMode::Repeat;
    }
    DrawWithMaterial(target, state, g.vertices, SubmeshTriangles(*g.mesh, call.slot), texture, *m, 0);
  }
}

void DrawWidgets(RenderSystem& system, const Camera& camera, const RasterTarget& target) {
  std::vector<WidgetDrawItem> items;
  const std::vector<WidgetDrawSource*> sources = system.WidgetSources();
  for (WidgetDrawSource* source : sources) source->CollectWidgetDraws(camera, items);
  if (!items.empty()) DrawWidgetItems(system, camera, target, items);
}

// Runs the camera's image effects over `picture` (the camera's view, viewport-sized);
// returns the texture holding the result, a temporary of the pool.
RenderTexture* RunImageEffects(Runtime& rt, Camera& camera, RenderTexture* picture) {
  RunHooks<ImageEffectHook>(rt, camera.GetObject(), "OnRenderImage", [&](ImageEffectHook& h) {
    RenderTexture* next = RenderTexture::GetTemporary(rt, picture->TargetWidth(),
                                                      picture->TargetHeight(), 0,
                                                      picture->Format());
    ClearImage(next->Target(), Color());
    try {
      h.OnRenderImage(*picture, *next);
    } catch (...) {
      RenderTexture::ReleaseTemporary(next);  // the picture so far goes on to the next effect
      throw;
    }
    RenderTexture::ReleaseTemporary(picture);
    picture = next;
  });
  return picture;
}

bool HasImageEffects(const Camera& camera) {
  for (Component* c : camera.GetObject().Components()) {
    if (c->IsActiveAndEnabled() && dynamic_cast<ImageEffectHook*>(c) != nullptr) return true;
  }
  return false;
}

}  // namespace

void RenderSystem::RenderCamera(Camera& camera) {
  for (const Ref<Camera>& r : rendering_) {
    if (!Check(r.Get() != &camera, "Camera \"" + camera.GetName() +
                                       "\" is asked to render inside its own render; skipped")) {
      return;
    }
  }
  Ref<Camera> self(&camera);
  CameraRenderScope scope(*this, camera);
  const Ref<RenderTexture> target_ref(camera.TargetTexture());
  // The hooks run before anything is drawn; they may move, retarget or destroy things.
  const std::vector<Ref<Renderer>> visible = VisibleRenderers(rt_, camera);
  if (self.Get() == nullptr) return;
  if (!Check((target_ref.IsNull() || target_ref.Alive()) &&
                 camera.TargetTexture() == target_ref.Get(),
             "Camera \"" + camera.GetName() +
                 "\": its target changed while its objects prepared to render; skipped")) {
    return;
  }
  RenderTexture* target_texture = target_ref.Get();
  if (target_texture == nullptr && screen_clear_pending_) {
    // A camera that clears the colour and depth of the whole screen, before anything else it
    // draws, overwrites all that the screen's pending clear would write: it need not be made.
    const Image& screen = SizedScreen();
    const IntRect whole{0, 0, screen.Width(), screen.Height()};
    const bool clears_colour =
        camera.clear_flags == CameraClear::Skybox || camera.clear_flags == CameraClear::SolidColor;
    if (clears_colour && !whole.Empty() && ViewportOf(camera, whole.width, whole.height) == whole &&
        !HasImageEffects(camera)) {
      screen_clear_pending_ = false;
    }
  }
  Image& target_image = target_texture != nullptr ? target_texture->Target() : ScreenImage();
  const IntRect viewport = ViewportOf(camera, target_image.Width(), target_image.Height());
  if (viewport.Empty()) return;

  // With image effects the view is drawn into a picture of its own, then processed.
  RenderTexture* picture = nullptr;
  if (HasImageEffects(camera)) {
    picture = RenderTexture::GetTemporary(rt_, viewport.width, viewport.height, 24,
                                          target_texture != nullptr ? target_texture->Format()
                                                                    : PixelFormat::RGBA8);
  }
  RasterTarget target;
  std::vector<float> scratch_depth;
  if (picture != nullptr) {
    // A camera that keeps the colour it draws over starts from what its rectangle shows (a
    // pooled picture holds whatever it held), so its effects work over the picture so far.
    if (camera.clear_flags == CameraClear::DepthOnly || camera.clear_flags == CameraClear::Nothing) {
      FlushRasterRecordings();
      picture->Target().SetPixels(
          target_image.GetPixels(viewport.x, viewport.y, viewport.width, viewport.height));
    }
    target.color = &picture->Target();
    target.depth = picture->DepthBuffer().data();
    target.viewport = {0, 0, viewport.width, viewport.height};
  } else {
    target.color = &target_image;
    std::vector<float>* depth =
        target_texture != nullptr ? &target_texture->DepthBuffer() : &ScreenDepth();
    if (depth->empty()) {
      // A target without a depth buffer still draws with one, for this render only.
      scratch_depth.assign(
          static_cast<std::size_t>(target_image.Width()) * target_image.Height(), 1.0f);
      depth = &scratch_depth;
    }
    target.depth = depth->data();
    target.viewport = viewport;
  }
  target.scissor = target.viewport;

  {
    ActiveTargetScope active(rt_, picture != nullptr ? picture : target_texture);
    // A camera rendered from inside another's render goes after what that one holds.
    FlushRasterRecordings();
    {
      // The clear, renderers and widgets are held and drawn at once in bands of rows on the pool.
      RasterRecording recording(*target.color, GetWorkerPool());
      ClearTarget(camera, target);
      DrawRenderers(*this, camera, target, visible);
      DrawWidgets(*this, camera, target);
      recording.Flush();
    }
    RunHooks<PostRenderHook>(rt_, camera.GetObject(), "OnPostRender",
                             [](PostRenderHook& h) { h.OnPostRender(); });
  }
  if (picture == nullptr) return;
  if (self.Get() == nullptr) {
    RenderTexture::ReleaseTemporary(picture);
    return;
  }
  RenderTexture* result = RunImageEffects(rt_, camera, picture);
  // The processed picture goes into the camera's rectangle (the 2D draw works y down).
  Image& destination = self.Get() != nullptr && camera.TargetTexture() != nullptr
                           ? camera.TargetTexture()->Target()
                           : ScreenImage();
  const PixelRect area{static_cast<float>(viewport.x),
                       static_cast<float>(destination.Height() - viewport.y - viewport.height),
                       static_cast<float>(viewport.width), static_cast<float>(viewport.height)};
  DrawImage(destination, area, result->GetImage());
  RenderTexture::ReleaseTemporary(result);
}

}  // namespace eng
