#pragma once
// The in-between scenes of a scene change. "LoadingBlankScene" stands alone while the old
// scene is gone and the target not yet loaded, and releases the unreferenced assets then;
// "YxLoadingScene" does the same on the older scene-fade path and then loads the scene that
// path names (YxLoadingScene::ToSceneName).

#include <optional>
#include <string>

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

class YxLoadingScene : public eng::Component {
  ENG_COMPONENT(YxLoadingScene, eng::Component)
 public:
  // The scene to load next (the run's; none at first).
  static std::optional<std::string>& ToSceneName();

 protected:
  void OnStart() override;
};
