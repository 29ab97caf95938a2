#include "engine/ui/ui_touch_dispatch.h"

#include <unordered_map>

#include "engine/input/physics_raycaster.h"
#include "engine/ui/ui_collider.h"
#include "engine/ui/ui_lookup.h"
#include "engine/ui/ui_panel.h"
#include "engine/ui/ui_camera.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/ui_widget.h"

namespace eng {
namespace {

// A ray in the local space of one hierarchy level. Its direction is not renormalised after
// scaling, so a distance along it means the same in every space: under a scale of 2, origin and
// direction both halve, and a hit at 5 stays at 5.
struct LocalRay {
  Vec3 origin{0.0f};
  Vec3 direction{0.0f};
  Vec3 inverse_direction{0.0f};  // per axis; infinite where the direction is 0
  bool ok = true;  // false below a zero scale: nothing there can be hit
};

LocalRay MakeRay(Vec3 origin, Vec3 direction) { return LocalRay{origin, direction, 1.0f / direction, true}; }

// The ray taken into the local space of one more level of the hierarchy. Unrotated,
// unscaled levels (most of a UI) only move the origin.
LocalRay Into(const Transform& t, const LocalRay& r) {
  if (!r.ok) return r;
  const Vec3 s = t.LocalScale();
  // A zero scale cannot be inverted; the flag passes down to every level below.
  if (s.x == 0.0f || s.y == 0.0f || s.z == 0.0f) return LocalRay{Vec3(0.0f), Vec3(0.0f), Vec3(0.0f), false};
  const Quat q = t.LocalRotation();
  const bool turned = q.w != 1.0f || q.x != 0.0f || q.y != 0.0f || q.z != 0.0f;
  const bool scaled = s != Vec3(1.0f);
  // Undoes the transform from the outside in: position, then rotation, then scale.
  Vec3 o = r.origin - t.LocalPosition();
  if (!turned && !scaled) return LocalRay{o, r.direction, r.inverse_direction, true};
  Vec3 d = r.direction;
  if (turned) {
    const float n = glm::dot(q, q);
    // The inverse of the unit rotation the transform applies (a zero quaternion: none).
    const Quat inv = n > 0.0f ? glm::conjugate(q) / n : QuatIdentity();
    o = inv * o;
    d = inv * d;
  }
  if (scaled) {
    o /= s;
    d /= s;
  }
  return MakeRay(o, d);
}

// Ranking of one hit among those of a UI camera.
struct Candidate {
  Object* object = nullptr;
  bool has_widget = false;
  DrawDepth depth;
  float distance = 0.0f;
  int order = 0;  // creation order of what decides the depth: later draws on top

  // The first differing key decides: having a widget, higher depth, shorter distance, later
  // creation. Within a panel, a widget of depth 5 at distance 9 therefore beats one of depth 3 at
  // distance 1.
  bool Beats(const Candidate& other) const {
    if (has_widget != other.has_widget) return has_widget;
    if (depth != other.depth) return depth > other.depth;
    if (distance != other.distance) return distance < other.distance;
    return order > other.order;
  }
};

// The widget types of one runtime's cast, looked up once a cast.
struct CastTypes {
  const TypeInfo* widget = nullptr;
};

// The depth of a collider's object: its own widget's, else the highest of the widgets below it.
Candidate Rank(Object& o, const CastTypes& types, UiPanel*& panel) {
  Candidate c;
  c.object = &o;
  c.order = o.InstanceId();
  if (auto* w = FirstOfType<UiWidget>(o, types.widget)) {
    c.has_widget = true;
    panel = w->Panel();
    c.depth = DrawDepth{panel ? panel->Depth() : 0, w->Depth()};
    c.order = w->InstanceId();
    return c;
  }
  panel = UiPanel::Above(&o);
  if (!types.widget) return c;
  o.VisitSubtree([&](Object* below) {
    if (below == &o || !below->ActiveInHierarchy()) return;
    for (Component* component : below->Components()) {
      if (!component->Type().IsA(types.widget)) continue;
      auto* w = static_cast<UiWidget*>(component);
      if (!w->Enabled()) continue;
      DrawDepth d = w->GetDrawDepth();
      if (!c.has_widget || d > c.depth) {
        c.has_widget = true;
        c.depth = d;
        c.order = w->InstanceId();
      }
    }
  });
  return c;
}

}  // namespace

struct TouchDispatcher::CastScratch {
  struct Kept {
    std::uint64_t cast = 0;
    LocalRay ray;
  };
  // Stale entries go once they outnumber a cast's own twice over (plus some slack), so the
  // map stays within a small multiple of the parents one cast visits.
  static constexpr std::size_t kSlack = 64;
  std::unordered_map<const Object*, Kept> parents;
  std::uint64_t casts = 0;
};

TouchDispatcher::TouchDispatcher(UiSystem& ui) : ui_(ui), scratch_(std::make_unique<CastScratch>()) {}

TouchDispatcher::~TouchDispatcher() = default;

// Lets a handler take the touch away: with these references empty and the drag flag off, the
// finger's later drag, release and click messages are not sent, though its position is still
// tracked.
void TouchRecord::RemoveFocus() {
  drag_started = false;
  pressed.Reset();
  dragged.Reset();
  current.Reset();
}

// Gives a touch only while Process is delivering one, as the id is reset afterwards.
TouchRecord* TouchDispatcher::CurrentTouch() { return current_id_ == kNoTouchId ? nullptr : GetTouch(current_id_); }

UiCamera* TouchDispatcher::CurrentCamera() const { return current_camera_.Get(); }

// The pointer leads into the map, so do not keep it: it dangles once the touch ends and its record
// is erased.
TouchRecord* TouchDispatcher::GetTouch(int id) {
  auto it = records_.find(id);
  return it == records_.end() ? nullptr : &it->second;
}

std::optional<UiHit> TouchDispatcher::Raycast(Vec2 screen) {
  UiCamera::List(ui_.GetRuntime(), raycast_cameras_);
  // The first camera with a hit wins, even if a later one has a nearer hit.
  for (UiCamera* cam : raycast_cameras_)
    if (auto hit = Raycast(*cam, screen)) return hit;
  return std::nullopt;
}

std::optional<UiHit> TouchDispatcher::Raycast(UiCamera& ui, Vec2 screen) {
  Camera* cam = ui.GetCamera();
  if (!cam) return std::nullopt;
  Vec3 v = cam->ScreenToViewportPoint(Vec3(screen, 0.0f));
  if (v.x < 0.0f || v.x > 1.0f || v.y < 0.0f || v.y > 1.0f) return std::nullopt;
  const Ray ray = cam->ScreenPointToRay(screen);
  // A layer must be both drawn by the camera and enabled for events: masks 110 and 011 leave 010.
  const unsigned mask = static_cast<unsigned>(cam->culling_mask) & static_cast<unsigned>(ui.event_mask);
  const float max_distance = cam->far_clip - cam->near_clip;
  if (ui.event_type == UiEventType::UI) return CastUi(ui, ray, max_distance, mask);
  PhysicsRaycaster* physics = ui_.GetRuntime().Service<Input>().GetPhysicsRaycaster();
  if (!physics) return std::nullopt;
  auto hit = physics->Raycast(ray, max_distance, mask);
  if (!hit || !hit->object) return std::nullopt;
  return UiHit{hit->object, hit->point, hit->distance, &ui};
}

std::optional<UiHit> TouchDispatcher::CastUi(UiCamera& ui, const Ray& ray, float max_distance, unsigned mask) {
  // Rays in the local spaces of parents, so siblings share their parents' work. Nothing
  // moves during a cast, so an entry of this cast holds to its end.
  CastScratch& scratch = *scratch_;
  const std::uint64_t cast = ++scratch.casts;
  std::size_t visited = 0;
  const Object* last_parent = nullptr;  // siblings usually follow each other
  LocalRay last_ray;
  auto in_parent = [&](auto& self, const Object* p) -> LocalRay {
    CastScratch::Kept& kept = scratch.parents[p];
    if (kept.cast == cast) return kept.ray;
    const Object* pp = p->Parent();
    // The entry stays where it is while the recursion adds others (the map's nodes never move).
    kept.ray = Into(p->GetTransform(), pp ? self(self, pp) : MakeRay(ray.origin, ray.direction));
    kept.cast = cast;
    ++visited;
    return kept.ray;
  };
  auto local = [&](const Object* o) -> LocalRay {
    const Object* p = o->Parent();
    if (!p) return Into(o->GetTransform(), MakeRay(ray.origin, ray.direction));
    if (p != last_parent) {
      last_parent = p;
      last_ray = in_parent(in_parent, p);
    }
    return Into(o->GetTransform(), last_ray);
  };
  CastTypes types;
  types.widget = RuntimeTypes(ui_.GetRuntime()).FindOf<UiWidget>();
  std::optional<Candidate> best;
  for (UiCollider* col : ui_.List<UiCollider>()) {
    Object& o = col->GetObject();
    if (!((mask >> o.Layer()) & 1u) || !o.ActiveInHierarchy()) continue;
    LocalRay r = local(&o);
    if (!r.ok) continue;
    auto t = col->Intersect(r.origin, r.direction, r.inverse_direction);
    if (!t || *t > max_distance) continue;
    UiPanel* panel = nullptr;
    Candidate c = Rank(o, types, panel);
    c.distance = *t;
    if (panel && !panel->IsVisible(ray.GetPoint(*t))) continue;
    if (!best || c.Beats(*best)) best = c;
  }
  if (scratch.parents.size() > 2 * visited + CastScratch::kSlack)
    std::erase_if(scratch.parents, [cast](const auto& e) { return e.second.cast != cast; });
  if (!best) return std::nullopt;
  return UiHit{best->object, ray.GetPoint(best->distance), best->distance, &ui};
}

void TouchDispatcher::ConsumeInput(Input& input) {
  touches_ = input.Touches();  // handlers may queue more input
  // Most frames have no finger down: the main camera is looked for only when one is.
  UiCamera* main = touches_.empty() ? nullptr : UiCamera::Main(ui_.GetRuntime());
  const bool multi = !main || main->multi_touch;
  for (const Touch& t : touches_) {
    if (!multi) {
      if (single_touch_ == kNoTouchId && t.phase == TouchPhase::Began) single_touch_ = t.id;
      if (t.id != single_touch_ && !records_.count(t.id)) continue;
    }
    Process(t);
    if (t.id == single_touch_ && (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled))
      single_touch_ = kNoTouchId;
  }
  // Fingers the input no longer lists (it was replaced or cleared) end without messages.
  std::erase_if(records_, [&input](const auto& e) { return input.FindTouch(e.first) == nullptr; });
}

void TouchDispatcher::Process(const Touch& t) {
  // A touch whose start was not taken is ignored until it ends.
  if (t.phase != TouchPhase::Began && !records_.count(t.id)) return;
  current_id_ = t.id;
  switch (t.phase) {
    case TouchPhase::Began: {
      TouchRecord& rec = records_[t.id] = TouchRecord{};
      Began(t, rec);
      break;
    }
    case TouchPhase::Moved:
    case TouchPhase::Stationary:
      Moved(t, records_[t.id]);
      break;
    case TouchPhase::Ended:
    case TouchPhase::Canceled:
      Ended(t, records_[t.id]);
      // Erased only after the release handlers, which can still look the touch up.
      records_.erase(t.id);
      break;
  }
  current_id_ = kNoTouchId;
  current_camera_.Reset();
}

void TouchDispatcher::Began(const Touch& t, TouchRecord& rec) {
  rec.id = t.id;
  rec.pos = t.position;
  auto hit = Raycast(t.position);
  Object* object = hit ? hit->object : nullptr;
  rec.camera = Ref<UiCamera>(hit ? hit->camera : nullptr);
  current_camera_ = rec.camera;
  // All four start on the same object; pressed and dragged then stay there, while current and last
  // follow the finger.
  rec.current = rec.last = rec.pressed = rec.dragged = Ref<Object>(object);
  rec.touch_began = rec.press_started = true;
  rec.press_time = ui_.GetRuntime().GetClock().RealTimeSinceStartup();
  // A copy, because the press handler may empty the record's reference and the object is still to
  // be selected.
  Ref<Object> pressed = rec.pressed;
  Send(pressed, "OnPress", true);
  // A press on nothing passes null, which deselects the previous object.
  Select(pressed.Get());
  if (TouchRecord* still = GetTouch(t.id)) still->touch_began = false;
}

void TouchDispatcher::Moved(const Touch& t, TouchRecord& rec) {
  rec.pos = t.position;
  // Collects movement until a drag step hands it over, so motion below the threshold is not lost.
  rec.unsent_ += t.delta;
  rec.total_delta += t.delta;
  current_camera_ = rec.camera;
  const bool moved = t.delta != Vec2(0.0f);
  std::optional<UiHit> hit;
  if (moved) hit = Raycast(t.position);
  bool starts = false;
  // Measures net displacement, not path length, and must exceed the threshold: with 10 pixels, (6,
  // 8) does not start a drag but (6, 9) does.
  if (!rec.drag_started && rec.dragged.Get() && Magnitude(rec.total_delta) > ui_.Settings().drag_threshold) {
    starts = true;
    rec.drag_started = true;
    rec.delta = std::exchange(rec.unsent_, Vec2(0.0f));
    Send(rec.dragged, "OnDragStart");
  }
  // Hover changes after a start, so the object under the finger hears of the drag at once.
  if (moved) Hover(rec, hit);
  // Resolves the object again, since the drag-start or hover handlers may have dropped it. A
  // finger at rest sends no drag step.
  if (rec.drag_started && (moved || starts) && rec.dragged.Get()) {
    // The first drag step carries the whole way since the press, so the object keeps up.
    if (!starts) rec.delta = std::exchange(rec.unsent_, Vec2(0.0f));
    Send(rec.dragged, "OnDrag", rec.delta);
  }
}

void TouchDispatcher::Ended(const Touch& t, TouchRecord& rec) {
  rec.pos = t.position;
  rec.unsent_ += t.delta;
  rec.total_delta += t.delta;
  current_camera_ = rec.camera;
  // Refreshes the object under the finger, which the click test below relies on.
  Hover(rec, Raycast(t.position));
  rec.delta = std::exchange(rec.unsent_, Vec2(0.0f));
  if (rec.drag_started) Send(rec.dragged, "OnDragEnd");
  Send(rec.pressed, "OnPress", false);
  // The release handlers may have taken the touch away; what is left decides the click.
  Object* pressed = rec.pressed.Get();
  // A click needs a touch that was not cancelled, never became a drag and ended over the object it
  // pressed.
  if (t.phase != TouchPhase::Ended || !pressed || rec.drag_started || rec.current.Get() != pressed) return;
  Ref<Object> target(pressed);
  Send(target, "OnClick");
  const float now = ui_.GetRuntime().GetClock().RealTimeSinceStartup();
  if (last_click_ == target && now - last_click_time_ <= ui_.Settings().double_click_time) {
    Send(target, "OnDoubleClick");
    // Forgets the click so that a third one starts a new pair: with a limit of 0.25 s, clicks at
    // 1.0, 1.2 and 1.4 s give one double click.
    last_click_.Reset();
  } else {
    last_click_ = target;
    last_click_time_ = now;
  }
}

void TouchDispatcher::Hover(TouchRecord& rec, const std::optional<UiHit>& hit) {
  Object* now = hit ? hit->object : nullptr;
  rec.current = Ref<Object>(now);
  Object* before = rec.last.Get();
  if (now == before) return;
  // Updated even without a drag, so that one starting later compares with where the finger last
  // was.
  rec.last = Ref<Object>(now);
  Object* dragged = rec.dragged.Get();
  if (!rec.drag_started || !dragged) return;
  Ref<Object> dragged_ref(dragged);
  // The dragged object is not told about itself: moving from it onto a neighbour sends only
  // OnDragOver, to the neighbour.
  if (before && before != dragged) Send(Ref<Object>(before), "OnDragOut", dragged_ref);
  if (now && now != dragged) Send(Ref<Object>(now), "OnDragOver", dragged_ref);
}

void TouchDispatcher::Select(Object* object) {
  Object* old = selected_.Get();
  if (object == old) return;
  // Stored before the messages, so a handler that causes another selection is compared with the
  // new object.
  selected_ = Ref<Object>(object);
  if (old) Send(Ref<Object>(old), "OnSelect", false);
  if (object) Send(Ref<Object>(object), "OnSelect", true);
}

// A reference that no longer resolves drops the message, so callers need not check whether an
// earlier handler destroyed the receiver.
void TouchDispatcher::Send(const Ref<Object>& to, const char* message, const Value& arg) {
  if (Object* o = to.Get()) ui_.GetRuntime().SendMessage(o, message, arg);
}

}  // namespace eng
