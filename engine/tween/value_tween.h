#pragma once
// ValueTween<T, Access>: the single tween of one value from its start to its end. `Access`
// reads and writes the value:
//   bool Get(T& out) const;   // false (out untouched) when the thing is gone
//   void Set(const T& v) const;
//   void Prepare(const T& start, T& end, bool relative) const;   // optional: adjusts the end
// TweenMath<T> gives the arithmetic of each value kind (float, Vec2/3/4, Color, Quat, Pose).

#include <cmath>
#include <type_traits>
#include <utility>

#include "engine/math/color.h"
#include "engine/math/quaternion.h"
#include "engine/math/scalar.h"
#include "engine/math/types.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_property.h"

namespace eng {

// A world placement, for tweens that move and turn together.
struct Pose {
  Vec3 position{0, 0, 0};
  Quat rotation{1, 0, 0, 0};
};

// float, glm vectors and Color.
template <class T>
struct TweenMath {
  // Exact at both ends: t = 0 gives a, t = 1 gives b.
  static T Mix(const T& a, const T& b, float t) { return a * (1.0f - t) + b * t; }
  static T Add(const T& a, const T& b) { return a + b; }
  // v moved on by `loops` times the change of one loop.
  static T Offset(const T& v, const T& a, const T& b, int loops) { return v + (b - a) * static_cast<float>(loops); }
  static T Snap(const T& v) {
    if constexpr (std::is_same_v<T, float>)
      return RoundHalfToEven(v);
    else if constexpr (std::is_same_v<T, Color>)
      return v;
    else
      return glm::roundEven(v);
  }
};

template <>
struct TweenMath<Quat> {
  static Quat Mix(const Quat& a, const Quat& b, float t) {
    return t == 0.0f ? a : t == 1.0f ? b : SlerpUnclamped(a, b, t);
  }
  static Quat Add(const Quat& a, const Quat& b) { return a * b; }
  static Quat Offset(const Quat& v, const Quat& a, const Quat& b, int loops) {
    float degrees;
    Vec3 axis;
    ToAngleAxis(Inverse(a) * b, degrees, axis);
    return v * QuatAngleAxis(degrees * static_cast<float>(loops), axis);
  }
  static Quat Snap(const Quat& v) { return v; }
};

template <>
struct TweenMath<Pose> {
  static Pose Mix(const Pose& a, const Pose& b, float t) {
    return {TweenMath<Vec3>::Mix(a.position, b.position, t), TweenMath<Quat>::Mix(a.rotation, b.rotation, t)};
  }
  static Pose Add(const Pose& a, const Pose& b) { return {a.position + b.position, a.rotation * b.rotation}; }
  static Pose Offset(const Pose& v, const Pose& a, const Pose& b, int loops) {
    return {TweenMath<Vec3>::Offset(v.position, a.position, b.position, loops),
            TweenMath<Quat>::Offset(v.rotation, a.rotation, b.rotation, loops)};
  }
  static Pose Snap(const Pose& v) { return {glm::roundEven(v.position), v.rotation}; }
};

template <class T>
struct PropertyAccess {
  TweenProperty<T> property;
  bool Get(T& out) const {
    if (!property.get) return false;
    out = property.get();
    return true;
  }
  void Set(const T& v) const {
    if (property.set) property.set(v);
  }
};

// The alpha channel of a colour property; the other channels are read back at each step.
struct AlphaAccess {
  TweenProperty<Color> property;
  bool Get(float& out) const {
    if (!property.get) return false;
    out = property.get().a;
    return true;
  }
  void Set(float alpha) const {
    if (property.get && property.set) property.set(property.get().WithAlpha(alpha));
  }
};

template <class T, class Access>
class ValueTween final : public Tween {
 public:
  ValueTween(TweenManager& manager, Access access, T end, float duration)
      : Tween(manager, duration), access_(std::move(access)), given_(end) {}

  // Starts from `from` instead of reading the target.
  void SetFrom(const T& from) {
    from_ = from;
    has_from_ = true;
  }

 private:
  void Startup() override {
    if (has_from_)
      start_ = from_;
    else
      access_.Get(start_);
    end_ = Relative() ? TweenMath<T>::Add(start_, given_) : given_;
    if constexpr (requires { access_.Prepare(start_, end_, true); }) access_.Prepare(start_, end_, Relative());
  }

  void Render(int loop, float t, bool) override {
    if (InSequence() && !TargetAlive()) return;  // an outermost tween is checked before each step
    T v = TweenMath<T>::Mix(start_, end_, Eased(loop, t));
    if (Incremental() && loop > 0) v = TweenMath<T>::Offset(v, start_, end_, loop);
    if (Snapping()) v = TweenMath<T>::Snap(v);
    access_.Set(v);
  }

  Access access_;
  T given_;
  T from_{};
  T start_{};
  T end_{};
  bool has_from_ = false;
};

}  // namespace eng
