#pragma once
// ThumbFollow: the marker that runs round a circular progress display, dragging an optional
// particle trail. Angle a (degrees, from the top towards the right) is the point
// (R sin a, R cos a) about the parent's origin. Moving it starts the trail; stopping fades
// the trail out (when it has a ParticleControlFade) and then hides thumb and trail.

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/types.h"

class ParticleControlFade;

class ThumbFollow : public eng::Component {
  ENG_COMPONENT(ThumbFollow, eng::Component)
 public:
  static void Describe(eng::TypeBuilder<ThumbFollow>& b);

  float R = 62.5f;
  eng::Ref<eng::Object> followParticle;  // the template; the instance once started
  bool useParticle = true;
  eng::Ref<ParticleControlFade> fade;

  // The toolkit progress bar's change handler: angle 360 - 360 v of the notifying bar.
  void ChangeValue();
  // Angle 360 destValue when inverted, else 360 - 360 destValue.
  void ChangeValueRadio(float destValue, bool invert);
  eng::Vec3 GetPos(float value) const;
  void ResetPoition();
  void SetParticleState(bool play);

 protected:
  void OnStart() override;

 private:
  void MoveTo(float angle);
  bool HasParticle() const { return useParticle && followParticle && started_; }
  bool started_ = false;
};
