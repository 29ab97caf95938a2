#pragma once
// RoleTurn: turns a makeover character about her (his) vertical axis with a finger dragged
// across her. Each drag step of dx UI units adds clamp(dx, -60, 60) x -0.25 degrees (at most
// 15 a step; a drag to the right turns towards negative angles) and tweens the local rotation
// there in 0.15 s; the character never moves and never flies back on release. ResetLookAt
// turns back to the angle she stood at when the turn was set up, in 0.6 s.

#include "engine/core/component.h"
#include "engine/math/types.h"

class DragObject;

class RoleTurn : public eng::Component {
  ENG_COMPONENT(RoleTurn, eng::Component)
 public:
  static constexpr float kStepClamp = 60.0f;
  static constexpr float kDegreesPerUnit = -0.25f;
  static constexpr float kStepTime = 0.15f;
  static constexpr float kResetTime = 0.6f;

  static void Describe(eng::TypeBuilder<RoleTurn>&) {}

  // Adds a trigger box (size, centre) and a drag component that does not move the object,
  // and takes the current y angle as the start angle.
  void InitTouchEvent(eng::Vec3 size, eng::Vec3 center);
  void ResetLookAt();

  bool mIsMoved = false;
  float mRoleAngle = 0;
  float mOrginAngle = 0;

 private:
  void TurnTo(float angle, float duration);
};
