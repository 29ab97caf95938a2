/*
 * Derives rectangles from anchors, pivot, anchored position and size delta, and writes the
 * resulting position into the transform. Sizes are not stored: GetRect computes them on demand
 * through the chain of parents. Setters store their value and call Apply, which places this
 * rectangle before its descendants because their positions depend on its size. The functions at
 * the end project screen points onto a rectangle's plane and test whether they fall inside.
 */
#include "engine/canvas/rect_transform.h"

#include <cmath>

#include "engine/ui/ui_mesh.h"

namespace eng {

void RectTransform::Describe(TypeBuilder<RectTransform>& b) {
  b.Field("anchorMin", &RectTransform::anchor_min_)
      .Field("anchorMax", &RectTransform::anchor_max_)
      .Field("pivot", &RectTransform::pivot_)
      .Field("anchoredPosition", &RectTransform::anchored_position_)
      .Field("sizeDelta", &RectTransform::size_delta_);
}

void RectTransform::SetAnchorMin(Vec2 v) {
  anchor_min_ = v;
  Apply();
}

void RectTransform::SetAnchorMax(Vec2 v) {
  anchor_max_ = v;
  Apply();
}

void RectTransform::SetPivot(Vec2 v) {
  pivot_ = v;
  Apply();
}

void RectTransform::SetAnchoredPosition(Vec2 v) {
  anchored_position_ = v;
  Apply();
}

void RectTransform::SetSizeDelta(Vec2 v) {
  size_delta_ = v;
  Apply();
}

// Moves the lower-left corner and keeps the upper-right one in place. With a pivot of 0.5 and a
// shift of 10, the size shrinks by 10 and the position moves by 5, so the left edge gains 10 and
// the right edge 0.
void RectTransform::SetOffsetMin(Vec2 v) {
  Vec2 offset = v - OffsetMin();
  size_delta_ -= offset;
  anchored_position_ += offset * (Vec2(1.0f) - pivot_);
  Apply();
}

void RectTransform::SetOffsetMax(Vec2 v) {
  Vec2 offset = v - OffsetMax();
  size_delta_ += offset;
  // The opposite corner stays put here, so the position takes the pivot's share of the growth:
  // none at pivot 0, all of it at pivot 1.
  anchored_position_ += offset * pivot_;
  Apply();
}

void RectTransform::SetSizeWithCurrentAnchors(RectAxis axis, float size) {
  int i = static_cast<int>(axis);
  float parent = ParentRect().Size()[i];
  // The anchors already supply part of the size. In a parent 200 wide with anchors at 0.25 and
  // 0.75 they give 100, so a requested 150 stores a delta of 50.
  size_delta_[i] = size - parent * (anchor_max_[i] - anchor_min_[i]);
  Apply();
}

void RectTransform::DriveByCanvas(Vec2 anchored_position, Vec2 size) {
  // From here on ApplySelf leaves this transform alone. Nothing is applied in this method, so
  // descendants follow the new size only at the next Apply.
  driven_ = true;
  anchor_min_ = anchor_max_ = Vec2(0.0f);
  pivot_ = Vec2(0.5f);
  anchored_position_ = anchored_position;
  size_delta_ = size;
}

RectTransform* RectTransform::Parent() const {
  Object* p = GetObject().Parent();
  return p ? p->GetComponent<RectTransform>() : nullptr;
}

Rect RectTransform::ParentRect() const {
  RectTransform* p = Parent();
  return p ? p->GetRect() : Rect();
}

Rect RectTransform::GetRect() const {
  Vec2 size = ParentRect().Size() * (anchor_max_ - anchor_min_) + size_delta_;
  // The pivot is the origin of the local space: a 100 by 40 rectangle with a centred pivot starts
  // at (-50, -20).
  return Rect(-pivot_ * size, size);
}

std::array<Vec3, 4> RectTransform::GetLocalCorners() const { return RectCorners(GetRect()); }

std::array<Vec3, 4> RectTransform::GetWorldCorners() const { return WorldRectCorners(GetTransform(), GetRect()); }

void RectTransform::ApplySelf() {
  if (driven_) return;
  RectTransform* parent = Parent();
  if (!parent) return;  // a root rectangle keeps the position it was given
  Rect pr = parent->GetRect();
  // The anchors' reference point for the pivot, in the parent's space.
  Vec2 anchor_ref = pr.Position() + pr.Size() * (anchor_min_ + (anchor_max_ - anchor_min_) * pivot_);
  Transform& t = GetTransform();
  // A move of the transform itself since the last layout (a position tween, a world
  // placement) is a move of the rectangle: it becomes the anchored position.
  const Vec2 local(t.LocalPosition());
  // With a reference point of 50 and an anchored position of 10, 60 is written. If a tween then
  // moves the transform to 80, the anchored position becomes 30 and the move survives this layout.
  if (applied_ && local != *applied_) anchored_position_ = local - anchor_ref;
  applied_ = anchor_ref + anchored_position_;
  t.SetLocalPosition(Vec3(*applied_, t.LocalPosition().z));
}

void RectTransform::Apply() {
  ApplySelf();
  // The walk stops at a child without a rectangle, just as Parent looks no further than the direct
  // parent.
  for (Object* child : GetObject().Children())
    if (auto* r = child->GetComponent<RectTransform>()) r->Apply();
}

std::optional<Vec3> ScreenPointToWorldPointInRectangle(const RectTransform& rect, Vec2 screen, const Camera* camera) {
  // Without a camera, screen coordinates are taken as world units and the ray runs straight along
  // z.
  Ray ray = camera ? camera->ScreenPointToRay(screen) : Ray(Vec3(screen, -1000.0f), Vec3(0, 0, 1));
  const Transform& t = rect.GetTransform();
  Vec3 normal = t.Forward();
  float denom = Dot(ray.direction, normal);
  // A ray parallel to the plane never meets it, and dividing by such a value would be meaningless.
  if (std::abs(denom) < 1e-9f) return std::nullopt;
  float dist = Dot(t.Position() - ray.origin, normal) / denom;
  return ray.GetPoint(dist);
}

std::optional<Vec2> ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vec2 screen, const Camera* camera) {
  auto world = ScreenPointToWorldPointInRectangle(rect, screen, camera);
  if (!world) return std::nullopt;
  return Vec2(rect.GetTransform().InverseTransformPoint(*world));
}

bool RectangleContainsScreenPoint(const RectTransform& rect, Vec2 screen, const Camera* camera) {
  auto local = ScreenPointToLocalPointInRectangle(rect, screen, camera);
  if (!local) return false;
  Rect r = rect.GetRect();
  // The test is made in local space, so rotation and scale are accounted for. Edges count as
  // inside, so a point on a shared border lies in both neighbours.
  return local->x >= r.XMin() && local->x <= r.XMax() && local->y >= r.YMin() && local->y <= r.YMax();
}

}  // namespace eng
