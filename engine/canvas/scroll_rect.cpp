/*
 * Turns pointer drags into movement of a content rectangle and carries that movement on after
 * release. OnBeginDrag records where pointer and content were, OnDrag places the content from that
 * record, and LateStep handles the glide or spring back, the velocity measurement and the change
 * callbacks. CalculateOffset works from cached bounds, so UpdateBounds must run after the content
 * has moved and before an offset is asked for.
 */
#include "engine/canvas/scroll_rect.h"

#include <algorithm>
#include <cmath>

#include "engine/canvas/canvas.h"
#include "engine/canvas/canvas_system.h"

namespace eng {
namespace {

// A pull of `excess` past an edge shows as less, the more so the further it goes.
float Resist(float excess, float view_size) {
  if (view_size <= 0.0f) return 0.0f;
  // Keeps the sign of `excess` and stays below the view size: in a view of 100, a pull of 100
  // shows as 50 and one of 300 as 75.
  return excess * view_size / (view_size + std::abs(excess));
}

}  // namespace

void ScrollRect::Describe(TypeBuilder<ScrollRect>& b) {
  b.Field("content", &ScrollRect::content)
      .Field("viewport", &ScrollRect::viewport)
      .Field("horizontal", &ScrollRect::horizontal)
      .Field("vertical", &ScrollRect::vertical)
      .Field("movementType", &ScrollRect::movement_type)
      .Field("elasticity", &ScrollRect::elasticity)
      .Field("inertia", &ScrollRect::inertia)
      .Field("decelerationRate", &ScrollRect::deceleration_rate);
}

RectTransform* ScrollRect::ViewRect() const {
  if (RectTransform* v = viewport.Get()) return v;
  return GetObject().GetComponent<RectTransform>();
}

void ScrollRect::OnEnable() { CanvasSystem::Of(GetRuntime()).Add(this); }

void ScrollRect::OnDisable() {
  if (CanvasSystem* s = CanvasSystem::Find(GetRuntime())) s->Remove(this);
  // Dropped here so that enabling the component again resumes neither the drag nor the glide.
  dragging_ = false;
  velocity = Vec2(0.0f);
}

void ScrollRect::UpdateBounds() {
  RectTransform* view = ViewRect();
  RectTransform* c = content.Get();
  if (!view || !c) return;
  view_bounds_ = view->GetRect();
  const Transform& vt = view->GetTransform();
  Vec2 lo(kMaxFloat), hi(kLowestFloat);
  // Taking the extremes of all four corners gives an upright box in view space even when the
  // content is rotated or flipped.
  for (Vec3 corner : c->GetWorldCorners()) {
    Vec2 p(vt.InverseTransformPoint(corner));
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  Vec2 size = hi - lo, centre = (lo + hi) * 0.5f;
  // Content smaller than the view counts as the view's size, grown away from its pivot.
  Vec2 excess = view_bounds_.Size() - size;
  for (int i = 0; i < 2; ++i)
    if (excess[i] > 0.0f) {
      // Keeps the pivot's side in place: content 60 wide in a view of 100 with pivot 0 has an
      // excess of 40, so the centre moves by +20 and the left edge stays put.
      centre[i] -= excess[i] * (c->Pivot()[i] - 0.5f);
      size[i] = view_bounds_.Size()[i];
    }
  content_bounds_ = Rect(centre - size * 0.5f, size);
}

Vec2 ScrollRect::CalculateOffset(Vec2 delta) const {
  Vec2 offset(0.0f);
  if (movement_type == ScrollMovementType::Unrestricted) return offset;
  const bool axes[2] = {horizontal, vertical};
  for (int i = 0; i < 2; ++i) {
    if (!axes[i]) continue;
    float lo = content_bounds_.Min()[i] + delta[i], hi = content_bounds_.Max()[i] + delta[i];
    // A gap at the low edge wins over one at the high edge. With a view of 0..100 and content at
    // 10..210 the offset is -10.
    if (lo > view_bounds_.Min()[i])
      offset[i] = view_bounds_.Min()[i] - lo;
    else if (hi < view_bounds_.Max()[i])
      offset[i] = view_bounds_.Max()[i] - hi;
  }
  return offset;
}

void ScrollRect::SetContentAnchoredPosition(Vec2 position) {
  RectTransform* c = content.Get();
  if (!c) return;
  Vec2 now = c->AnchoredPosition();
  if (!horizontal) position.x = now.x;
  if (!vertical) position.y = now.y;
  if (position != now) {
    c->SetAnchoredPosition(position);
    // Later offsets in the same step are measured from these bounds, so they must match the new
    // position.
    UpdateBounds();
  }
}

Vec2 ScrollRect::NormalizedPosition() {
  UpdateBounds();
  Vec2 out(0.0f);
  for (int i = 0; i < 2; ++i) {
    float hidden = content_bounds_.Size()[i] - view_bounds_.Size()[i];
    float past = view_bounds_.Min()[i] - content_bounds_.Min()[i];
    // Content 300 long in a view of 100 hides 200; with its low end 50 below the view's, this
    // gives 0.25. With nothing hidden there is no division, and the answer is either end.
    out[i] = hidden <= 0.0f ? (past > 0.0f ? 1.0f : 0.0f) : past / hidden;
  }
  return out;
}

void ScrollRect::SetNormalizedPosition(Vec2 position) {
  RectTransform* c = content.Get();
  if (!c) return;
  UpdateBounds();
  Vec2 target = c->AnchoredPosition();
  for (int i = 0; i < 2; ++i) {
    float hidden = content_bounds_.Size()[i] - view_bounds_.Size()[i];
    // The inverse of NormalizedPosition. Values outside 0..1 are not clamped here and place the
    // content past its edges.
    float wanted_min = view_bounds_.Min()[i] - position[i] * hidden;
    target[i] += wanted_min - content_bounds_.Min()[i];
  }
  SetContentAnchoredPosition(target);
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& data) {
  if (data.button == PointerButton::Left) velocity = Vec2(0.0f);
}

void ScrollRect::OnBeginDrag(PointerEventData& data) {
  RectTransform* view = ViewRect();
  if (data.button != PointerButton::Left || !IsActiveAndEnabled() || !view || !content.Get()) return;
  UpdateBounds();
  Canvas* canvas = Canvas::Of(&GetObject());
  auto local = ScreenPointToLocalPointInRectangle(*view, data.position, canvas ? canvas->EventCamera() : nullptr);
  if (!local) return;
  pointer_start_ = *local;
  content_start_ = content->AnchoredPosition();
  dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& data) {
  RectTransform* view = ViewRect();
  if (!dragging_ || data.button != PointerButton::Left || !IsActiveAndEnabled() || !view || !content.Get()) return;
  Canvas* canvas = Canvas::Of(&GetObject());
  auto local = ScreenPointToLocalPointInRectangle(*view, data.position, canvas ? canvas->EventCamera() : nullptr);
  if (!local) return;
  UpdateBounds();
  // Measured from the start of the drag, not from the last event, so resistance already applied
  // does not build up.
  Vec2 position = content_start_ + (*local - pointer_start_);
  Vec2 offset = CalculateOffset(position - content->AnchoredPosition());
  // Adding the offset puts the content at the edge, and taking off the resisted part lets it show
  // beyond: an offset of -100 in a view of 100 ends 50 past the edge.
  if (movement_type == ScrollMovementType::Elastic) {
    // Past an edge the content follows the finger only in part.
    for (int i = 0; i < 2; ++i)
      if (offset[i] != 0.0f) position[i] = position[i] + offset[i] - Resist(offset[i], view_bounds_.Size()[i]);
  } else {
    position += offset;
  }
  SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData& data) {
  if (data.button == PointerButton::Left) dragging_ = false;
}

void ScrollRect::LateStep() {
  RectTransform* c = content.Get();
  if (!c) return;
  UpdateBounds();
  const float dt = GetRuntime().GetClock().UnscaledDeltaTime();
  Vec2 position = c->AnchoredPosition();
  if (!dragging_ && dt > 0.0f) {
    Vec2 offset = CalculateOffset(Vec2(0.0f));
    for (int i = 0; i < 2; ++i) {
      if (movement_type == ScrollMovementType::Elastic && offset[i] != 0.0f) {
        // Back within the view, most of the way in `elasticity` seconds.
        float k = 1.0f - std::exp(-dt * 4.0f / std::max(elasticity, 1e-3f));
        // With elasticity 0.1, a step of 0.1 s covers about 98% of the way. The last half unit is
        // taken at once, since the exponential alone would only creep closer.
        position[i] += std::abs(offset[i]) < 0.5f ? offset[i] : offset[i] * k;
        velocity[i] = 0.0f;
      } else if (inertia) {
        // Raising the rate to `dt` makes the decay independent of the frame rate.
        velocity[i] *= std::pow(deceleration_rate, dt);
        if (std::abs(velocity[i]) < 1.0f) velocity[i] = 0.0f;
        position[i] += velocity[i] * dt;
      } else {
        velocity[i] = 0.0f;
      }
    }
    if (movement_type == ScrollMovementType::Clamped) position += CalculateOffset(position - c->AnchoredPosition());
    SetContentAnchoredPosition(position);
  }
  Vec2 now = c->AnchoredPosition();
  if (dragging_ && inertia && dt > 0.0f && has_previous_) {
    // Velocity is smoothed while dragging, for the glide to use on release: a 0.02 s step moves it
    // 20% towards the latest speed, and steps from 0.1 s take that speed whole.
    Vec2 v = (now - previous_position_) / dt;
    velocity = velocity + (v - velocity) * std::min(1.0f, dt * 10.0f);
  }
  if (!has_previous_ || now != previous_position_) {
    Vec2 normalized = NormalizedPosition();
    // Iterates over a copy, so a callback may add or remove entries.
    auto callbacks = on_value_changed;
    for (auto& f : callbacks)
      if (f) f(normalized);
  }
  // Stores the position read before the callbacks, so a move made by one of them is noticed in the
  // next step.
  previous_position_ = now;
  has_previous_ = true;
}

}  // namespace eng
