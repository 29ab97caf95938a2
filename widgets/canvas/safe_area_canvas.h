#pragma once
// SafeAreaCanvas: fits the anchors of its object's canvas rectangle to the screen's safe
// area (the part no notch or rounded corner covers) and re-fits whenever the safe area
// changes. On very tall screens (long side over 1.8277777 times the short) the long sides
// are inset by 100 pixels each. Either axis can be left at the full screen.
//
// The simulated devices (Sim and the NSA_ rectangles) apply only inside the engine's
// editing environment, which this build does not have; scene data may still set them.

#include <string>
#include <vector>

#include "engine/canvas/rect_transform.h"

namespace VENKO::MODULE {

class SafeAreaCanvas : public eng::Component {
  ENG_COMPONENT(SafeAreaCanvas, eng::Component)
 public:
  enum class SimDevice { None = 0, iPhoneX = 1, iPhoneXsMax = 2 };

  static constexpr float kTallRatio = 1.8277777f;
  static constexpr float kTallInset = 100.0f;

  static void Describe(eng::TypeBuilder<SafeAreaCanvas>& b);

  SimDevice Sim = SimDevice::None;
  // (x, y, width, height) as fractions of the screen: element 0 portrait, 1 landscape.
  std::vector<eng::Vec4> NSA_iPhoneX{eng::Vec4(0.0f, 0.04187192f, 1.0f, 0.9039409f),
                                     eng::Vec4(0.054187194f, 0.056f, 0.89162564f, 0.944f)};
  std::vector<eng::Vec4> NSA_iPhoneXsMax{eng::Vec4(0.0f, 0.03794643f, 1.0f, 0.9129464f),
                                         eng::Vec4(0.04910714f, 0.050724637f, 0.90178573f, 0.9492754f)};
  eng::Ref<eng::RectTransform> Panel;
  eng::Rect LastSafeArea{0, 0, 0, 0};
  bool ConformX = true;
  bool ConformY = true;

  // Applies the safe area when it differs from the one applied last.
  void Refresh();
  // The safe area in pixels, inset on tall screens.
  eng::Rect GetSafeArea() const;
  void ApplySafeArea(eng::Rect r);
  static bool IsIphoneXSeries();

 protected:
  void OnCreate() override;
  void OnFrame() override;
};

// Sets the panel's anchors to the safe area `r` (pixels) as shares of the screen, the full
// width without conformX and the full height without conformY, and logs "New safe area applied
// to <name>: ..." (also without a panel).
void FitAnchorsToSafeArea(eng::RectTransform* panel, eng::Rect r, bool conformX, bool conformY, const std::string& name);

}  // namespace VENKO::MODULE
