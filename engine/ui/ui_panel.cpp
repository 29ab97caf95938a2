/*
 * Works out what a panel shows: its alpha multiplied up through the panels above, its visible
 * region in local units, and whether a world point passes the clips. ViewSize and WorldCorners
 * derive from FinalClipRegion, while FinalAlpha and IsVisible climb through ParentPanel. Results
 * are computed afresh on each call.
 */
#include "engine/ui/ui_panel.h"

#include "engine/render/screen.h"
#include "engine/ui/ui_camera.h"
#include "engine/ui/ui_lookup.h"
#include "engine/ui/ui_mesh.h"
#include "engine/ui/ui_root.h"

namespace eng {

void UiPanel::Describe(TypeBuilder<UiPanel>& b) {
  b.Field("alpha", &UiPanel::alpha_)
      .Field("depth", &UiPanel::depth_)
      .Field("clipping", &UiPanel::clipping)
      .Field("baseClipRegion", &UiPanel::base_clip_region)
      .Field("clipOffset", &UiPanel::clip_offset)
      .Field("clipSoftness", &UiPanel::clip_softness)
      .Field("renderQueue", &UiPanel::render_queue)
      .Field("startingRenderQueue", &UiPanel::start_render_queue);
}

float UiPanel::FinalAlpha() const {
  UiPanel* parent = ParentPanel();
  return alpha_ * (parent ? parent->FinalAlpha() : 1.0f);
}

Vec4 UiPanel::FinalClipRegion() const {
  if (Clips())
    return Vec4(base_clip_region.x + clip_offset.x, base_clip_region.y + clip_offset.y, base_clip_region.z,
                base_clip_region.w);
  // Without clipping the panel sees what its camera sees.
  if (UiCamera* ui = UiCamera::ForLayer(GetRuntime(), GetObject().Layer())) {
    // The viewport's corners are taken at the panel's own depth, then brought into its local
    // space: x from -640 to 640 gives centre 0 and width 1280.
    Camera* cam = ui->GetCamera();
    const Transform& t = GetTransform();
    float depth = cam->WorldToScreenPoint(t.Position()).z;
    Vec3 lo = t.InverseTransformPoint(cam->ViewportToWorldPoint(Vec3(0, 0, depth)));
    Vec3 hi = t.InverseTransformPoint(cam->ViewportToWorldPoint(Vec3(1, 1, depth)));
    return Vec4((lo.x + hi.x) * 0.5f, (lo.y + hi.y) * 0.5f, std::abs(hi.x - lo.x), std::abs(hi.y - lo.y));
  }
  const Screen& screen = GetRuntime().Service<Screen>();
  // With no UI camera for the layer, the screen size in UI units stands in, centred on the panel's
  // origin.
  UiRoot* root = UiRoot::Above(&GetObject());
  float k = root ? root->PixelSizeAdjustment() : 1.0f;
  return Vec4(0, 0, float(screen.Width()) * k, float(screen.Height()) * k);
}

Vec2 UiPanel::ViewSize() const {
  Vec4 r = FinalClipRegion();
  return Vec2(r.z, r.w);
}

std::array<Vec3, 4> UiPanel::WorldCorners() const {
  Vec4 r = FinalClipRegion();
  return WorldRectCorners(GetTransform(), Rect(r.x - r.z * 0.5f, r.y - r.w * 0.5f, r.z, r.w));
}

bool UiPanel::IsVisible(Vec3 world_point) const {
  for (const UiPanel* p = this; p; p = p->ParentPanel()) {
    if (!p->Clips()) continue;
    Vec3 local = p->GetTransform().InverseTransformPoint(world_point);
    Vec4 r = p->FinalClipRegion();
    // A point exactly on the edge counts as inside.
    if (std::abs(local.x - r.x) > r.z * 0.5f || std::abs(local.y - r.y) > r.w * 0.5f) return false;
  }
  return true;
}

UiPanel* UiPanel::ParentPanel() const {
  // Starts at the parent object because Above also accepts a panel on the object it is given;
  // starting here would find this panel again and FinalAlpha would never stop recursing.
  Object* parent = GetObject().Parent();
  return parent ? Above(parent) : nullptr;
}

UiPanel* UiPanel::Above(const Object* object) { return NearestAbove<UiPanel>(object); }

}  // namespace eng
