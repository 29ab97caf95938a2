/*
 * Copies placement between objects, compares floats against the engine's fixed step, measures
 * angles and drives a hopping move. The angle overloads all end in getRadian of one delta, and the
 * getRotation overloads in the four-argument one. JumpBy alone works over time, through a
 * SchedulerAction on the target.
 */
#include "framework/utils/game_utils_geometry.h"

#include <cmath>

#include "engine/core/check.h"
#include "engine/core/runtime.h"
#include "engine/math/rotation.h"
#include "engine/math/vector.h"
#include "framework/app/framework_runtime.h"
#include "framework/timers/scheduler_action.h"

namespace {

constexpr float kRadiansToDegrees = 57.29578f;

float HalfFixedStep() { return FrameworkRuntime().GetClock().FixedStep() / 2; }

}  // namespace

// Position and rotation are copied in world space but scale in local space, so under parents of
// different scale the sizes can still differ.
void GameUtilsGeometry::CopyTransform(eng::Object* origin, eng::Object* dest) {
  if (!eng::Check(origin && dest, "GameUtils.CopyTransform: an object is missing")) return;
  eng::Transform& to = origin->GetTransform();
  const eng::Transform& from = dest->GetTransform();
  to.SetPosition(from.Position());
  to.SetRotation(from.Rotation());
  to.SetLocalScale(from.LocalScale());
}

void GameUtilsGeometry::DisableComponent(eng::Component* fx, bool enable) {
  if (fx) fx->SetEnabled(enable);
}

// A reference within half a fixed step of zero passes whatever num is: with a step of 0.02,
// CompareAbs(-3, 0.005) is true.
bool GameUtilsGeometry::CompareAbs(float num, float reference) {
  return (reference > 0 && num > reference) || (reference < 0 && num < reference) ||
         std::fabs(reference) <= HalfFixedStep();
}

bool GameUtilsGeometry::floatEquals(float a, float b) { return std::fabs(a - b) <= HalfFixedStep(); }

float GameUtilsGeometry::getRadian(eng::Vec2 endPos, eng::Vec2 startPos) { return getRadian(endPos - startPos); }

float GameUtilsGeometry::getRadian(eng::Vec2 deltaPos) {
  const eng::Vec2 d = eng::Normalize(deltaPos);  // zero stays zero: atan2(0, 0) is 0
  return std::atan2(d.y, d.x);
}

float GameUtilsGeometry::getDegree(eng::Vec2 endPos, eng::Vec2 startPos) {
  return getRadian(endPos, startPos) * kRadiansToDegrees;
}

float GameUtilsGeometry::getDegree(eng::Vec2 deltaPos) { return getRadian(deltaPos) * kRadiansToDegrees; }

eng::Vec3 GameUtilsGeometry::DotValue(eng::Vec3 source, eng::Vec3 dest) { return source * dest; }

eng::Quat GameUtilsGeometry::getRotation(const eng::Transform& origin, eng::Vec3 target) {
  return getRotation(origin, target, eng::Vec3(0, 0, 1), eng::Vec3(0, 1, 0));
}

eng::Quat GameUtilsGeometry::getRotation(const eng::Transform& origin, eng::Vec3 target, eng::Vec3 worldAxis) {
  return getRotation(origin, target, worldAxis, eng::Vec3(0, 1, 0));
}

eng::Quat GameUtilsGeometry::getRotation(const eng::Transform& origin, eng::Vec3 target, eng::Vec3 worldAxis,
                                         eng::Vec3 fixAxis) {
  const eng::Vec3 from = origin.TransformDirection(worldAxis);
  eng::Vec3 v = target - origin.Position();
  for (int i = 0; i < 3; ++i)
    if (fixAxis[i] != 0) v[i] = 0;
  // Both directions are in world space, so q goes on the left of the current rotation. For an
  // unrotated origin at zero, target (5, 3, 0) and the default axes, v is (5, 0, 0), from is (0,
  // 0, 1), and q is a right-angle turn about +y.
  const eng::Quat q = eng::QuatAngleAxis(eng::Angle(from, v), eng::Cross(from, v));
  return q * origin.Rotation();
}

eng::Vec3 GameUtilsGeometry::getDis(eng::Vec3 end, eng::Vec3 start, float dis) {
  const float percent = std::fmin(std::fmax(dis, 1.0f), 100.0f);
  return eng::Lerp(start, end, percent / 100);
}

void GameUtilsGeometry::JumpBy(eng::Object* target, eng::Vec3 deltaPos, float height, float jump, float duration,
                               float delay, ED_Void call) {
  if (!eng::Check(target != nullptr, "GameUtils.JumpBy: no target object")) return;
  // Taken at the call, before any delay. Every step starts from it, so rounding does not add up,
  // but local moves made meanwhile by other code are overwritten.
  const eng::Vec3 p0 = target->GetTransform().LocalPosition();
  // The action lives on the target, so the step never outlives it; the handle is for clarity.
  const eng::Ref<eng::Object> ref(target);
  SchedulerAction* action = SchedulerAction::runAction(
      target,
      [ref, p0, deltaPos, height, jump](float t) {
        eng::Object* o = ref.Get();
        if (!o) return;
        // The phase within the current hop; 4a(1 - a) peaks at 1 when a is 0.5. With jump 2, t
        // 0.25 is full height; a jump of 1.5 would end in mid-hop at t 1.
        const float a = std::fmod(jump * t, 1.0f);
        o->GetTransform().SetLocalPosition(
            eng::Vec3(p0.x + deltaPos.x * t, p0.y + deltaPos.y * t + 4 * height * a * (1 - a), p0.z));
      },
      duration, delay);
  if (action && call) action->overCall.Add(std::move(call));
}
