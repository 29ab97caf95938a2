/*
 * Moves a grid of items by easing its centre towards a pull point. Press and Drag change only that
 * point, in view-local units, and OnFrame does the actual moving, so input and motion meet in
 * mPullPoint alone. The grid must be found or made before the items are measured, because the
 * measured offset links the grid's position to its centre. One touch id owns the drag from press
 * to release.
 */
#include "widgets/spring_scroll/vn_scrollview.h"

#include <algorithm>
#include <limits>

#include "engine/core/check.h"
#include "engine/core/object.h"
#include "engine/math/plane.h"
#include "engine/render/camera.h"
#include "engine/ui/ui_touch_dispatch.h"
#include "engine/ui/ui_system.h"
#include "framework/utils/yx_utils.h"
#include "widgets/spring_scroll/vn_scrollview_drag_item.h"

namespace {

eng::TouchDispatcher* Touches(eng::Runtime& rt) {
  eng::UiSystem* ui = eng::UiSystem::Find(rt);
  return ui ? &ui->Touches() : nullptr;
}

// One axis of the restriction: P the pull point, S the content size, C the container size.
float Restrict(float P, float S, float C) {
  // Content is shifted only when it hangs over one side while leaving a gap at the other, and by
  // the smaller of the two distances. With P = -50, S = 100 and C = 60 the span is -100 to 0, the
  // distances are 70 and 30, and P becomes -20, which puts the right edge on 30. Content smaller
  // than the container is brought just inside by the same rule. The infinite size of an empty grid
  // fails both tests, so P comes back unchanged.
  const float lo = P - S / 2, hi = P + S / 2;
  if (P < 0.0f) {
    if (lo < -C / 2 && hi < C / 2) P += std::min(-C / 2 - lo, C / 2 - hi);
  } else if (lo > -C / 2 && hi > C / 2) {
    P -= std::min(lo + C / 2, hi - C / 2);
  }
  return P;
}

}  // namespace

void VnScrollview::Describe(eng::TypeBuilder<VnScrollview>& b) {
  b.Field("ContainerSize", &VnScrollview::ContainerSize)
      .Field("Spring", &VnScrollview::Spring)
      .Field("AutoSpring", &VnScrollview::AutoSpring)
      .Field("Inertia", &VnScrollview::Inertia)
      .Field("DragScale", &VnScrollview::DragScale);
}

void VnScrollview::OnCreate() {
  // The member has no initial value, and Press compares it before accepting a touch.
  mTouchId = eng::kNoTouchId;
  Refresh();
}

void VnScrollview::Refresh() {
  FixedGrid();
  ResetSubGridSize();
}

void VnScrollview::FixedGrid() {
  mSubGrid = YxUtils::FindGameObjectByName(&GetObject(), kGridName);
  // An existing grid is kept with its transform; only a new one is reset to the view's origin.
  if (mSubGrid.Alive()) return;
  eng::Object* grid = GetRuntime().CreateObject(kGridName);
  YxUtils::AddChild(&GetObject(), grid);
  eng::Transform& t = grid->GetTransform();
  t.SetLocalPosition(eng::Vec3(0.0f));
  t.SetLocalRotation(eng::QuatIdentity());
  t.SetLocalScale(eng::Vec3(1.0f));
  mSubGrid = grid;
}

void VnScrollview::ResetSubGridSize() {
  // Starting from the opposite extremes lets the first item set both bounds. Without items the
  // offset comes out as 0 and the size as negative infinity, which HasItems tests for.
  eng::Vec2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
  if (eng::Object* grid = mSubGrid.Get())
    for (VnScrollviewDragItem* item : grid->GetComponentsInChildren<VnScrollviewDragItem>()) {
      const eng::Vec3 p = item->GetTransform().LocalPosition();
      lo = glm::min(lo, eng::Vec2(p.x, p.y));
      hi = glm::max(hi, eng::Vec2(p.x, p.y));
    }
  // Item positions are measured, not their drawn extents: items at x 0, 100 and 200 give size 200
  // and offset 100.
  mSubGridOffset = (lo + hi) / 2.0f;
  mSubGridSize = hi - lo;
  // A pull point equal to the offset draws the grid back to local position zero.
  mPullPoint = mSubGridOffset;
}

void VnScrollview::OnFrame() {
  eng::Object* grid = mSubGrid.Get();
  if (!grid) return;
  eng::Transform& t = grid->GetTransform();
  const eng::Vec3 local = t.LocalPosition();
  const eng::Vec2 c = eng::Vec2(local.x, local.y) + mSubGridOffset;
  const float rate = mIsAutoScroll ? AutoSpring : Spring;
  // At rate 10 a frame of 0.02 s covers a fifth of the remaining distance. The upper clamp keeps a
  // long frame from carrying the content past the pull point.
  const float k = std::clamp(GetRuntime().GetClock().DeltaTime() * rate, 0.0f, 1.0f);
  const eng::Vec2 m = (mPullPoint - c) * k;
  t.SetLocalPosition(eng::Vec3(local.x + m.x, local.y + m.y, local.z));
  if (OnScrolling.Count() > 0) OnScrolling(this, m);
}

eng::Vec2 VnScrollview::CalcHitLocalPosition(eng::Vec2 screenPos) const {
  eng::Camera* camera = eng::Camera::Main(GetRuntime());
  if (!eng::Check(camera != nullptr, "VnScrollview " + GetObject().GetName() + ": the scene has no main camera"))
    return mLastPos;
  const eng::Ray ray = camera->ScreenPointToRay(screenPos);
  const eng::Transform& t = GetTransform();
  const eng::Plane plane = eng::Plane::FromNormalAndPoint(t.Forward(), t.Position());
  float enter = 0.0f;
  plane.Raycast(ray, enter);
  const eng::Vec3 local = t.InverseTransformPoint(ray.GetPoint(enter));
  return eng::Vec2(local.x, local.y);
}

eng::Vec3 VnScrollview::L2W(eng::Vec3 p) const { return GetTransform().TransformPoint(p); }

void VnScrollview::Press(bool pressed) {
  eng::TouchDispatcher* touches = Touches(GetRuntime());
  eng::TouchRecord* touch = touches ? touches->CurrentTouch() : nullptr;
  if (!touch) return;
  if (pressed) {
    // A second finger is ignored while the first one holds the view.
    if (mTouchId != eng::kNoTouchId) return;
    mTouchId = touches->CurrentTouchId();
    mLastPos = CalcHitLocalPosition(touch->pos);
    if (eng::Object* grid = mSubGrid.Get()) {
      const eng::Vec3 local = grid->GetTransform().LocalPosition();
      // Pulling towards where the content already is stops a glide under the finger without a
      // jump.
      mPullPoint = eng::Vec2(local.x, local.y) + mSubGridOffset;
    }
    mIsAutoScroll = false;
    // A tap without a drag must not be thrown on by the step left from an earlier drag.
    mLastMoveDir = eng::Vec2(0.0f);
  } else {
    if (mTouchId != touches->CurrentTouchId()) return;
    // The throw comes before the restriction, so the resting point is already inside the bounds
    // when gliding starts.
    mPullPoint += mLastMoveDir * Inertia;
    RestrictPullPointInContainerRect();
    mIsAutoScroll = true;
    mTouchId = eng::kNoTouchId;
  }
}

void VnScrollview::Drag() {
  eng::TouchDispatcher* touches = Touches(GetRuntime());
  eng::TouchRecord* touch = touches ? touches->CurrentTouch() : nullptr;
  if (!touch || mTouchId == eng::kNoTouchId || touches->CurrentTouchId() != mTouchId) return;
  const eng::Vec2 p = CalcHitLocalPosition(touch->pos);
  const eng::Vec2 d = (p - mLastPos) * DragScale;
  mLastMoveDir = d;
  mPullPoint += d;
  // The next step is measured from here, so mLastMoveDir holds just the latest movement and not
  // the whole drag.
  mLastPos = p;
}

void VnScrollview::RestrictPullPointInContainerRect() {
  mPullPoint.x = Restrict(mPullPoint.x, mSubGridSize.x, ContainerSize.x);
  mPullPoint.y = Restrict(mPullPoint.y, mSubGridSize.y, ContainerSize.y);
}

void VnScrollview::RemoveEventFocus() {
  if (eng::TouchDispatcher* touches = Touches(GetRuntime())) {
    if (eng::TouchRecord* current = touches->CurrentTouch())
      current->RemoveFocus();
    else if (mTouchId != eng::kNoTouchId)
      if (eng::TouchRecord* held = touches->GetTouch(mTouchId)) held->RemoveFocus();
  }
  // With the id cleared, a later release of the same touch no longer matches in Press and adds no
  // throw.
  mTouchId = eng::kNoTouchId;
  RestrictPullPointInContainerRect();
}

void VnScrollview::MoveToTop() {
  // With size 300 and container 100 the centre goes to 100, so the content spans -50 to 250 and
  // its left edge meets the container's. MoveToBottom mirrors this with -100.
  if (HasItems()) mPullPoint.x = mSubGridSize.x / 2 - ContainerSize.x / 2;
}

void VnScrollview::MoveToBottom() {
  if (HasItems()) mPullPoint.x = ContainerSize.x / 2 - mSubGridSize.x / 2;
}
