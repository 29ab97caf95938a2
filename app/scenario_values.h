#pragma once
// Small helpers the scenario runner's files share: the frame, seconds as frames, a checked
// number argument, the text of a preference value.

#include <algorithm>
#include <cmath>
#include <string>
#include <variant>

#include "app/scenario_script.h"
#include "engine/math/float_text.h"
#include "engine/platform/preferences.h"

namespace tiara {

inline constexpr float kScenarioFrame = 1.0f / 60.0f;

inline int FramesFor(double seconds) {
  return std::max(0, static_cast<int>(std::lround(seconds / kScenarioFrame)));
}

// A number argument the script's parse has checked, or the fallback when it was left out.
inline double NumberArg(const ScriptCommand& c, std::size_t i, double fallback) {
  return i < c.args.size() ? *ParseNumber(c.args[i]) : fallback;
}

inline std::string PrefText(const eng::PrefValue& v) {
  if (const int* i = std::get_if<int>(&v)) return std::to_string(*i);
  if (const float* f = std::get_if<float>(&v)) return eng::FloatToText(*f);
  return std::get<std::string>(v);
}

}  // namespace tiara
