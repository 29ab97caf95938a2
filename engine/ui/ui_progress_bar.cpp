/*
 * Keeps a bar's value and its visuals in step, and lets a slider drive that value from touches. A
 * touch becomes a point on the bar's plane, ValueAt turns the point into a fraction, and SetValue
 * clamps, snaps, redraws and notifies. ForceUpdate does the drawing alone, so it can run without
 * notifying.
 */
#include "engine/ui/ui_progress_bar.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/ui_sprite.h"
#include "engine/ui/ui_camera.h"
#include "engine/ui/ui_system.h"

namespace eng {

void UiProgressBar::Describe(TypeBuilder<UiProgressBar>& b) {
  b.Field("value", &UiProgressBar::value_)
      .Field("foreground", &UiProgressBar::foreground)
      .Field("thumb", &UiProgressBar::thumb)
      .Field("direction", &UiProgressBar::direction)
      .Field("numberOfSteps", &UiProgressBar::number_of_steps)
      .Field("onChange", &UiProgressBar::on_change);
}

// The step count includes both ends: 5 steps divide the range by 4, so 0.6 becomes round(2.4) / 4
// = 0.5.
float UiProgressBar::Snap(float v) const {
  v = std::clamp(v, 0.0f, 1.0f);
  if (number_of_steps > 1) {
    float steps = static_cast<float>(number_of_steps - 1);
    v = std::round(v * steps) / steps;
  }
  return v;
}

void UiProgressBar::SetValue(float value) {
  float v = Snap(value);
  // Compared after snapping, so a drag within one step neither redraws nor notifies.
  if (v == value_) return;
  value_ = v;
  ForceUpdate();
  UiSystem& ui = UiSystem::Of(GetRuntime());
  // The bar that was current is put back afterwards, so a callback that sets another bar's value
  // still finds its own bar current when that call returns.
  Ref<UiProgressBar> previous(ui.CurrentProgressBar());
  ui.SetCurrentProgressBar(this);
  on_change.Invoke();
  ui.SetCurrentProgressBar(previous.Get());
}

void UiProgressBar::ForceUpdate() {
  if (UiWidget* fg = foreground.Get()) {
    auto* sprite = dynamic_cast<UiSprite*>(fg);
    if (sprite && sprite->type == SpriteType::Filled) {
      sprite->fill_direction = Horizontal() ? FillDirection::Horizontal : FillDirection::Vertical;
      sprite->invert = Inverted();
      sprite->SetFillAmount(value_);
    } else {
      // Read only once, because the foreground is resized below and measuring it again would
      // shrink the scale. The bar's own widget is preferred unless it is the foreground itself. A
      // full width of 200 at 0.25 gives 50.
      if (full_size_ == Vec2(0.0f)) {
        const UiWidget* own = GetObject().GetComponent<UiWidget>();
        const UiWidget* ref = own && own != fg ? own : fg;
        full_size_ = Vec2(float(ref->Width()), float(ref->Height()));
      }
      if (Horizontal())
        fg->SetWidth(static_cast<int>(std::lround(full_size_.x * value_)));
      else
        fg->SetHeight(static_cast<int>(std::lround(full_size_.y * value_)));
    }
  }
  Object* t = thumb.Get();
  const UiWidget* own = GetObject().GetComponent<UiWidget>();
  if (t && own) {
    Rect r = own->LocalRect();
    float f = Inverted() ? 1.0f - value_ : value_;
    Vec3 local = Horizontal() ? Vec3(r.XMin() + r.width * f, r.Center().y, 0.0f)
                              : Vec3(r.Center().x, r.YMin() + r.height * f, 0.0f);
    Vec3 world = GetTransform().TransformPoint(local);
    // Only x and y follow the value; the thumb keeps its world z.
    t->GetTransform().SetPosition(Vec3(world.x, world.y, t->GetTransform().Position().z));
  }
}

// The result may lie outside 0 to 1 when the point is off the bar; SetValue clamps it. Without an
// own widget there is nothing to measure along, so the current value comes back.
float UiProgressBar::ValueAt(Vec3 local) const {
  const UiWidget* own = GetObject().GetComponent<UiWidget>();
  if (!own) return value_;
  Rect r = own->LocalRect();
  float f = Horizontal() ? (r.width > 0 ? (local.x - r.XMin()) / r.width : 0.0f)
                         : (r.height > 0 ? (local.y - r.YMin()) / r.height : 0.0f);
  return Inverted() ? 1.0f - f : f;
}

UiProgressBar* UiProgressBar::Current(Runtime& rt) { return UiSystem::Of(rt).CurrentProgressBar(); }

void UiSlider::Describe(TypeBuilder<UiSlider>& b) {
  b.Method("OnPress", &UiSlider::OnPress).Method("OnDrag", &UiSlider::OnDrag);
}

void UiSlider::OnPress(bool pressed) {
  if (pressed && Enabled()) FollowTouch();
}

// The movement is not needed, since the value follows the touch's absolute position.
void UiSlider::OnDrag(Vec2 /*delta*/) {
  if (Enabled()) FollowTouch();
}

void UiSlider::FollowTouch() {
  TouchDispatcher& touches = UiSystem::Of(GetRuntime()).Touches();
  TouchRecord* touch = touches.CurrentTouch();
  UiCamera* ui = touches.CurrentCamera();
  Camera* cam = ui ? ui->GetCamera() : nullptr;
  if (!touch || !cam) return;
  // Where the touch's ray meets the bar's plane, in the bar's local space.
  Ray ray = cam->ScreenPointToRay(touch->pos);
  Vec3 o = GetTransform().InverseTransformPoint(ray.origin);
  Vec3 d = GetTransform().InverseTransformVector(ray.direction);
  // A ray parallel to the plane never meets it. Otherwise z reaches 0 at -o.z / d.z: from z = -10
  // with d.z = 2, that is 5 directions along.
  if (std::abs(d.z) < 1e-9f) return;
  SetValue(ValueAt(o + d * (-o.z / d.z)));
}

}  // namespace eng
