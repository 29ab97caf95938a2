#pragma once
// Transforms, angles, comparisons and the hop movement of GameUtils. Comparisons take half
// the engine's fixed step as their tolerance, as timed game logic adds up fixed steps.

#include "engine/core/object.h"
#include "engine/math/types.h"
#include "framework/timers/ed_callbacks.h"

class GameUtilsGeometry {
 public:
  // Copies the world position, the world rotation and the local scale of `dest` onto `origin`.
  static void CopyTransform(eng::Object* origin, eng::Object* dest);
  // Sets the component's enabled flag; nothing when it is missing.
  static void DisableComponent(eng::Component* fx, bool enable);

  // True when reference > 0 and num > reference, or reference < 0 and num < reference, or
  // |reference| <= h/2.
  static bool CompareAbs(float num, float reference);
  // |a - b| <= h/2.
  static bool floatEquals(float a, float b);

  // The angle of end - start (resp. of deltaPos) in radians, -pi to pi; 0 for equal points.
  static float getRadian(eng::Vec2 endPos, eng::Vec2 startPos);
  static float getRadian(eng::Vec2 deltaPos);
  static float getDegree(eng::Vec2 endPos, eng::Vec2 startPos);
  static float getDegree(eng::Vec2 deltaPos);

  // The component-wise product.
  static eng::Vec3 DotValue(eng::Vec3 source, eng::Vec3 dest);

  // The world rotation that turns the origin's own axis `worldAxis` towards `target`; the
  // components of the direction where `fixAxis` is not 0 are ignored (with the default up
  // axis the turn stays horizontal).
  static eng::Quat getRotation(const eng::Transform& origin, eng::Vec3 target);
  static eng::Quat getRotation(const eng::Transform& origin, eng::Vec3 target, eng::Vec3 worldAxis);
  static eng::Quat getRotation(const eng::Transform& origin, eng::Vec3 target, eng::Vec3 worldAxis,
                               eng::Vec3 fixAxis);

  // The point `dis` per cent of the way from start to end, dis clamped to 1..100.
  static eng::Vec3 getDis(eng::Vec3 end, eng::Vec3 start, float dis);

  // Moves the object's local position by deltaPos (x and y; z unused) in `jump` hops, each
  // rising `height` at its middle, over a SchedulerAction of `duration` after `delay`; `call`
  // runs at the end. The last step may stop up to one step's share short of the end.
  static void JumpBy(eng::Object* target, eng::Vec3 deltaPos, float height, float jump, float duration = 1,
                     float delay = 0, ED_Void call = nullptr);
};
