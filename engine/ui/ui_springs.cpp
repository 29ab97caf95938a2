/*
 * Eases objects towards a target by exponential decay, a step per frame, until they land and the
 * spring switches itself off. Both spring kinds share the same helpers: Begin adds or reuses the
 * component and arms it, OnFrame reads the position, lets Step advance it and writes it back, and
 * Finish ends the run. The panel kind also shifts the clip offset by the distance moved, as
 * MovePanelContent does for immediate moves.
 */
#include "engine/ui/ui_springs.h"

#include <cmath>

#include "engine/ui/ui_panel.h"
#include "engine/ui/ui_system.h"

namespace eng {
namespace {

// One step of the spring; true when it has arrived (and snapped).
bool Step(Vec3& position, Vec3 target, float strength, float delta, float snap) {
  // The result does not depend on how time is cut into frames: at strength 10, one step of 0.1 s
  // leaves about 37% of the distance, and so do two steps of 0.05 s.
  Vec3 next = target + (position - target) * std::exp(-strength * delta);
  if (Magnitude(next - target) < snap) {
    position = target;
    return true;
  }
  position = next;
  return false;
}

// Starts the spring of kind S on the object, replacing target, strength and finish action.
template <class S>
S* Begin(Object* object, Vec3 target, float strength) {
  auto* s = object->GetOrAddComponent<S>();
  s->target = target;
  s->strength = strength;
  s->on_finished = nullptr;
  s->SetEnabled(true);
  return s;
}

template <class Spring>
void Finish(Spring& s) {
  s.SetEnabled(false);
  // The finish action may start the spring again; it runs after the switch-off.
  auto finished = s.on_finished;
  // Calls the copy, because an action that calls Begin clears on_finished while it is still
  // running.
  if (finished) finished();
}

}  // namespace

void SpringPosition::Describe(TypeBuilder<SpringPosition>& b) {
  b.Field("target", &SpringPosition::target)
      .Field("strength", &SpringPosition::strength)
      .Field("worldSpace", &SpringPosition::world_space)
      .Field("ignoreTimeScale", &SpringPosition::ignore_time_scale);
}

SpringPosition* SpringPosition::Begin(Object* object, Vec3 position, float strength) {
  return eng::Begin<SpringPosition>(object, position, strength);
}

void SpringPosition::OnFrame() {
  const Clock& clock = GetRuntime().GetClock();
  float dt = ignore_time_scale ? clock.UnscaledDeltaTime() : clock.DeltaTime();
  Transform& t = GetTransform();
  Vec3 p = world_space ? t.Position() : t.LocalPosition();
  bool done = Step(p, target, strength, dt, UiSystem::Of(GetRuntime()).Settings().spring_snap);
  if (world_space)
    t.SetPosition(p);
  else
    t.SetLocalPosition(p);
  // Comes after the position is written, so the finish action finds the object on its target.
  if (done) Finish(*this);
}

void SpringPanel::Describe(TypeBuilder<SpringPanel>& b) {
  b.Field("target", &SpringPanel::target).Field("strength", &SpringPanel::strength);
}

SpringPanel* SpringPanel::Begin(Object* panel_object, Vec3 local_position, float strength) {
  return eng::Begin<SpringPanel>(panel_object, local_position, strength);
}

void SpringPanel::OnFrame() {
  Transform& t = GetTransform();
  Vec3 before = t.LocalPosition(), p = before;
  bool done = Step(p, target, strength, GetRuntime().GetClock().UnscaledDeltaTime(),
                   UiSystem::Of(GetRuntime()).Settings().spring_snap);
  t.SetLocalPosition(p);  // exactly on the target once it snaps
  // Uses the distance really covered, snap included, so position plus clip offset stays constant:
  // moving up by 5 lowers the offset's y by 5.
  if (auto* panel = GetObject().GetComponent<UiPanel>()) panel->clip_offset -= Vec2(p - before);
  if (done) Finish(*this);
}

void MovePanelContent(Object& panel_object, Vec3 delta) {
  Transform& t = panel_object.GetTransform();
  t.SetLocalPosition(t.LocalPosition() + delta);
  if (auto* panel = panel_object.GetComponent<UiPanel>()) panel->clip_offset -= Vec2(delta);
}

}  // namespace eng
