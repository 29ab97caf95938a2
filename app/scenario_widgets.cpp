// The scenario commands that act on the widgets the way the scenes do: a first-time item
// launches a flying heart to the heart bar.

#include <string>

#include "app/scenario_runner.h"
#include "engine/core/runtime.h"
#include "widgets/hearts/fly_heart.h"
#include "widgets/hearts/heart_progress_bar.h"

namespace tiara {

bool ScenarioRunner::Heart(const ScriptCommand& c) {
  if (!host_.rt().Find(HeartProgressBar::kObjectName)) return Fail(c, "the scene has no heart bar");
  FlyHeart::CreateHeart(static_cast<float>(std::stod(c.args[0])), nullptr);
  Frames(1);
  return true;
}

}  // namespace tiara
