#pragma once
// Ease curves: map a tween's progress t in 0..1 to an eased progress. Every curve gives
// exactly 0 at t = 0 and exactly 1 at t = 1; Back and Elastic overshoot in between.

#include <optional>
#include <string_view>

namespace eng {

class Curve;

enum class Ease {
  Linear,
  InSine, OutSine, InOutSine,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InQuint, OutQuint, InOutQuint,
  InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc,
  InBack, OutBack, InOutBack,
  InElastic, OutElastic, InOutElastic,
  InBounce, OutBounce, InOutBounce,
};

inline constexpr Ease kDefaultEase = Ease::OutQuad;
inline constexpr int kEaseCount = static_cast<int>(Ease::InOutBounce) + 1;

// Back's standard overshoot (about 10% past the end).
inline constexpr float kDefaultOvershoot = 1.70158f;
// 0 asks Elastic for its standard period: 0.3 for In and Out, 0.45 for InOut.
inline constexpr float kDefaultPeriod = 0.0f;

// t is clamped to 0..1.
float EvaluateEase(Ease ease, float t);
// `overshoot` shapes Back, `period` shapes Elastic (in units of t; for InOut, of each half's
// doubled t); other curves ignore both.
float EvaluateEase(Ease ease, float t, float overshoot, float period);
// A keyed curve as the ease: t in 0..1 spans the curve from its first key's time to its
// last's. The curve's values are used as they are (a curve without keys gives 0).
float EvaluateEase(const Curve& curve, float t);

// "Linear", "InOutQuad", "OutBack", ...; also with an "ease" prefix ("easeInOutQuad"), in
// any letter case. None for an unknown name.
std::optional<Ease> EaseFromName(std::string_view name);
// The canonical name, e.g. "InOutQuad".
std::string_view EaseName(Ease ease);

}  // namespace eng
