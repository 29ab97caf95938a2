/*
 * Samples separate colour and alpha key lists at the same clamped time and joins the results into
 * one colour. SetKeys sorts both lists by time, and the search in Sample relies on that order to
 * find neighbouring keys.
 */
#include "engine/math/gradient.h"

#include <algorithm>

#include "engine/math/scalar.h"

namespace eng {
namespace {

// The key values at t, through `value(key)`: held at the ends, blended or fixed between.
template <typename Key, typename Value, typename Get>
Value Sample(const std::vector<Key>& keys, float t, GradientMode mode, Value none, Get value) {
  if (keys.empty()) return none;
  auto next = std::find_if(keys.begin(), keys.end(), [t](const Key& k) { return k.time >= t; });
  if (next == keys.end()) return value(keys.back());
  if (next == keys.begin() || mode == GradientMode::Fixed) return value(*next);
  const Key& prev = *(next - 1);
  float span = next->time - prev.time;
  // Keys at 0.2 and 0.6 with t = 0.3 give 0.1 / 0.4 = 0.25.
  float f = span > 0.0f ? (t - prev.time) / span : 1.0f;
  return value(prev) + (value(*next) - value(prev)) * f;
}

}  // namespace

Gradient::Gradient()
    : color_keys_{{Color::kWhite, 0.0f}, {Color::kWhite, 1.0f}}, alpha_keys_{{1.0f, 0.0f}, {1.0f, 1.0f}} {}

void Gradient::SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys) {
  auto byTime = [](const auto& a, const auto& b) { return a.time < b.time; };
  // A stable sort keeps the caller's order for keys that share a time: the search finds the first
  // of them, and linear blending towards a later key starts from the last.
  std::stable_sort(colorKeys.begin(), colorKeys.end(), byTime);
  std::stable_sort(alphaKeys.begin(), alphaKeys.end(), byTime);
  color_keys_ = std::move(colorKeys);
  alpha_keys_ = std::move(alphaKeys);
}

Color Gradient::Evaluate(float t) const {
  t = Clamp01(t);
  Vec3 rgb = Sample(color_keys_, t, mode_, Vec3(1.0f),
                    [](const GradientColorKey& k) { return Vec3(k.color.r, k.color.g, k.color.b); });
  float a = Sample(alpha_keys_, t, mode_, 1.0f, [](const GradientAlphaKey& k) { return k.alpha; });
  return Color(rgb.x, rgb.y, rgb.z, a);
}

}  // namespace eng
