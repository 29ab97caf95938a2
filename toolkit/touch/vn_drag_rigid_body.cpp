/*
 * Pulls a rigid body after a finger with a force that grows with the distance left. OnPress takes
 * the finger, lets Grab work out the grab data, then saves the body's settings and applies the
 * drag ones. OnDrag stores just the latest screen point, and OnFixedStep turns it into a world
 * target and a push, so the force keeps the pace of the physics steps. mIsDragging and
 * mCurrentTouchID change together and gate these steps.
 */
#include "toolkit/touch/vn_drag_rigid_body.h"

#include <algorithm>
#include <cmath>

#include "engine/core/runtime.h"
#include "engine/math/vector.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/ui_touch_dispatch.h"
#include "framework/timers/schedule.h"
#include "framework/utils/hit_tests.h"

using eng::Vec3;

namespace {

// The run's one frictionless material; a service so that it lives exactly as long as the run.
struct AntiShakeMaterialHolder {
  explicit AntiShakeMaterialHolder(eng::Runtime& rt) {
    eng::PhysicsMaterial* m = eng::PhysicsMaterial::Create(rt, "VnDragRigidBody AntiShake");
    // Under Minimum the lower value of the two touching materials counts, so the zeros below win
    // over the other's friction and bounce.
    m->friction_combine = eng::PhysicsCombine::Minimum;
    m->bounce_combine = eng::PhysicsCombine::Minimum;
    m->bounciness = 0;
    m->static_friction = 0;
    m->dynamic_friction = 0;
    material = m;
  }
  eng::Ref<eng::PhysicsMaterial> material;
};

eng::TouchDispatcher& Touches(eng::Runtime& rt) { return eng::UiSystem::Of(rt).Touches(); }

}  // namespace

void VnDragRigidBody::Describe(eng::TypeBuilder<VnDragRigidBody>& b) {
  b.Field("Drag", &VnDragRigidBody::Drag)
      .Field("AngularDrag", &VnDragRigidBody::AngularDrag)
      .Field("UseGravity", &VnDragRigidBody::UseGravity)
      .Field("IsCenter", &VnDragRigidBody::IsCenter)
      .Field("IsMassCenter", &VnDragRigidBody::IsMassCenter)
      .Field("Spring", &VnDragRigidBody::Spring)
      .Field("AngularLimitRadius", &VnDragRigidBody::AngularLimitRadius)
      .Field("AngularDamping", &VnDragRigidBody::AngularDamping)
      .Field("OpenAngularLimit", &VnDragRigidBody::OpenAngularLimit)
      .Field("Tag", &VnDragRigidBody::Tag)
      .Field("MoveScale", &VnDragRigidBody::MoveScale)
      .Field("ApproachDistance", &VnDragRigidBody::ApproachDistance)
      .Field("DragForceMode", &VnDragRigidBody::DragForceMode)
      .Field("IsOpenAntiShake", &VnDragRigidBody::IsOpenAntiShake)
      .Method("OnPress", &VnDragRigidBody::OnPress)
      .Method("OnDrag", &VnDragRigidBody::OnDrag)
      .Method("RemoveFoucs", &VnDragRigidBody::RemoveFoucs);
}

eng::PhysicsMaterial* VnDragRigidBody::AntiShakeMaterial(eng::Runtime& rt) {
  return rt.Service<AntiShakeMaterialHolder>().material.Get();
}

void VnDragRigidBody::OnCreate() { AntiShakeMaterial(GetRuntime()); }

eng::Rigidbody* VnDragRigidBody::Body() const { return GetObject().GetComponent<eng::Rigidbody>(); }

void VnDragRigidBody::OnPress(bool isPressed) {
  eng::TouchDispatcher& touches = Touches(GetRuntime());
  const int id = touches.CurrentTouchId();
  // Another finger's press or release during a hold stops here; otherwise its release would end
  // the owner's hold.
  if (mIsDragging && id != mCurrentTouchID) return;
  if (isPressed) {
    if (mIsDragging) return;  // the owner's second press changes nothing
    const eng::TouchRecord* rec = touches.CurrentTouch();
    eng::Camera* camera = eng::Camera::Main(GetRuntime());
    if (rec == nullptr || camera == nullptr) return;
    mCurScreenPos = Vec3(rec->pos.x, rec->pos.y, camera->near_clip);
    // A press that misses the body must not hold it with the grab of an earlier press.
    if (!Grab()) return;
    mCurrentTouchID = id;
    // Saving has to come first, because ReadRigidbodyState overwrites the very values that are
    // saved.
    SaveRigidbodyState();
    ReadRigidbodyState();
    mIsDragging = true;
    OnTouchBegin.Invoke(this);
    return;
  }
  // A release can come without a hold, as after a missed press or RemoveFoucs; restoring then
  // would write outdated values into the body.
  if (!mIsDragging) return;
  RestoreRigidbodyState();
  mCurrentTouchID = kNoTouch;
  mIsDragging = false;
  OnTouchEnd.Invoke(this);
}

bool VnDragRigidBody::Grab() {
  eng::Camera* camera = eng::Camera::Main(GetRuntime());
  eng::RaycastHit hit;
  if (!YxUtilsHitTests::IsScreenPointHitGameObject(mCurScreenPos, &GetObject(), camera, hit, false)) return false;
  eng::Rigidbody* body = Body();
  Vec3 g = hit.point;
  if (IsCenter) g = IsMassCenter && body ? body->WorldCenterOfMass() : GetTransform().Position();
  const eng::Ray r = camera->ScreenPointToRay(eng::Vec2(mCurScreenPos.x, mCurScreenPos.y));
  const Vec3 c = camera->GetTransform().Position();
  const Vec3 n = eng::Normalize(c - g);
  const float near_distance = eng::Magnitude(c - r.origin);
  // The near plane serves as a ruler for the drag plane. With the near point 0.5 from the camera,
  // the grab point 10 away and ApproachDistance 2, the plane is 8 away and the ratio 16, so the
  // touch point lies 0.5 * 16 = 8 along the ray.
  const float plane_distance = eng::Magnitude(c - (g + n * ApproachDistance));
  // A camera whose rays start at its own position (no near distance) keeps the old ratio.
  if (near_distance > 0.0f) mNearPlaneRatio = plane_distance / near_distance;
  // Kept in local space, the anchor turns and travels with the body between steps.
  mForceAnchorLocal = GetTransform().InverseTransformPoint(g);
  mTouchPointWorld = c + r.direction * (near_distance * mNearPlaneRatio);
  mTargetPointWorld = g;
  return true;
}

void VnDragRigidBody::OnDrag(eng::Vec2) {
  eng::TouchDispatcher& touches = Touches(GetRuntime());
  // Only the owning finger moves the target.
  if (!mIsDragging || touches.CurrentTouchId() != mCurrentTouchID) return;
  const eng::TouchRecord* rec = touches.CurrentTouch();
  eng::Camera* camera = eng::Camera::Main(GetRuntime());
  if (rec == nullptr || camera == nullptr) return;
  mCurScreenPos = Vec3(rec->pos.x, rec->pos.y, camera->near_clip);
  OnMoving.Invoke(this);
}

void VnDragRigidBody::OnFixedStep() {
  if (!mIsDragging) return;
  eng::Camera* camera = eng::Camera::Main(GetRuntime());
  eng::Rigidbody* body = Body();
  if (camera == nullptr || body == nullptr) return;
  const eng::Ray r = camera->ScreenPointToRay(eng::Vec2(mCurScreenPos.x, mCurScreenPos.y));
  const Vec3 c = camera->GetTransform().Position();
  const float d = eng::Magnitude(r.origin - c);
  // The near distance grows towards the screen's edge, and scaling it by one ratio lets the point
  // slide over a flat plane instead of a sphere around the camera.
  Vec3 t = c + r.direction * (d * mNearPlaneRatio);
  // The way since the press is scaled per axis: 4 units to the right with MoveScale.x at 0.5 shift
  // the target by 2, and 0 holds that axis at the press point.
  t = mTouchPointWorld + (t - mTouchPointWorld) * MoveScale;
  mTargetPointWorld = t;
  const Vec3 a = GetTransform().TransformPoint(mForceAnchorLocal);
  const Vec3 pull = t - a;
  // The mass cancels out in the Impulse mode: a pull of 0.5 with Spring 1 adds 0.5 to the linear
  // velocity in each step, for light and heavy bodies alike.
  body->AddForceAtPosition(pull * Spring * body->Mass(), a, DragForceMode);
  if (OpenAngularLimit && eng::Magnitude(pull) < AngularLimitRadius) {
    const Vec3 w = body->AngularVelocity();
    // The clamp keeps the damping from reversing the spin. With AngularDamping 15 and a step of
    // 0.02, k is 0.3 and 70 percent of the spin is left.
    const float k = std::clamp(AngularDamping * GetRuntime().GetClock().FixedStep(), 0.0f, 1.0f);
    body->SetAngularVelocity(w - w * k);
  }
  OnDragging.Invoke(this);
}

void VnDragRigidBody::RemoveFoucs() {
  eng::TouchDispatcher& touches = Touches(GetRuntime());
  eng::TouchRecord* rec = touches.CurrentTouch();
  // When no touch is current, the holding finger is looked up by its id.
  if (rec == nullptr && mCurrentTouchID != kNoTouch) rec = touches.GetTouch(mCurrentTouchID);
  if (rec != nullptr) rec->RemoveFocus();
  if (mIsDragging) RestoreRigidbodyState();
  mCurrentTouchID = kNoTouch;
  mIsDragging = false;
}

void VnDragRigidBody::SaveRigidbodyState() {
  if (eng::Rigidbody* body = Body()) {
    mOldDrag = body->Drag();
    mOldAngularDrag = body->AngularDrag();
    mOldUseGravity = body->UseGravity();
  }
  if (!IsOpenAntiShake) return;
  if (auto* collider = GetObject().GetComponent<eng::Collider>()) mOldPhysicMaterial = collider->SharedMaterial();
}

void VnDragRigidBody::ReadRigidbodyState() {
  if (eng::Rigidbody* body = Body()) {
    body->SetDrag(Drag);
    body->SetAngularDrag(AngularDrag);
    body->SetUseGravity(UseGravity);
  }
  if (!IsOpenAntiShake) return;
  if (auto* collider = GetObject().GetComponent<eng::Collider>())
    collider->SetSharedMaterial(AntiShakeMaterial(GetRuntime()));
}

void VnDragRigidBody::RestoreRigidbodyState() {
  if (eng::Rigidbody* body = Body()) {
    body->SetDrag(mOldDrag);
    body->SetAngularDrag(mOldAngularDrag);
    body->SetUseGravity(mOldUseGravity);
  }
  if (!IsOpenAntiShake) return;
  if (auto* collider = GetObject().GetComponent<eng::Collider>()) collider->SetSharedMaterial(mOldPhysicMaterial.Get());
}

void DelayEnable::Describe(eng::TypeBuilder<DelayEnable>& b) {
  b.Field("time", &DelayEnable::time);
}

void DelayEnable::OnStart() {
  target = GetObject().GetComponent<VnDragRigidBody>();
  // The callback holds a handle instead of the bare pointer, since this component or its target
  // may be gone by the time it fires; both are tested before use.
  eng::Ref<DelayEnable> self(this);
  Schedule::scheduleOnce(&GetObject(), [self](float) {
    if (!self) return;
    if (VnDragRigidBody* t = self->target.Get()) t->SetEnabled(true);
  }, time);
}
