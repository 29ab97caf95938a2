#pragma once
// RadioSlider: a timed fill of a filled toolkit sprite (a clock-like radial fill by default)
// with an optional thumb riding its rim. doAnimation empties a full fill (or fills an empty
// one) over `duration` on the fixed step and raises endCall at the end; stopAnimation puts
// it back without raising anything.

#include "engine/core/component.h"
#include "engine/core/multicast.h"
#include "engine/core/ref.h"
#include "engine/ui/ui_mesh.h"

namespace eng {
class UiSprite;
}
class SchedulerAction;
class ThumbFollow;

class RadioSlider : public eng::Component {
  ENG_COMPONENT(RadioSlider, eng::Component)
 public:
  static void Describe(eng::TypeBuilder<RadioSlider>& b);

  eng::Ref<eng::UiSprite> forground;
  eng::Ref<ThumbFollow> thumb;
  eng::FillDirection dir = eng::FillDirection::Radial360;
  float duration = 1;
  bool invert = false;
  bool fullState = true;  // starts full and empties
  bool autoHide = true;
  bool useThumb = true;
  eng::Multicast<> endCall;  // at the end of an animation, not at a stop
  bool doAni = false;

  void doAnimation();
  void stopAnimation();
  void resetValue(bool start);

 protected:
  void OnStart() override;

 private:
  bool ThumbOn() const { return thumb && useThumb; }
  void Show(eng::Object* o, bool on);
  eng::Ref<SchedulerAction> action_;
};
