/*
 * Works out a widget's rectangle, panel and effective alpha on demand from its stored fields, so
 * nothing has to be refreshed when a panel changes. Size and pivot setters are the exception: they
 * store first and then refit the collider.
 */
#include "engine/ui/ui_widget.h"

#include <algorithm>

#include "engine/ui/ui_collider.h"
#include "engine/ui/ui_panel.h"

namespace eng {

void UiWidget::Describe(TypeBuilder<UiWidget>& b) {
  b.Field("depth", &UiWidget::depth_)
      .Field("color", &UiWidget::color_)
      .Field("width", &UiWidget::width_)
      .Field("height", &UiWidget::height_)
      .Field("pivot", &UiWidget::pivot_)
      .Field("autoResizeCollider", &UiWidget::auto_resize_collider);
}

float UiWidget::FinalAlpha() const {
  UiPanel* p = Panel();
  return color_.a * (p ? p->FinalAlpha() : 1.0f);
}

void UiWidget::SetDimensions(int width, int height) {
  width_ = std::max(2, width);
  height_ = std::max(2, height);
  FitCollider();
}

void UiWidget::SetPivot(Pivot pivot) {
  pivot_ = pivot;
  FitCollider();
}

Rect UiWidget::LocalRect() const {
  Vec2 size(static_cast<float>(width_), static_cast<float>(height_));
  // The pivot lands on the origin: with a pivot fraction of (0.5, 0.5), a 100 by 40 widget starts
  // at (-50, -20).
  return Rect(-PivotOffset() * size, size);
}

std::array<Vec3, 4> UiWidget::LocalCorners() const { return RectCorners(LocalRect()); }

std::array<Vec3, 4> UiWidget::WorldCorners() const { return WorldRectCorners(GetTransform(), LocalRect()); }

UiPanel* UiWidget::Panel() const {
  if (panel_set_) {
    // An assigned panel that no longer resolves falls through to the hierarchy search.
    if (UiPanel* p = panel_.Get()) return p;
  }
  return UiPanel::Above(&GetObject());
}

void UiWidget::SetPanel(UiPanel* panel) {
  panel_ = Ref<UiPanel>(panel);
  panel_set_ = panel != nullptr;
}

DrawDepth UiWidget::GetDrawDepth() const {
  UiPanel* p = Panel();
  return DrawDepth{p ? p->Depth() : 0, depth_};
}

void UiWidget::MakePixelPerfect() {
  // A plain widget has no natural size; it only snaps its position to whole units.
  Vec3 p = GetTransform().LocalPosition();
  // Halves round away from zero, so 2.5 becomes 3 and -2.5 becomes -3; z is kept.
  GetTransform().SetLocalPosition(Vec3(std::round(p.x), std::round(p.y), p.z));
}

void UiWidget::FitCollider() {
  if (!auto_resize_collider) return;
  if (auto* c = GetObject().GetComponent<UiCollider>()) c->FitToWidgets();
}

}  // namespace eng
