/*
 * Moves a row of entries as one carousel and keeps its ends near two fixed limits. At start the
 * entries are numbered and four helper markers are made: two ride along with the row's ends, and
 * two stand in the parent's space and hold the carousel positions at which an end meets its limit.
 * Damping compares the riding markers with the limits, and the springs travel to the standing
 * ones, so InitSider has to come before either has an effect. canScroll goes down during a
 * blocking spring or a glide and comes back up when that movement completes.
 */
#include "widgets/trays/scroll_view_3d.h"

#include <algorithm>
#include <cmath>

#include "engine/core/object.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/ui_grid.h"
#include "engine/ui/ui_springs.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/ui_tools.h"
#include "widgets/trays/scroll_item_3d.h"

using eng::Vec3;

void ScrollView3D::Describe(eng::TypeBuilder<ScrollView3D>& b) {
  b.Field("vertical", &ScrollView3D::vertical)
      .Field("horizontal", &ScrollView3D::horizontal)
      .Field("autoGrid", &ScrollView3D::autoGrid)
      .Field("start", &ScrollView3D::start)
      .Field("end", &ScrollView3D::end)
      .Field("midLine", &ScrollView3D::midLine)
      .Field("midRadiu", &ScrollView3D::midRadiu)
      .Field("strength", &ScrollView3D::strength)
      .Field("backStrength", &ScrollView3D::backStrength)
      .Field("moveOffset", &ScrollView3D::moveOffset)
      .Field("cell", &ScrollView3D::cell);
}

// Entries are numbered in the order the search returns them, and that number is the index used by
// MoveTo, GetItemPosition and currentEvent. The drag plane is fixed here, facing along z through
// the carousel's position at this moment.
void ScrollView3D::OnStart() {
  eng::Object& go = GetObject();
  dragPlane = eng::Plane::FromNormalAndPoint(Vec3(0, 0, -1), go.GetTransform().Position());
  objs.clear();
  for (ScrollItem3D* item : go.GetComponentsInChildren<ScrollItem3D>(false)) {
    item->index = static_cast<int>(objs.size());
    item->scrollView = eng::Ref<ScrollView3D>(this);
    objs.emplace_back(item);
  }
  if (autoGrid) {
    auto* grid = go.GetOrAddComponent<eng::UiGrid>();
    grid->cell_width = cell.x;
    grid->cell_height = cell.y;
    if (vertical) grid->arrangement = eng::GridArrangement::Vertical;
    // With both directions switched on, the later assignment wins and the grid is horizontal, the
    // same preference RunSpring has.
    if (horizontal) grid->arrangement = eng::GridArrangement::Horizontal;
    grid->Reposition();  // with these cells, not the ones it was made with
    return;  // the markers wait for the grid's first placement
  }
  InitSider();
}

void ScrollView3D::OnFrame() {
  // Runs once, on the first frame after a grid layout. Without exe, each frame would add another
  // set of markers.
  if (autoGrid && !exe) {
    exe = true;
    InitSider();
  }
  CheckCenter();
}

void ScrollView3D::InitSider() {
  eng::Runtime& rt = GetRuntime();
  eng::Object& go = GetObject();
  // The grid has placed the entries; it must not take the markers below for entries too.
  if (auto* grid = go.GetComponent<eng::UiGrid>()) grid->SetEnabled(false);
  // These two are children of the carousel and travel with it. The origin pair hangs on its
  // parent, so it stays put while the row scrolls and its local positions can be used directly as
  // targets for the carousel's own local position.
  moveStart = eng::Ref<eng::Object>(eng::AddChild(rt, &go, "moveStart"));
  moveEnd = eng::Ref<eng::Object>(eng::AddChild(rt, &go, "moveEnd"));
  originStart = eng::Ref<eng::Object>(eng::AddChild(rt, go.Parent(), "originStart"));
  originEnd = eng::Ref<eng::Object>(eng::AddChild(rt, go.Parent(), "originEnd"));
  ResetSider();
}

void ScrollView3D::ResetSider() {
  if (objs.empty() || !moveStart || !moveEnd || !originStart || !originEnd) return;
  const eng::Screen& screen = GetRuntime().Service<eng::Screen>();
  const float aspect =
      std::nearbyint(static_cast<float>(screen.Width()) / static_cast<float>(screen.Height()) * 100.0f) / 100.0f;
  // Derived from the authored margin at every call, so repeated calls never widen it further.
  mMargin = moveOffset;
  // The nearer of the two ratios decides, with the switch at about 1.55. A 1024x768 screen gives
  // 1.33, which is 0.47 from 1.8 and 0.03 from 1.3, so the margin is widened; 1920x1080 gives 1.78
  // and keeps the authored one.
  if (std::abs(aspect - 1.8f) >= std::abs(aspect - 1.3f)) mMargin.x += kNarrowScreenMargin;
  const eng::Transform& t = GetTransform();
  const ScrollItem3D* first = objs.front().Get();
  const ScrollItem3D* last = objs.back().Get();
  if (!first || !last) return;
  const Vec3 m(mMargin.x, mMargin.y, 0.0f);
  const Vec3 f = t.InverseTransformPoint(first->GetTransform().Position());
  const Vec3 l = t.InverseTransformPoint(last->GetTransform().Position());
  moveStart->GetTransform().SetLocalPosition(f - m);
  moveEnd->GetTransform().SetLocalPosition(l + m);
  const Vec3 root = t.Position();
  // Solves for the carousel position that puts moveStart exactly on start. With the carousel at x
  // 0, moveStart at -6 and start at -4, the result is -4 - (-6) = 2: moving the carousel to 2
  // carries moveStart to -4.
  if (start) originStart->GetTransform().SetPosition(start->GetTransform().Position() - (moveStart->GetTransform().Position() - root));
  if (end) originEnd->GetTransform().SetPosition(end->GetTransform().Position() - (moveEnd->GetTransform().Position() - root));
}

void ScrollView3D::CheckCenter() {
  if (!midLine) return;
  for (eng::Collider* c : eng::PhysicsWorld::Of(GetRuntime()).OverlapSphere(midLine->GetTransform().Position(), midRadiu)) {
    const auto* item = c->GetObject().GetComponent<ScrollItem3D>();
    // The entry already reported is skipped, so currentEvent fires on a change of index and not on
    // every frame an entry rests in the middle.
    if (!item || item->index == currentIndex) continue;
    currentIndex = item->index;
    if (currentEvent) currentEvent(currentIndex);
    return;
  }
}

Vec3 ScrollView3D::CalcHitPosByScreenRayToGround() {
  eng::Camera* camera = eng::Camera::Main(GetRuntime());
  const eng::TouchRecord* rec = eng::UiSystem::Of(GetRuntime()).Touches().CurrentTouch();
  if (!camera || !rec) return Vec3(0.0f);
  const eng::Ray ray = camera->ScreenPointToRay(rec->pos);
  float enter = 0.0f;
  dragPlane.Raycast(ray, enter);
  Vec3 p = ray.GetPoint(enter);
  // A direction that is switched off is flattened to zero, so differences between two hit points
  // never contain movement along it. Without a main camera or a current touch the result is the
  // zero vector.
  if (!horizontal) p.x = 0.0f;
  if (!vertical) p.y = 0.0f;
  return p;
}

void ScrollView3D::DealSide(Vec3& temp) {
  if (!moveStart || !moveEnd || !start || !end) return;
  const Vec3 ms = moveStart->GetTransform().Position(), me = moveEnd->GetTransform().Position();
  const Vec3 s = start->GetTransform().Position(), e = end->GetTransform().Position();
  // The row is too far right when its start marker has passed start, and too far left when its end
  // marker has fallen short of end. With backStrength 10, a step of 0.5 then becomes 0.05.
  if (horizontal && (ms.x > s.x || me.x < e.x)) temp /= backStrength;
  if (vertical && (ms.y < s.y || me.y > e.y)) temp /= backStrength;
}

void ScrollView3D::DisableSpring() {
  if (auto* spring = GetObject().GetComponent<eng::SpringPosition>()) spring->SetEnabled(false);
}

// One axis is handled per call: horizontal has priority, and vertical is considered only when
// horizontal is off.
void ScrollView3D::RunSpring(Vec3 temp, bool care) {
  if (horizontal)
    HorizontalSpring(temp, care);
  else if (vertical)
    VerticalSpring(temp, care);
}

void ScrollView3D::SpringTo(Vec3 local, float springStrength, bool blockWhileMoving) {
  eng::SpringPosition* spring = eng::SpringPosition::Begin(&GetObject(), local, springStrength);
  if (!blockWhileMoving) return;
  canScroll = false;
  // The callback holds a Ref and tests it, because the carousel may be destroyed before the spring
  // comes to rest.
  eng::Ref<ScrollView3D> self(this);
  spring->on_finished = [self] {
    if (self) self->canScroll = true;
  };
}

Vec3 ScrollView3D::CarryOnTarget(Vec3 temp) const {
  // The touch's displacement is a world vector: take it into the space the carousel's local
  // position lives in, the space of the origin markers too.
  const eng::Object* parent = GetObject().Parent();
  // With kCarryOn at 0.8, a touch that travelled 2 units carries the row 1.6 further.
  const Vec3 step = parent ? parent->GetTransform().InverseTransformVector(temp * kCarryOn) : temp * kCarryOn;
  return GetTransform().LocalPosition() + step;
}

// A row beyond a limit is pulled back whatever care says, at three times the strength (15 for the
// default 5) and with scrolling blocked until it arrives. A row within its limits moves only when
// care is set, and that movement can be interrupted.
void ScrollView3D::HorizontalSpring(Vec3 temp, bool care) {
  if (!moveStart || !moveEnd || !start || !end) return;
  if (moveStart->GetTransform().Position().x > start->GetTransform().Position().x) {
    SpringTo(originStart->GetTransform().LocalPosition(), 3.0f * strength, true);
  } else if (moveEnd->GetTransform().Position().x < end->GetTransform().Position().x) {
    SpringTo(originEnd->GetTransform().LocalPosition(), 3.0f * strength, true);
  } else if (care) {
    Vec3 target = CarryOnTarget(temp);
    // Getting here means both row ends lie at or beyond their limits, so the row is at least as
    // long as the gap. That keeps originEnd.x at or below originStart.x, the order std::clamp
    // requires, while the markers stand where ResetSider put them.
    target.x = std::clamp(target.x, originEnd->GetTransform().LocalPosition().x, originStart->GetTransform().LocalPosition().x);
    SpringTo(target, strength, false);
  }
}

// The vertical list starts at the top, so the comparisons are mirrored: a start marker below start
// is over-scroll. Scrolling towards the end raises the carousel, which makes originStart the lower
// bound of the clamp.
void ScrollView3D::VerticalSpring(Vec3 temp, bool care) {
  if (!moveStart || !moveEnd || !start || !end) return;
  if (moveStart->GetTransform().Position().y < start->GetTransform().Position().y) {
    SpringTo(originStart->GetTransform().LocalPosition(), strength, false);
  } else if (moveEnd->GetTransform().Position().y > end->GetTransform().Position().y) {
    SpringTo(originEnd->GetTransform().LocalPosition(), strength, false);
  } else if (care) {
    Vec3 target = CarryOnTarget(temp);
    target.y = std::clamp(target.y, originStart->GetTransform().LocalPosition().y, originEnd->GetTransform().LocalPosition().y);
    SpringTo(target, strength, false);
  }
}

void ScrollView3D::MoveTo(int index, float time, Vec3 offset, ED_Void call) {
  const eng::Vec3 item = GetItemPosition(index);
  if (!midLine || index < 0 || index >= static_cast<int>(objs.size())) return;
  // The whole carousel is shifted by the gap between entry and middle. With midLine at x 0, the
  // entry at 3 and the carousel at 1, the shift is -3 and the carousel goes to -2, plus any
  // offset. A time of zero or less jumps there at once and leaves canScroll alone.
  const Vec3 d = midLine->GetTransform().Position() - item;
  eng::Object* go = &GetObject();
  eng::TweenManager& tweens = eng::TweenManager::Of(GetRuntime());
  eng::Ref<ScrollView3D> self(this);
  const auto glide = [&](eng::TweenAxis axis, float target) {
    canScroll = false;
    tweens.MoveAxis(go, axis, target, time).OnComplete([self, call] {
      if (self) self->canScroll = true;
      if (call) call();
    });
  };
  eng::Transform& t = go->GetTransform();
  if (horizontal) {
    const float x = t.Position().x + d.x + offset.x;
    if (time <= 0.0f)
      t.SetPosition(Vec3(x, t.Position().y, t.Position().z));
    else
      glide(eng::TweenAxis::X, x);
  }
  if (vertical) {
    const float y = t.Position().y + d.y + offset.y;
    if (time <= 0.0f)
      t.SetPosition(Vec3(t.Position().x, y, t.Position().z));
    else
      glide(eng::TweenAxis::Y, y);
  }
}

Vec3 ScrollView3D::GetItemPosition(int index) const {
  if (index < 0 || index >= static_cast<int>(objs.size())) return Vec3(0.0f);
  const ScrollItem3D* item = objs[static_cast<std::size_t>(index)].Get();
  if (!item) return Vec3(0.0f);
  // The entry's local position is read as a point in the carousel's own space, which holds for
  // entries that are its direct children.
  return GetTransform().TransformPoint(item->GetTransform().LocalPosition());
}
