/*
 * Tests rays against a flat touch box and sizes that box from widget bounds. Intersect narrows a
 * ray interval axis by axis, while the Fit methods overwrite centre and size.
 */
#include "engine/ui/ui_collider.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/ui_system.h"
#include "engine/ui/ui_tools.h"
#include "engine/ui/ui_widget.h"

namespace eng {

std::optional<float> UiCollider::Intersect(Vec3 o, Vec3 d, Vec3 inv) const {
  const Vec3 lo = center - size * 0.5f, hi = center + size * 0.5f;
  // Starting at 0 rejects boxes behind the origin and returns 0 from inside one. For a zero-depth
  // box at z = 0, a ray from z = -10 along +z gets a = b = 10 and hits at 10.
  float t0 = 0.0f, t1 = std::numeric_limits<float>::max();
  for (int axis = 0; axis < 3; ++axis) {
    // A ray parallel to this axis never crosses its faces, so it only has to start between them;
    // the reciprocal is not used.
    if (std::abs(d[axis]) < 1e-12f) {
      if (o[axis] < lo[axis] || o[axis] > hi[axis]) return std::nullopt;
      continue;
    }
    float a = (lo[axis] - o[axis]) * inv[axis], b = (hi[axis] - o[axis]) * inv[axis];
    if (a > b) std::swap(a, b);
    t0 = std::max(t0, a);
    t1 = std::min(t1, b);
    if (t0 > t1) return std::nullopt;
  }
  return t0;
}

void UiCollider::FitToWidgets() {
  Bounds b;
  if (auto* w = GetObject().GetComponent<UiWidget>()) {
    Rect r = w->LocalRect();
    b = Bounds(Vec3(r.Center(), 0.0f), Vec3(r.width, r.height, 0.0f));
  } else {
    b = CalculateRelativeWidgetBounds(GetTransform(), GetObject(), true);
  }
  center = b.center;
  size = Vec3(b.Size().x, b.Size().y, 0.0f);
}

void UiCollider::FitToAllWidgets() {
  const Bounds b = CalculateRelativeWidgetBounds(GetTransform(), GetObject(), true);
  center = b.center;
  size = Vec3(b.Size().x, b.Size().y, 0.0f);
}

void UiCollider::OnEnable() { UiRegister(this); }
void UiCollider::OnDisable() { UiUnregister(this); }

}  // namespace eng
