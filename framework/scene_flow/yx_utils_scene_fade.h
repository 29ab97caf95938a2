#pragma once
// The older scene path of YxUtils: a colour or picture fade covers the screen, the scene is
// loaded (directly, or through "YxLoadingScene" when the old scene is released first), and
// the fade uncovers the screen again. One fade at a time: a request while one runs is
// dropped. The fade itself is the screen-fade part's (FrameworkLinks).

#include <optional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/color.h"

namespace YxUtilsSceneFade {
// The shared instance of YxUtils: the state of the running scene fade (the run's).
struct SceneFadeState {
  eng::Ref<eng::Component> m_fade;  // set while a scene fade runs
  std::string m_showSceneName;
  bool m_showSceneAdditive = false;
  bool m_showSceneReleaseSceneFirst = false;
  std::optional<std::string> m_loadingSceneTarget;  // what "YxLoadingScene" loads next
};
SceneFadeState& SharedInstance();

// Black, no picture.
void ShowScene(const std::string& sceneName, float time, float waitTime, bool releaseScene);
void ShowScene(const std::string& sceneName, eng::Color loadingColor, float time, float waitTime,
               bool releaseScene);
// White under the picture.
void ShowScene(const std::string& sceneName, eng::Entity* loadingTexture, float time, float waitTime,
               bool releaseScene);
// The picture at a texture resource path; nothing happens when there is none.
void ShowScene(const std::string& sceneName, const std::string& loadingTexturePath, float time,
               float waitTime, bool releaseScene);
void ShowScene(const std::string& sceneName, float time, float waitTime, eng::Color loadingColor,
               eng::Entity* loadingTexture, float rotationZ, bool additive, bool releaseScene);

// Uncovers the screen with `fade`, or the running scene fade when it is none.
void HideSceneLoading(eng::Component* fade);
void OnScreenFadeInComplete(eng::Component* fade);
void OnScreenFadeOutComplete(eng::Component* fade);
}  // namespace YxUtilsSceneFade
