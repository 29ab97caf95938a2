// The tween kinds of transforms, shakes, colour trees and cameras.

#include <string>

#include "engine/core/object.h"
#include "engine/math/quaternion.h"
#include "engine/math/rotation.h"
#include "engine/math/scalar.h"
#include "engine/render/camera.h"
#include "engine/tween/color_tree_tween.h"
#include "engine/tween/shake_tween.h"
#include "engine/tween/tween_manager.h"

namespace eng {
namespace {

// One value of an object's transform, found again at every access (the object may go).
template <class Channel>
struct TransformAccess {
  // Not owned: it points at the runtime's store, taken in OnTransform, so the accessor is usable
  // only while that runtime lives.
  SlotStore* store;
  EntityId object;
  Channel channel;

  // Null once the id no longer resolves; Get then returns false, while Set and Prepare do nothing.
  Transform* Find() const {
    auto* o = static_cast<Object*>(store->Resolve(object));
    return o ? &o->GetTransform() : nullptr;
  }
  template <class T>
  bool Get(T& out) const {
    // When the object is gone, out is left untouched, so the result must be checked before the
    // value is used.
    Transform* t = Find();
    if (!t) return false;
    out = channel.Get(*t);
    return true;
  }
  template <class T>
  void Set(const T& v) const {
    if (Transform* t = Find()) channel.Set(*t, v);
  }
  template <class T>
  void Prepare(const T& start, T& end, bool relative) const {
    // The call is compiled only for channels that have a matching Prepare, here EulerAngles and
    // Facing. For the others the end value stays as the caller gave it.
    if constexpr (requires(Transform& t) { channel.Prepare(t, start, end, relative); })
      if (Transform* t = Find()) channel.Prepare(*t, start, end, relative);
  }
};

// A channel supplies Get and Set for one kind of value, and Prepare if its end must be adjusted to
// the start. The type Get returns must fit the end value passed to OnTransform.
struct LocalPosition {
  Vec3 Get(const Transform& t) const { return t.LocalPosition(); }
  void Set(Transform& t, Vec3 v) const { t.SetLocalPosition(v); }
};

struct WorldPosition {
  Vec3 Get(const Transform& t) const { return t.Position(); }
  void Set(Transform& t, Vec3 v) const { t.SetPosition(v); }
};

// One coordinate; the others are read back at each step, so other movers keep them.
struct PositionAxis {
  // An index into Vec3, cast straight from TweenAxis, so that enumeration's values must follow the
  // order of the vector's components.
  int axis;
  bool local;
  float Get(const Transform& t) const { return (local ? t.LocalPosition() : t.Position())[axis]; }
  void Set(Transform& t, float v) const {
    // Because of this fresh read, a tween on x and another on y can run on one object together
    // without undoing each other.
    Vec3 p = local ? t.LocalPosition() : t.Position();
    p[axis] = v;
    if (local)
      t.SetLocalPosition(p);
    else
      t.SetPosition(p);
  }
};

struct LocalScale {
  Vec3 Get(const Transform& t) const { return t.LocalScale(); }
  void Set(Transform& t, Vec3 v) const { t.SetLocalScale(v); }
};

// Tweens the three angles as plain numbers, which lets an end beyond 360 degrees stand for more
// than one turn.
struct EulerAngles {
  bool local;
  RotateMode mode;
  Vec3 Get(const Transform& t) const { return local ? t.LocalEulerAngles() : t.EulerAngles(); }
  void Set(Transform& t, Vec3 v) const {
    if (local)
      t.SetLocalEulerAngles(v);
    else
      t.SetEulerAngles(v);
  }
  void Prepare(Transform&, const Vec3& start, Vec3& end, bool relative) const {
    // A relative end is an amount to turn, and the other modes take the angles literally;
    // shortening either would drop whole turns, such as the two in 720 degrees.
    if (relative || mode != RotateMode::Shortest) return;
    // Moves each end angle to the equivalent nearest the start: from 350 to 10 the difference is
    // 20, so the end becomes 370 and the object turns 20 degrees on instead of 340 back.
    for (int i = 0; i < 3; ++i) end[i] = start[i] + DeltaAngle(start[i], end[i]);
  }
};

// Tweens the orientation as one quaternion. It cannot express whole turns, since 360 degrees is
// the same orientation as 0; EulerAngles is the channel for those.
struct Rotation {
  bool local;
  Quat Get(const Transform& t) const { return local ? t.LocalRotation() : t.Rotation(); }
  void Set(Transform& t, Quat q) const {
    if (local)
      t.SetLocalRotation(q);
    else
      t.SetRotation(q);
  }
};

// Position and rotation form a single value written in one call, so one tween with one ease moves
// both in step.
struct WorldPose {
  Pose Get(const Transform& t) const { return Pose{t.Position(), t.Rotation()}; }
  void Set(Transform& t, const Pose& p) const { t.SetPositionAndRotation(p.position, p.rotation); }
};

// The world rotation facing a point, as seen from where the object is at the start.
struct Facing {
  Vec3 point;
  Vec3 up;
  Quat Get(const Transform& t) const { return t.Rotation(); }
  void Set(Transform& t, Quat q) const { t.SetRotation(q); }
  // Overwrites whatever end was passed in and ignores the relative flag. The direction is worked
  // out here and not in Set, so the tween does not aim anew if the object moves while it turns.
  void Prepare(Transform& t, const Quat&, Quat& end, bool) const { end = LookRotation(point - t.Position(), up); }
};

}  // namespace

// The common route of the transform tweens below: it wraps store, id and channel in an accessor
// and gives MakeValue the object's id as the target. T is deduced from the end value, so that must
// have the channel's own type, as with the Pose in MoveRotate.
template <class T, class Channel>
Tween& TweenManager::OnTransform(Object* object, Channel channel, T end, float duration, const char* what) {
  // Refuse also yields a Tween&, so callers can chain settings without testing for null; what puts
  // the public method's name in the message.
  if (!object) return Refuse(std::string(what) + ": no object to tween");
  return MakeValue(TransformAccess<Channel>{&rt_.Store(), object->Id(), channel}, end, duration, TweenId(object));
}

// For tweens with a class of their own, ShakeTween and ColorTreeTween, which do not go through
// MakeValue. The target is assigned first because the pointer is moved away into Adopt.
Tween& TweenManager::Own(std::shared_ptr<Tween> tween, TweenId target) {
  tween->AssignTarget(std::move(target));
  return Adopt(std::move(tween));
}

Tween& TweenManager::Move(Object* object, Vec3 world, float duration) {
  return OnTransform(object, WorldPosition{}, world, duration, "Move");
}

Tween& TweenManager::MoveLocal(Object* object, Vec3 local, float duration) {
  return OnTransform(object, LocalPosition{}, local, duration, "MoveLocal");
}

Tween& TweenManager::MoveAxis(Object* object, TweenAxis axis, float world, float duration) {
  // The flag is PositionAxis::local: false here reads and writes world positions, true in
  // MoveLocalAxis local ones.
  return OnTransform(object, PositionAxis{static_cast<int>(axis), false}, world, duration, "MoveAxis");
}

Tween& TweenManager::MoveLocalAxis(Object* object, TweenAxis axis, float local, float duration) {
  return OnTransform(object, PositionAxis{static_cast<int>(axis), true}, local, duration, "MoveLocalAxis");
}

Tween& TweenManager::Rotate(Object* object, Vec3 world_euler, float duration, RotateMode mode) {
  return OnTransform(object, EulerAngles{false, mode}, world_euler, duration, "Rotate");
}

Tween& TweenManager::RotateLocal(Object* object, Vec3 local_euler, float duration, RotateMode mode) {
  return OnTransform(object, EulerAngles{true, mode}, local_euler, duration, "RotateLocal");
}

Tween& TweenManager::Rotate(Object* object, Quat world, float duration) {
  return OnTransform(object, Rotation{false}, world, duration, "Rotate");
}

Tween& TweenManager::RotateLocal(Object* object, Quat local, float duration) {
  return OnTransform(object, Rotation{true}, local, duration, "RotateLocal");
}

Tween& TweenManager::MoveRotate(Object* object, Vec3 world_position, Quat world_rotation, float duration) {
  return OnTransform(object, WorldPose{}, Pose{world_position, world_rotation}, duration, "MoveRotate");
}

Tween& TweenManager::LookAt(Object* object, Vec3 world_point, float duration, Vec3 up) {
  // The identity only fixes the value type as Quat; Facing::Prepare replaces it with the real end.
  return OnTransform(object, Facing{world_point, up}, QuatIdentity(), duration, "LookAt");
}

Tween& TweenManager::Scale(Object* object, Vec3 local_scale, float duration) {
  return OnTransform(object, LocalScale{}, local_scale, duration, "Scale");
}

Tween& TweenManager::Scale(Object* object, float uniform, float duration) {
  // One factor for the three axes: 2 becomes (2, 2, 2).
  return Scale(object, Vec3(uniform), duration);
}

// Each use defines two overloads: the Vec3 one builds the ShakeTween, and the float one forwards
// to it with equal strength on the three axes. Kind selects the channel and #Name puts the
// method's name into the refusal message.
#define ENG_SHAKE(Name, Kind)                                                                                  \
  Tween& TweenManager::Name(Object* object, float duration, Vec3 strength, int vibrato, float randomness,         \
                            bool fade_out) {                                                                      \
    if (!object) return Refuse(#Name ": no object to shake");                                                     \
    return Own(std::make_shared<ShakeTween>(*this, *object, ShakeTween::Channel::Kind, duration, strength,     \
                                            vibrato, randomness, fade_out),                                       \
               TweenId(object));                                                                                  \
  }                                                                                                               \
  Tween& TweenManager::Name(Object* object, float duration, float strength, int vibrato, float randomness,        \
                            bool fade_out) {                                                                      \
    return Name(object, duration, Vec3(strength), vibrato, randomness, fade_out);                                 \
  }
// The strength is in the channel's own unit: 10 is a distance for position, 10 degrees for
// rotation and a change of 10 in the scale factor.
ENG_SHAKE(ShakePosition, Position)
ENG_SHAKE(ShakeRotation, Rotation)
ENG_SHAKE(ShakeScale, Scale)
#undef ENG_SHAKE

Tween& TweenManager::ColorWithChildren(Object* root, Color end, float duration) {
  if (!root) return Refuse("ColorWithChildren: no object to tween");
  // The false is alpha_only, so the end's red, green and blue count as well.
  return Own(std::make_shared<ColorTreeTween>(*this, *root, end, false, duration), TweenId(root));
}

Tween& TweenManager::AlphaWithChildren(Object* root, float alpha, float duration) {
  if (!root) return Refuse("AlphaWithChildren: no object to tween");
  // The black is never shown: with alpha_only true, Startup takes just the alpha from this colour
  // and the rest from each part's start.
  return Own(std::make_shared<ColorTreeTween>(*this, *root, Color(0, 0, 0, alpha), true, duration), TweenId(root));
}

Tween& TweenManager::FieldOfView(Camera* camera, float degrees, float duration) {
  if (!camera) return Refuse("FieldOfView: no camera to tween");
  // Both lambdas go through the Ref with no null test, so they must not be called once the camera
  // has gone. The camera is also the property's first value, which ties the tween to it.
  Ref<Camera> ref(camera);
  return To(TweenProperty<float>{camera, [ref] { return ref->field_of_view; },
                                 [ref](float v) { ref->field_of_view = v; }},
            degrees, duration);
}

}  // namespace eng
