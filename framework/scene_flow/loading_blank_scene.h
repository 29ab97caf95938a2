#pragma once
// "LoadingBlankScene", the in-between scene of a scene change: it stands alone while the old
// scene is gone and the target not yet loaded, and releases the unreferenced assets then.

#include "engine/core/component.h"

class LoadingBlankScene : public eng::Component {
  ENG_COMPONENT(LoadingBlankScene, eng::Component)
 public:
  static void Describe(eng::TypeBuilder<LoadingBlankScene>& b);

  // Also collect garbage (the engine has no collector: releasing the assets is all there is).
  bool usingGC = false;

 protected:
  void OnCreate() override;
};
