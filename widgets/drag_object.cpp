/*
 * Lets a finger pick up an object, move it and send it home, as a widget under a UiRoot or as a
 * scene object dragged across a background. The toolkit messages check which finger owns the
 * object and pass on to hooks, where delegates can replace part of the default behaviour. mTouchID
 * holds the owning finger, mIsGobackEnd is false while the object travels home, and depth_raised_
 * stops the depth raise from being applied twice. A press at rest saves the home transform, a
 * release starts GoBack, and OnToolGoback ends the cycle.
 */
#include "widgets/drag_object.h"

#include <algorithm>
#include <cmath>

#include "engine/math/ray.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/render/camera.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/ui_camera.h"
#include "engine/ui/ui_collider.h"
#include "engine/ui/ui_root.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/ui_tools.h"
#include "framework/utils/hit_tests.h"
#include "widgets/yx_gui_tools.h"

using eng::Vec2;
using eng::Vec3;

void DragObject::Describe(eng::TypeBuilder<DragObject>& b) {
  b.Field("TouchEffectPositionBy", &DragObject::TouchEffectPositionBy)
      .Field("TouchEffectScaleBy", &DragObject::TouchEffectScaleBy)
      .Field("TouchEffectRotationBy", &DragObject::TouchEffectRotationBy)
      .Field("EffectDuration", &DragObject::EffectDuration)
      .Field("TouchIncreaseZorder", &DragObject::TouchIncreaseZorder)
      .Field("CanDragMove", &DragObject::CanDragMove)
      .Field("NoTouchEffect", &DragObject::NoTouchEffect)
      .Field("TouchEffectEaseType", &DragObject::TouchEffectEaseType)
      .Field("Tag", &DragObject::Tag)
      .Field("IsSmoothMove", &DragObject::IsSmoothMove)
      .Field("TagGo", &DragObject::TagGo)
      .Method("OnPress", &DragObject::OnPress)
      .Method("OnDragStart", &DragObject::OnDragStart)
      .Method("OnDrag", &DragObject::OnDrag)
      .Method("OnDragEnd", &DragObject::OnDragEnd);
}

void DragObject::OnCreate() {
  eng::Object& go = GetObject();
  // A collider of the right kind that is already there is kept, with its own shape and settings.
  if (WidgetMode()) {
    if (!go.GetComponent<eng::UiCollider>()) eng::AddWidgetCollider(&go);
  } else if (!go.GetComponent<eng::Collider>()) {
    go.AddComponent<eng::MeshCollider>()->SetTrigger(true);
  }
  SuperAwake();
}

// --- toolkit messages ---

void DragObject::OnPress(bool isPressed) {
  if (!Enabled()) {
    RemoveEventFocus();
    return;
  }
  eng::TouchDispatcher& touches = eng::UiSystem::Of(GetRuntime()).Touches();
  if (isPressed) {
    if (mTouchID != kNoTouch) return;  // held already: another finger gets nothing
    mTouchID = touches.CurrentTouchId();
    // Tweens end before the transform is saved, so the home is not a pose caught halfway. mTouchID
    // is set earlier still: if a go-back ends here, OnToolGoback sees the finger and leaves the
    // depth raised.
    FinishBoundTweens();
    // A press during a go-back keeps the home and the standing depth raise, so quick taps
    // neither move the object's home nor pile up depth.
    if (mIsGobackEnd) SaveCurrentTransform();
    if (!depth_raised_) IncreaseZorder(&GetObject(), true);
    OnNotityPress(true);
    return;
  }
  if (mTouchID == kNoTouch || touches.CurrentTouchId() != mTouchID) return;
  // Handlers run inside the hook may destroy this object, so self is checked before the click.
  eng::Ref<DragObject> self(this);
  OnNotityPress(false);
  if (!self) return;
  // GoBack may already have cleared mTouchID through RemoveEventFocus; the click does not need it,
  // as it reads the dispatcher's current touch.
  OnNotifyClick();
  if (self) mTouchID = kNoTouch;
}

void DragObject::OnDragStart() {
  if (!OwnsCurrentTouch()) return;
  if (!Enabled()) {
    RemoveEventFocus();
    return;
  }
  // A start during a go-back is ignored but the finger stays; an OnDrag that still finds the
  // go-back running gives up the focus.
  if (!mIsGobackEnd) return;
  FinishBoundTweens();
  OnNotifyDragStart();
}

void DragObject::OnDrag(Vec2 delta) {
  if (!OwnsCurrentTouch()) return;
  if (!Enabled() || !mIsGobackEnd) {
    RemoveEventFocus();
    return;
  }
  // The root's factor scales the finger's step: 10 at a factor of 1.5 becomes 15.
  if (eng::UiRoot* root = RootForDrag()) delta *= root->PixelSizeAdjustment();
  OnNotifyDrag(delta, WidgetMode());
}

void DragObject::OnDragEnd() {
  if (!OwnsCurrentTouch()) return;
  // A normal end leaves mTouchID set, so that OnPress(false) can still recognise its finger.
  if (Enabled() && mIsGobackEnd)
    OnNotifyDragEnd();
  else
    RemoveEventFocus();
}

// --- hooks ---

void DragObject::OnNotityPress(bool isPressed) {
  if (isPressed) {
    if (CanDragMove && !WidgetMode()) mScaleFactor = CalcGameObjectScaleFactorIn3D();
    if (!OnTouchBegin.Invoke(this) && !NoTouchEffect) DoTouchToolEffect();
    return;
  }
  // When OnTouchEnd returns true no go-back starts here, and a raised depth stays raised until a
  // later one ends.
  if (OnTouchEnd.Invoke(this)) return;
  // A smooth glide is killed without being completed: completing it would jump the object to its
  // target, and its callback could start another glide.
  if (!IsSmoothMove) eng::TweenManager::Of(GetRuntime()).Complete(&GetObject(), eng::TweenMatch::Target);
  StopBoundTweens();
  GoBack(EffectDuration, 0.0f, true);
}

void DragObject::OnNotifyDragStart() {
  const bool widget = WidgetMode();
  // Measured again although the press did so, because the finger may have moved since; the first
  // step then counts from here.
  if (!widget && CanDragMove) mScaleFactor = CalcGameObjectScaleFactorIn3D();
  eng::Ref<DragObject> self(this);
  OnMoveBegin.Invoke(this);
  if (!self || !IsSmoothMove) return;
  const eng::Transform& t = GetObject().GetTransform();
  // The smooth target starts at the object's present place, in local space for a widget and world
  // space for a scene object, matching SmoothFollow's two cases.
  mRealPosition = widget ? t.LocalPosition() : t.Position();
}

void DragObject::OnNotifyDrag(Vec2 delta, bool isWidget) {
  eng::Ref<DragObject> self(this);
  // The order matters: the delegate runs first, and self is checked before CanDragMove is read.
  if (OnMoving.Invoke(this, delta) || !self || !CanDragMove) return;
  eng::Transform& t = GetObject().GetTransform();
  if (isWidget) {
    const Vec3 step(delta.x, delta.y, 0.0f);
    if (IsSmoothMove) {
      // Steps add up in the target and not in the lagging transform, so no finger movement is lost
      // while a glide runs.
      mRealPosition += step;
      SmoothFollow(true);
    } else {
      t.SetLocalPosition(t.LocalPosition() + step);
    }
    return;
  }
  bool hit = false;
  const Vec3 point = CalculateTouchPointInWorld(hit);
  if (!hit) return;  // off the background: skip the step, keep the drag
  const Vec3 step = (point - mDrag3DObjectLastPosInWorld) * mScaleFactor;
  // Moves on only after a hit, so the first hit after a gap makes up the whole distance missed.
  mDrag3DObjectLastPosInWorld = point;
  if (IsSmoothMove) {
    mRealPosition += step;
    SmoothFollow(false);
  } else {
    t.SetPosition(t.Position() + step);
  }
}

void DragObject::SmoothFollow(bool local) {
  // A glide under way picks the new target up when it ends. Restarting it at every step
  // would never move the object while the finger moves each frame: a new tween's first
  // step passes no time.
  if (smooth_glide_ && smooth_glide_->IsPlaying()) return;
  eng::TweenManager& tweens = eng::TweenManager::Of(GetRuntime());
  eng::Object* go = &GetObject();
  // Also clears other tweens on the object, such as the press effect, which would pull against the
  // glide.
  StopBoundTweens();
  eng::Tween& glide = local ? tweens.MoveLocal(go, mRealPosition, kSmoothStep) : tweens.Move(go, mRealPosition, kSmoothStep);
  eng::Ref<DragObject> self(this);
  glide.OnComplete([self, local] {
    if (!self) return;
    const eng::Transform& t = self->GetObject().GetTransform();
    // If the target moved from 10 to 25 during a glide to 10, a second glide covers the rest; the
    // chain ends when the object rests on the target.
    if ((local ? t.LocalPosition() : t.Position()) != self->mRealPosition) self->SmoothFollow(local);
  });
  smooth_glide_ = glide.Handle();
}

void DragObject::OnNotifyDragEnd() { OnMoveEnd.Invoke(this); }

void DragObject::OnNotifyClick() {
  eng::TouchRecord* rec = CurrentRecord();
  if (!rec) return;
  // The finger must lift over the object for a click; lifting elsewhere still ends the press.
  if (WidgetMode() ? FingerOverWidget(rec->pos) : FingerOverBody(rec->pos)) OnClick.Invoke(this);
}

bool DragObject::FingerOverWidget(Vec2 screen) const {
  eng::Camera* camera = UiCameraOrNone();
  const eng::Object& go = GetObject();
  const auto* box = go.GetComponent<eng::UiCollider>();
  if (!camera || !box || !box->Enabled()) return false;
  const eng::Ray ray = camera->ScreenPointToRay(screen);
  const eng::Transform& t = go.GetTransform();
  // The ray is moved into the object's local space for the test. Just this collider is tried, so
  // another widget in front does not block the click.
  return box->Intersect(t.InverseTransformPoint(ray.origin), t.InverseTransformVector(ray.direction)).has_value();
}

bool DragObject::FingerOverBody(Vec2 screen) const {
  eng::Camera* camera = MainCameraOrNone();
  return camera && YxUtilsHitTests::IsScreenPointHitGameObject(Vec3(screen, 0.0f), &GetObject(), camera, true);
}

void DragObject::OnNotifyGoBack() { OnGoBack.Invoke(this); }

// --- operations ---

void DragObject::GoBack(float duration, float delay, bool isRemoveEf) {
  // Earlier tweens are finished first, or they would work on the same transform as the trip home.
  FinishBoundTweens();
  eng::TweenManager& tweens = eng::TweenManager::Of(GetRuntime());
  eng::Object* go = &GetObject();
  eng::Sequence& group = tweens.NewSequence();
  group.Join(tweens.MoveLocal(go, mStartPos, duration))
      .Join(tweens.RotateLocal(go, mStartRotation, duration))
      .Join(tweens.Scale(go, mStartScale, duration));
  // The interval delays the whole group: 0.5 s before a 0.3 s move ends it after 0.8 s.
  if (delay > 0.0f) group.PrependInterval(delay);
  eng::Ref<DragObject> self(this);
  group.OnComplete([self] {
    if (self) self->OnToolGoback();
  });
  // Set after FinishBoundTweens, since an earlier go-back completed there would turn the flag true
  // again.
  mIsGobackEnd = false;
  if (isRemoveEf) RemoveEventFocus();
}

void DragObject::OnToolGoback() {
  // A finger that took the object during the go-back keeps it drawn on top until its own
  // go-back ends.
  if (depth_raised_ && mTouchID == kNoTouch) IncreaseZorder(&GetObject(), false);
  // Set before the delegate runs, so a handler finds the object ready to be dragged again.
  mIsGobackEnd = true;
  OnNotifyGoBack();
}

// Returns the finger that was held, or kNoTouch. The current touch is preferred; the stored id
// serves calls made while no touch is current.
int DragObject::RemoveEventFocus() {
  eng::TouchDispatcher& touches = eng::UiSystem::Of(GetRuntime()).Touches();
  eng::TouchRecord* rec = touches.CurrentTouch();
  if (!rec && mTouchID != kNoTouch) rec = touches.GetTouch(mTouchID);
  if (rec) rec->RemoveFocus();
  const int held = mTouchID;
  mTouchID = kNoTouch;
  return held;
}

void DragObject::OccupyEventFocus() {
  eng::TouchRecord* rec = CurrentRecord();
  if (!rec) return;
  eng::Ref<DragObject> self(this);
  OnPress(true);
  if (self) TakeRecord(*rec);
}

void DragObject::OccupyEventFocus(int touchID) {
  eng::TouchDispatcher& touches = eng::UiSystem::Of(GetRuntime()).Touches();
  // Must come before OnPress, which takes its finger from the dispatcher's current id.
  touches.SetCurrentTouchId(touchID);
  eng::TouchRecord* rec = touches.GetTouch(touchID);
  if (!rec) return;
  eng::Ref<DragObject> self(this);
  OnPress(true);
  if (self) TakeRecord(*rec);
}

// Rewrites the touch as if the finger had just gone down on this object: earlier movement no
// longer counts, and the drag is marked as not yet started.
void DragObject::TakeRecord(eng::TouchRecord& rec) {
  rec.total_delta = Vec2(0.0f);
  rec.delta = Vec2(0.0f);
  rec.drag_started = false;
  rec.touch_began = false;
  rec.press_started = true;
  eng::Ref<eng::Object> me(&GetObject());
  rec.pressed = me;
  rec.dragged = me;
  rec.current = me;
  rec.last = me;
}

void DragObject::RemoveSelf(Vec3 offset) {
  RemoveEventFocus();
  // Disabled while it fades, so a new press is turned away by OnPress.
  SetEnabled(false);
  eng::Object* go = &GetObject();
  eng::TweenManager::Of(GetRuntime())
      .MoveLocal(go, go->GetTransform().LocalPosition() + offset, EffectDuration)
      .SetEase(eng::Ease::Linear);
  YxGuiTools::FadeOutChildren(go, EffectDuration, false, true);
  // The move, the fade and this delay share EffectDuration, so the object stays until both effects
  // have had their time.
  GetRuntime().Destroy(go, EffectDuration);
}

void DragObject::RunToTouchPos() {
  eng::TouchRecord* rec = CurrentRecord();
  eng::Camera* camera = UiCameraOrNone();
  if (!rec || !camera) return;
  Vec3 world = camera->ScreenToWorldPoint(Vec3(rec->pos, 0.0f));
  world.z = 0.0f;
  eng::Object* parent = GetObject().Parent();
  // Changes just the smooth target, in the parent's space as widget drags use it; the object
  // follows when SmoothFollow next starts a glide.
  mRealPosition = parent ? parent->GetTransform().InverseTransformPoint(world) : world;
}

void DragObject::SaveCurrentTransform() {
  const eng::Transform& t = GetObject().GetTransform();
  SetStartTransform(t.LocalPosition(), t.LocalRotation(), t.LocalScale());
}

// These values are local to the parent, as GoBack tweens them. A home set here lasts until a press
// at rest saves a new one.
void DragObject::SetStartTransform(Vec3 startPos, eng::Quat startRotation, Vec3 startScale) {
  mStartPos = startPos;
  mStartRotation = startRotation;
  mStartScale = startScale;
}

void DragObject::IncreaseZorder(eng::Object* go, bool isPositive) {
  if (TouchIncreaseZorder == 0 || !go) return;
  eng::AdjustDepth(go, isPositive ? TouchIncreaseZorder : -TouchIncreaseZorder);
  // Tracks this object's own raise; calls for other objects leave the flag alone. Raising and
  // lowering cancel out as long as TouchIncreaseZorder keeps its value in between.
  if (go == &GetObject()) depth_raised_ = isPositive;
}

Vec3 DragObject::CalcHitPosInWorld() {
  eng::TouchRecord* rec = CurrentRecord();
  // The zero vector stands for no touch, no camera or no hit, and looks the same as a hit at the
  // origin.
  if (!rec) return Vec3(0.0f);
  if (WidgetMode()) {
    // Widget colliders belong to the toolkit, not to the physics world.
    eng::UiCamera* ui = eng::UiCamera::Main(GetRuntime());
    if (!ui) return Vec3(0.0f);
    auto hit = eng::UiSystem::Of(GetRuntime()).Touches().Raycast(*ui, rec->pos);
    return hit ? hit->point : Vec3(0.0f);
  }
  eng::Camera* camera = MainCameraOrNone();
  if (!camera) return Vec3(0.0f);
  auto hit = eng::PhysicsWorld::Of(GetRuntime()).Raycast(camera->ScreenPointToRay(rec->pos));
  return hit ? hit->point : Vec3(0.0f);
}

// --- scene mode ---

float DragObject::CalcGameObjectScaleFactorIn3D() {
  bool hit = false;
  mDrag3DObjectLastPosInWorld = CalculateTouchPointInWorld(hit);
  eng::Camera* camera = MainCameraOrNone();
  // A factor of 0 keeps the object still while steps are scaled by it; the next drag start
  // measures again.
  if (!hit || !camera) return 0.0f;
  const Vec3 eye = camera->GetObject().GetTransform().Position();
  const float background = glm::length(eye - mDrag3DObjectLastPosInWorld);
  if (background <= 0.0f) return 1.0f;
  // The finger's point travels on the background, but a nearer object needs a smaller step to stay
  // under it. At distance 5 with the background at 20 the factor is 0.25, so 4 units there move
  // the object by 1.
  return std::min(1.0f, glm::length(GetObject().GetTransform().Position() - eye) / background);
}

Vec3 DragObject::CalculateTouchPointInWorld(bool& isHit) {
  isHit = false;
  eng::TouchRecord* rec = CurrentRecord();
  eng::Camera* camera = MainCameraOrNone();
  if (!rec || !camera) return Vec3(0.0f);
  // A negative index means there is no such layer, and then the object's name alone decides.
  const int layer = GetRuntime().Layers().IndexOf(kBackgroundName);
  const eng::Object* self = &GetObject();
  const eng::RaycastHit* best = nullptr;
  const auto hits = eng::PhysicsWorld::Of(GetRuntime()).RaycastAll(camera->ScreenPointToRay(rec->pos));
  for (const eng::RaycastHit& h : hits) {
    const eng::Object* o = h.object.Get();
    // The dragged object lies under the finger itself and must not be taken for the background.
    if (!o || o == self) continue;
    if (o->GetName() != kBackgroundName && (layer < 0 || o->Layer() != layer)) continue;
    // Points into hits, which stays unchanged until the function returns.
    if (!best || h.distance < best->distance) best = &h;
  }
  if (!best) return Vec3(0.0f);
  isHit = true;
  return best->point;
}

// --- helpers ---

void DragObject::DoTouchToolEffect() {
  eng::TweenManager& tweens = eng::TweenManager::Of(GetRuntime());
  eng::Object* go = &GetObject();
  const float half = EffectDuration * 0.5f;
  const Vec3 zero(0.0f);
  if (TouchEffectPositionBy == zero && TouchEffectRotationBy == zero && TouchEffectScaleBy == zero) return;
  // A channel that changes by nothing gets no tween: a position tween by zero would pin the
  // object for the effect's length and swallow a quick drag.
  eng::Sequence& group = tweens.NewSequence();
  // Relative tweens add to the present value: a scale effect of 0.1 takes a scale of 1 to 1.1.
  if (TouchEffectPositionBy != zero) group.Join(tweens.MoveLocal(go, TouchEffectPositionBy, half).SetRelative());
  if (TouchEffectRotationBy != zero)
    group.Join(tweens.RotateLocal(go, TouchEffectRotationBy, half, eng::RotateMode::Shortest).SetRelative());
  if (TouchEffectScaleBy != zero) group.Join(tweens.Scale(go, TouchEffectScaleBy, half).SetRelative());
  // The object is the effect's id, so an owner that resets the scale can stop the bounce.
  group.SetEase(TouchEffectEaseType).SetId(go);
}

bool DragObject::WidgetMode() const {
  const eng::Object* parent = GetObject().Parent();
  // Searches from the parent up and is worked out on each call, so moving the object under another
  // parent can switch the mode.
  return parent && eng::UiRoot::Above(parent);
}

eng::UiRoot* DragObject::RootForDrag() const {
  if (const eng::Object* parent = GetObject().Parent())
    if (eng::UiRoot* root = eng::UiRoot::Above(parent)) return root;
  // A scene object has no root above it and borrows that of the main UI camera; with neither,
  // OnDrag leaves the delta unscaled.
  eng::UiCamera* ui = eng::UiCamera::Main(GetRuntime());
  return ui ? eng::UiRoot::Above(&ui->GetObject()) : nullptr;
}

bool DragObject::OwnsCurrentTouch() const {
  // Without the first test, an object nobody holds would match a current id of kNoTouch.
  return mTouchID != kNoTouch && eng::UiSystem::Of(GetRuntime()).Touches().CurrentTouchId() == mTouchID;
}

eng::TouchRecord* DragObject::CurrentRecord() const { return eng::UiSystem::Of(GetRuntime()).Touches().CurrentTouch(); }

eng::Camera* DragObject::UiCameraOrNone() const {
  eng::UiCamera* ui = eng::UiCamera::Main(GetRuntime());
  return ui ? ui->GetCamera() : nullptr;
}

eng::Camera* DragObject::MainCameraOrNone() const { return eng::Camera::Main(GetRuntime()); }

void DragObject::FinishBoundTweens() {
  // Completing takes tweens to their end values and runs their callbacks; the kill afterwards
  // clears what is still bound, such as a glide started by one of those callbacks.
  eng::TweenManager::Of(GetRuntime()).Complete(&GetObject(), eng::TweenMatch::Target);
  StopBoundTweens();
}

void DragObject::StopBoundTweens() { eng::TweenManager::Of(GetRuntime()).Kill(&GetObject(), eng::TweenMatch::Target); }
