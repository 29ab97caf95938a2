#pragma once
// "YxLoadingScene", the in-between scene of the older scene-fade path: it releases the
// unreferenced assets, then loads the scene that path names and uncovers the screen.

#include <optional>
#include <string>

#include "engine/core/component.h"

class YxLoadingScene : public eng::Component {
  ENG_COMPONENT(YxLoadingScene, eng::Component)
 public:
  // The scene to load next (the run's; none at first). Kept by the scene fade that set it.
  static std::optional<std::string>& ToSceneName();

 protected:
  void OnStart() override;
};
