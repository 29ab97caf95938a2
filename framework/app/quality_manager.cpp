/*
 * Keeps one quality level for the run and another in each component, and switches effect
 * components on and off. The two levels are separate: quality() gives access to the run's, while
 * AutoDetectQuality writes the component's currentQuality.
 */
#include "framework/app/quality_manager.h"

#include <string>

#include "engine/core/log.h"
#include "framework/app/framework_runtime.h"

namespace {

// Held as a service of the runtime, so a new run starts at Medium again.
struct QualityState {
  QualityManager::Quality quality = QualityManager::Quality::Medium;
};

// The platform the game is built for runs it; the headless build reports the same name.
constexpr const char* kPlatformName = "Android";

}  // namespace

void QualityManager::Describe(eng::TypeBuilder<QualityManager>& b) {
  b.Field("autoChoseQualityOnStart", &QualityManager::autoChoseQualityOnStart)
      .Field("currentQuality", &QualityManager::currentQuality);
}

// The result is a reference into that state, so assigning to it sets the run's level.
QualityManager::Quality& QualityManager::quality() { return FrameworkState<QualityState>().quality; }

const char* QualityManager::QualityName(Quality q) {
  switch (q) {
    case Quality::Low:
      return "Low";
    case Quality::Medium:
      return "Medium";
    case Quality::Highest:
      return "Highest";
  }
  // Covers a number cast to Quality that is none of the three levels, such as 300.
  return "Unknown";
}

void QualityManager::AutoDetectQuality() {
  currentQuality = Quality::Low;
  eng::LogInfo(std::string(kPlatformName) + " " + QualityName(currentQuality) + " ANDROID");
}

void QualityManager::ApplyAndSetQuality(Quality /*newQuality*/) {}

void QualityManager::EnableFx(const eng::Ref<eng::Component>& fx, bool enable) {
  if (eng::Component* c = fx.Get()) c->SetEnabled(enable);
}

void QualityManager::EnableFx(const std::vector<eng::Ref<eng::Component>>& fx, bool enable) {
  for (const auto& c : fx) EnableFx(c, enable);
}
