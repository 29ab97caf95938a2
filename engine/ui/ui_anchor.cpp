#include "engine/ui/ui_anchor.h"

#include "engine/ui/ui_camera.h"
#include "engine/ui/ui_system.h"

namespace eng {

void UiAnchor::Describe(TypeBuilder<UiAnchor>& b) {
  b.Field("side", &UiAnchor::side)
      .Field("pixelOffset", &UiAnchor::pixel_offset)
      .Field("relativeOffset", &UiAnchor::relative_offset)
      .Field("runOnlyOnce", &UiAnchor::run_only_once)
      .Field("uiCamera", &UiAnchor::ui_camera);
}

bool UiAnchor::Apply() {
  Camera* cam = ui_camera.Get();
  if (!cam) {
    UiCamera* ui = UiCamera::ForLayer(GetRuntime(), GetObject().Layer());
    cam = ui ? ui->GetCamera() : nullptr;
  }
  if (!cam) return false;
  Transform& t = GetTransform();
  Vec2 fraction = AnchorSideFraction(side) + relative_offset;
  Vec3 screen = cam->ViewportToScreenPoint(Vec3(fraction, 0.0f));
  float depth = cam->WorldToScreenPoint(t.Position()).z;
  t.SetPosition(cam->ScreenToWorldPoint(Vec3(Vec2(screen) + pixel_offset, depth)));
  applied_ = true;
  return true;
}

void UiAnchor::LayoutStep() {
  if (run_only_once && applied_) return;
  Apply();
}

void UiAnchor::OnEnable() {
  applied_ = false;
  UiRegister(this);
  Apply();
}

void UiAnchor::OnDisable() { UiUnregister(this); }

}  // namespace eng
