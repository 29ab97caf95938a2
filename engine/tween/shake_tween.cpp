/*
 * Shakes an object along a random path of offsets around its starting value. Startup reads the
 * chosen channel and draws the path once; Render interpolates between neighbouring points and
 * writes start plus offset to the same channel. Both look the object up by id first and do nothing
 * if it has gone.
 */
#include "engine/tween/shake_tween.h"

#include <algorithm>
#include <cmath>

#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/math/rotation.h"
#include "engine/tween/tween_manager.h"

namespace eng {

ShakeTween::ShakeTween(TweenManager& manager, Object& object, Channel channel, float duration, Vec3 strength,
                       int vibrato, float randomness, bool fade_out)
    : Tween(manager, duration),
      object_(object.Id()),
      channel_(channel),
      strength_(strength),
      vibrato_(vibrato),
      randomness_(std::clamp(randomness, 0.0f, 180.0f)),
      fade_out_(fade_out) {
  SetEase(Ease::Linear);  // the path carries the shake's own rhythm
}

Transform* ShakeTween::Find() const {
  auto* o = static_cast<Object*>(Manager()->GetRuntime().Store().Resolve(object_));
  return o ? &o->GetTransform() : nullptr;
}

void ShakeTween::Startup() {
  Transform* t = Find();
  if (!t) return;
  switch (channel_) {
    case Channel::Position: start_ = t->LocalPosition(); break;
    case Channel::Rotation: start_ = t->LocalEulerAngles(); break;
    case Channel::Scale: start_ = t->LocalScale(); break;
  }
  // Each swing heads roughly opposite the last: its angle in the xy plane turns by 180
  // degrees give or take `randomness`, and it tilts out of the plane by as much again.
  Random& random = Manager()->GetRuntime().GetRandom();
  // Vibrato counts swings per second: 10 over 0.5 s gives 5 swings, so 7 path points with the
  // zeros at both ends. Short shakes still get two.
  const int swings = std::max(2, static_cast<int>(static_cast<float>(vibrato_) * Duration()));
  path_.assign(1, Vec3(0));
  float angle = random.Range(0.0f, 360.0f);
  for (int i = 0; i < swings; ++i) {
    if (i > 0) angle += 180.0f + random.Range(-randomness_, randomness_);
    const float tilt = random.Range(-randomness_, randomness_);
    const Vec3 flat(std::cos(angle * kDeg2Rad), std::sin(angle * kDeg2Rad), 0.0f);
    const Vec3 direction = QuatAngleAxis(tilt, Vec3(0, 1, 0)) * flat;
    // With 5 swings the factors are 1, 0.8, 0.6, 0.4 and 0.2, and the closing zero completes the
    // fade.
    const float fade = fade_out_ ? static_cast<float>(swings - i) / static_cast<float>(swings) : 1.0f;
    path_.push_back(direction * strength_ * fade);
  }
  path_.push_back(Vec3(0));
}

void ShakeTween::Render(int loop, float t, bool) {
  Transform* tr = Find();
  // The path is empty if Startup found no object, and size() - 2 below would then wrap round.
  if (!tr || path_.size() < 2) return;
  const float segments = static_cast<float>(path_.size() - 1);
  const float s = std::clamp(Eased(loop, t), 0.0f, 1.0f) * segments;
  // At progress 1, s equals the number of segments; the cap keeps i on the last one with f = 1,
  // which lands exactly on the closing zero.
  const std::size_t i = std::min(static_cast<std::size_t>(s), path_.size() - 2);
  const float f = s - static_cast<float>(i);
  Vec3 v = start_ + path_[i] * (1.0f - f) + path_[i + 1] * f;
  if (Snapping()) v = glm::roundEven(v);
  switch (channel_) {
    case Channel::Position: tr->SetLocalPosition(v); break;
    case Channel::Rotation: tr->SetLocalEulerAngles(v); break;
    case Channel::Scale: tr->SetLocalScale(v); break;
  }
}

}  // namespace eng
