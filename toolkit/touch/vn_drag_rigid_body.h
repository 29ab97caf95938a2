#pragma once
// VnDragRigidBody: one finger drags a physics body without taking it out of the simulation.
// While held, each fixed step pushes the grabbed point towards the finger's point on a plane
// parallel to the main camera's near plane through the grab point, with more drag, its own
// gravity flag and optionally a frictionless material; the saved body state returns on
// release. Only the finger that pressed drives it, and only a press that hits the body
// holds it.

#include <limits>

#include "engine/core/component.h"
#include "engine/core/multicast.h"
#include "engine/core/ref.h"
#include "engine/math/types.h"
#include "engine/physics/physics_material.h"
#include "engine/physics/rigidbody.h"

class VnDragRigidBody : public eng::Component {
  ENG_COMPONENT(VnDragRigidBody, eng::Component)
 public:
  static void Describe(eng::TypeBuilder<VnDragRigidBody>& b);
  using EventDragRigidBody = eng::Multicast<VnDragRigidBody*>;
  static constexpr int kNoTouch = std::numeric_limits<int>::min();

  EventDragRigidBody OnTouchBegin;
  EventDragRigidBody OnTouchEnd;
  EventDragRigidBody OnMoving;
  EventDragRigidBody OnDragging;
  float Drag = 10;
  float AngularDrag = 3;
  bool UseGravity = false;
  bool IsCenter = true;
  bool IsMassCenter = true;
  float Spring = 1;
  float AngularLimitRadius = 0.1f;
  float AngularDamping = 15;  // per second
  bool OpenAngularLimit = false;
  int Tag = 0;  // the owner's; never read here
  eng::Vec3 MoveScale{1.0f, 1.0f, 1.0f};
  float ApproachDistance = 0;
  eng::ForceMode DragForceMode = eng::ForceMode::Impulse;
  bool IsOpenAntiShake = false;

  // Toolkit messages.
  void OnPress(bool isPressed);
  void OnDrag(eng::Vec2 delta);

  // Drops the hold without an event; the toolkit sends that touch here no more.
  void RemoveFoucs();

  // The run's shared frictionless material (made with the first instance).
  static eng::PhysicsMaterial* AntiShakeMaterial(eng::Runtime& rt);

  bool IsDragging() const { return mIsDragging; }
  int CurrentTouchID() const { return mCurrentTouchID; }
  eng::Vec3 TargetPointWorld() const { return mTargetPointWorld; }
  eng::Vec3 TouchPointWorld() const { return mTouchPointWorld; }
  eng::Vec3 ForceAnchorLocal() const { return mForceAnchorLocal; }

 protected:
  void OnCreate() override;
  void OnFixedStep() override;

  void SaveRigidbodyState();
  void ReadRigidbodyState();
  void RestoreRigidbodyState();

 private:
  eng::Rigidbody* Body() const;
  // Whether the press at the stored screen point hits the body; sets the grab data if so.
  bool Grab();

  float mOldDrag = 0;
  bool mOldUseGravity = false;
  float mOldAngularDrag = 0;
  eng::Ref<eng::PhysicsMaterial> mOldPhysicMaterial;
  int mCurrentTouchID = kNoTouch;
  bool mIsDragging = false;
  eng::Vec3 mForceAnchorLocal{0.0f};
  eng::Vec3 mTargetPointWorld{0.0f};
  eng::Vec3 mCurScreenPos{0.0f};
  eng::Vec3 mTouchPointWorld{0.0f};
  float mNearPlaneRatio = 1;
};

// Enables the VnDragRigidBody of its object `time` seconds after it starts.
class DelayEnable : public eng::Component {
  ENG_COMPONENT(DelayEnable, eng::Component)
 public:
  static void Describe(eng::TypeBuilder<DelayEnable>& b);

  float time = 0;
  eng::Ref<VnDragRigidBody> target;

 protected:
  void OnStart() override;
};
