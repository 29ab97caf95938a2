/*
 * Evaluates easing curves from one formula per family. EvaluateEase splits the enum value into a
 * family and a shape, and Shaped builds the result by mirroring or halving what InCurve returns.
 * The end points are answered before any formula runs. A separate overload reads a keyed Curve as
 * the ease, and the name functions search or index kNames.
 */
#include "engine/tween/ease.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/math/curve.h"
#include "engine/math/scalar.h"
#include "engine/math/types.h"

namespace eng {
namespace {

// Indexed by the Ease value, so the order must match the enumeration; both name functions depend
// on it.
constexpr std::array<std::string_view, kEaseCount> kNames = {
    "Linear",
    "InSine", "OutSine", "InOutSine",
    "InQuad", "OutQuad", "InOutQuad",
    "InCubic", "OutCubic", "InOutCubic",
    "InQuart", "OutQuart", "InOutQuart",
    "InQuint", "OutQuint", "InOutQuint",
    "InExpo", "OutExpo", "InOutExpo",
    "InCirc", "OutCirc", "InOutCirc",
    "InBack", "OutBack", "InOutBack",
    "InElastic", "OutElastic", "InOutElastic",
    "InBounce", "OutBounce", "InOutBounce",
};

// The families and shapes in the order the enumeration lists them after Linear.
enum class Family { Sine, Quad, Cubic, Quart, Quint, Expo, Circ, Back, Elastic, Bounce };
// EvaluateEase casts index % 3 to this type, so the order In, Out, InOut must stay.
enum class Shape { In, Out, InOut };

// Each family is written once as its "in" curve; out and in-out are built from it.
float InCurve(Family family, float t, float overshoot, float period) {
  switch (family) {
    case Family::Sine: return 1.0f - std::cos(t * kPi * 0.5f);
    case Family::Quad: return t * t;
    case Family::Cubic: return t * t * t;
    case Family::Quart: return t * t * t * t;
    case Family::Quint: return t * t * t * t * t;
    // Gives 2^-10, about 0.001, at t = 0; the exact 0 comes from the early return in EvaluateEase.
    case Family::Expo: return std::exp2(10.0f * (t - 1.0f));
    case Family::Circ: return 1.0f - std::sqrt(std::max(0.0f, 1.0f - t * t));
    case Family::Back: return t * t * ((overshoot + 1.0f) * t - overshoot);
    case Family::Elastic: {  // amplitude 1
      // A quarter period of shift puts the sine at its peak when t = 1, so the curve arrives at 1.
      float s = period / 4.0f;
      return -std::exp2(10.0f * (t - 1.0f)) * std::sin((t - 1.0f - s) * 2.0f * kPi / period);
    }
    case Family::Bounce: {  // the mirror of the bouncing out curve
      float u = 1.0f - t;
      // k is d squared, so neighbouring arcs meet at height 1: at u = 1/d the first gives 1 and
      // the second 0.5 * 0.5 + 0.75 = 1.
      constexpr float k = 7.5625f, d = 2.75f;
      float out;
      if (u < 1.0f / d) {
        out = k * u * u;
      } else if (u < 2.0f / d) {
        u -= 1.5f / d;
        out = k * u * u + 0.75f;
      } else if (u < 2.5f / d) {
        u -= 2.25f / d;
        out = k * u * u + 0.9375f;
      } else {
        u -= 2.625f / d;
        out = k * u * u + 0.984375f;
      }
      return 1.0f - out;
    }
  }
  return t;
}

float Shaped(Shape shape, Family family, float t, float overshoot, float period) {
  switch (shape) {
    case Shape::In: return InCurve(family, t, overshoot, period);
    case Shape::Out: return 1.0f - InCurve(family, 1.0f - t, overshoot, period);
    // Two half-size copies joined at 0.5: InOutQuad gives 0.5 * 0.5 * 0.5 = 0.125 at t = 0.25 and
    // 1 - 0.125 = 0.875 at t = 0.75.
    default:
      if (t < 0.5f) return 0.5f * InCurve(family, 2.0f * t, overshoot, period);
      return 1.0f - 0.5f * InCurve(family, 2.0f - 2.0f * t, overshoot, period);
  }
}

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameLetters(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (Lower(a[i]) != Lower(b[i])) return false;
  }
  return true;
}

}  // namespace

float EvaluateEase(Ease ease, float t) { return EvaluateEase(ease, t, kDefaultOvershoot, kDefaultPeriod); }

float EvaluateEase(Ease ease, float t, float overshoot, float period) {
  // Written as a negation so that a NaN also gives 0.
  if (!(t > 0.0f)) return 0.0f;
  if (t >= 1.0f) return 1.0f;
  if (ease == Ease::Linear) return t;
  // Linear is out of the way, so the rest fall in groups of three: InOutQuad is 6, index 5, family
  // 1 (Quad), shape 2 (InOut).
  int index = static_cast<int>(ease) - 1;
  auto family = static_cast<Family>(index / 3);
  auto shape = static_cast<Shape>(index % 3);
  if (period <= 0.0f) period = shape == Shape::InOut ? 0.45f : 0.3f;
  // Each in-out half runs its in curve over doubled time; the standard in-out back
  // overshoots as far as the plain one, which takes a larger factor on that time.
  if (shape == Shape::InOut) overshoot *= 1.525f;
  return Shaped(shape, family, t, overshoot, period);
}

float EvaluateEase(const Curve& curve, float t) {
  if (!curve.HasKeys()) return 0.0f;
  float first = curve.Keys().front().time;
  float last = curve.Keys().back().time;
  // With keys from 2 to 6, t = 0.25 reads the curve at time 3.
  return curve.Evaluate(first + (last - first) * Clamp01(t));
}

std::optional<Ease> EaseFromName(std::string_view name) {
  // The length test keeps a bare "ease" from shrinking to an empty name.
  if (name.size() > 4 && SameLetters(name.substr(0, 4), "ease")) name.remove_prefix(4);
  for (int i = 0; i < kEaseCount; ++i) {
    if (SameLetters(name, kNames[static_cast<std::size_t>(i)])) return static_cast<Ease>(i);
  }
  return std::nullopt;
}

std::string_view EaseName(Ease ease) {
  auto i = static_cast<std::size_t>(ease);
  // A negative value becomes a huge index in the cast and so also ends as "Unknown".
  return i < kNames.size() ? kNames[i] : std::string_view("Unknown");
}

}  // namespace eng
