#pragma once
// QualityManager: a quality level and switches for effect components. Levels change nothing
// yet; the component does nothing at start.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"

class QualityManager : public eng::Component {
  ENG_COMPONENT(QualityManager, eng::Component)
 public:
  enum class Quality { Low = 200, Medium = 210, Highest = 500 };

  static void Describe(eng::TypeBuilder<QualityManager>& b);

  bool autoChoseQualityOnStart = true;
  Quality currentQuality = Quality::Medium;

  // The level of the current run (Medium at first).
  static Quality& quality();
  // "Low", "Medium", "Highest".
  static const char* QualityName(Quality q);

 private:
  friend struct QualityManagerAccess;  // tests reach the private operations

  // currentQuality = Low, logged with the platform's name.
  void AutoDetectQuality();
  void ApplyAndSetQuality(Quality newQuality);
  // Switches `fx` on or off; one that is gone is skipped.
  static void EnableFx(const eng::Ref<eng::Component>& fx, bool enable);
  static void EnableFx(const std::vector<eng::Ref<eng::Component>>& fx, bool enable);
};
