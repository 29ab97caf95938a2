/*
 * Evaluates a value over time from keys joined by cubic Hermite segments. Evaluate first maps a
 * time outside the keys back into their range by the wrap mode, then EvaluateInside finds the two
 * surrounding keys and Hermite blends them. All of it relies on keys_ being sorted by time, which
 * SetKeys and AddKey maintain.
 */
#include "engine/math/curve.h"

#include <algorithm>
#include <cmath>

#include "engine/math/scalar.h"

namespace eng {
namespace {

bool Earlier(const CurveKey& a, const CurveKey& b) { return a.time < b.time; }

float Hermite(const CurveKey& k0, const CurveKey& k1, float t) {
  // An infinite tangent on either side makes the segment a step that holds the first value.
  if (!std::isfinite(k0.outTangent) || !std::isfinite(k1.inTangent)) return k0.value;
  float dt = k1.time - k0.time;
  if (dt <= 0.0f) return k0.value;
  float s = (t - k0.time) / dt;
  float s2 = s * s;
  float s3 = s2 * s;
  float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
  float h10 = s3 - 2.0f * s2 + s;
  float h01 = -2.0f * s3 + 3.0f * s2;
  float h11 = s3 - s2;
  // Tangents are value per unit of time while s runs 0..1, hence the factor dt.
  return h00 * k0.value + h10 * dt * k0.outTangent + h01 * k1.value + h11 * dt * k1.inTangent;
}

}  // namespace

Curve::Curve(std::vector<CurveKey> keys) { SetKeys(std::move(keys)); }

Curve Curve::Linear(float t0, float v0, float t1, float v1) {
  float slope = t1 == t0 ? 0.0f : (v1 - v0) / (t1 - t0);
  // The outer tangents can be 0 because a segment reads only the tangents facing it.
  return Curve({{t0, v0, 0.0f, slope}, {t1, v1, slope, 0.0f}});
}

Curve Curve::EaseInOut(float t0, float v0, float t1, float v1) {
  return Curve({{t0, v0, 0.0f, 0.0f}, {t1, v1, 0.0f, 0.0f}});
}

void Curve::SetKeys(std::vector<CurveKey> keys) {
  // Stable, so keys sharing a time keep their given order; evaluation at that time uses the last
  // of them.
  std::stable_sort(keys.begin(), keys.end(), Earlier);
  keys_ = std::move(keys);
}

int Curve::AddKey(CurveKey key) {
  auto at = std::lower_bound(keys_.begin(), keys_.end(), key, Earlier);
  // A time already taken is refused with -1 and the existing key stays unchanged.
  if (at != keys_.end() && at->time == key.time) return -1;
  auto index = at - keys_.begin();
  keys_.insert(at, key);
  return static_cast<int>(index);
}

bool Curve::RemoveKey(std::size_t index) {
  if (index >= keys_.size()) return false;
  keys_.erase(keys_.begin() + static_cast<std::ptrdiff_t>(index));
  return true;
}

float Curve::Evaluate(float t) const {
  if (keys_.empty()) return 0.0f;
  float first = keys_.front().time;
  float last = keys_.back().time;
  float span = last - first;
  if (t < first || t > last) {
    CurveWrap mode = t < first ? pre_ : post_;
    // With no span, as with a single key, there is nothing to repeat, so the end value holds.
    if (mode == CurveWrap::Clamp || span <= 0.0f) return t < first ? keys_.front().value : keys_.back().value;
    // Keys from 0 to 2 with Loop: t = 5 becomes 1.
    t = first + (mode == CurveWrap::Loop ? Repeat(t - first, span) : PingPong(t - first, span));
  }
  return EvaluateInside(t);
}

float Curve::EvaluateInside(float t) const {
  auto next = std::upper_bound(keys_.begin(), keys_.end(), t,
                               [](float time, const CurveKey& k) { return time < k.time; });
  if (next == keys_.begin()) return keys_.front().value;
  // Reached at exactly the last key's time, since upper_bound looks for a strictly later key.
  if (next == keys_.end()) return keys_.back().value;
  return Hermite(*(next - 1), *next, t);
}

}  // namespace eng
