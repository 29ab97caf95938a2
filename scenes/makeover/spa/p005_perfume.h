#pragma once
// P005Perfume: a perfume bottle of the spa with its 5 s spray count, shown by the fill of its
// child sprite "TimeProgress". Enabling starts the count from full (unless one runs or has
// completed); disabling stops it, refills and hides the sprite. OnPerfumeFinish is raised
// when a count completes; the bottle counts as running until it is disabled.

#include "engine/core/component.h"
#include "engine/core/multicast.h"
#include "engine/core/ref.h"

namespace eng {
class Object;
}

class P005Perfume : public eng::Component {
  ENG_COMPONENT(P005Perfume, eng::Component)
 public:
  static constexpr float kSprayTime = 5.0f;
  static constexpr const char* kProgressName = "TimeProgress";
  static void Describe(eng::TypeBuilder<P005Perfume>&) {}

  eng::Multicast<P005Perfume*> OnPerfumeFinish;

  void SetPerfumeEnable(bool isEnable);
  bool IsRunning() const { return mIsRuning; }
  eng::Object* TimeProgress() const { return mTimeProgress.Get(); }
  float Fill() const;

 protected:
  void OnCreate() override;

 private:
  void SetFill(float value);

  bool mIsRuning = false;
  eng::Ref<eng::Object> mTimeProgress;
};
