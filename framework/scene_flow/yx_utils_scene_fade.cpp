/*
 * Changes scenes behind a full-screen fade. The short ShowScene forms fill in defaults and call
 * the long one, which stores the request in the shared state and starts the fade. The fade's
 * callbacks then carry it on: once covered, the scene is loaded directly or by way of the
 * intermediate scene; once uncovered, the fade is released. The m_fade reference marks the whole
 * span as busy.
 */
#include "framework/scene_flow/yx_utils_scene_fade.h"

#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/res/resources.h"
#include "engine/scene/scenes.h"
#include "framework/app/framework_links.h"
#include "framework/app/framework_runtime.h"

namespace {

// Handed to the screen fade as its camera depth.
constexpr float kFadeCameraDepth = 100.0f;
constexpr const char* kIntermediateScene = "YxLoadingScene";

void LoadReplacing(const std::string& name) {
  eng::Scenes::Of(FrameworkRuntime()).LoadScene(name, eng::SceneLoadMode::Single);
}

}  // namespace

YxUtilsSceneFade::SceneFadeState& YxUtilsSceneFade::SharedInstance() { return FrameworkState<SceneFadeState>(); }

void YxUtilsSceneFade::ShowScene(const std::string& sceneName, float time, float waitTime, bool releaseScene) {
  ShowScene(sceneName, time, waitTime, eng::Color::kBlack, nullptr, 0.0f, false, releaseScene);
}

void YxUtilsSceneFade::ShowScene(const std::string& sceneName, eng::Color loadingColor, float time, float waitTime,
                                 bool releaseScene) {
  ShowScene(sceneName, time, waitTime, loadingColor, nullptr, 0.0f, false, releaseScene);
}

void YxUtilsSceneFade::ShowScene(const std::string& sceneName, eng::Entity* loadingTexture, float time,
                                 float waitTime, bool releaseScene) {
  ShowScene(sceneName, time, waitTime, eng::Color::kWhite, loadingTexture, 0.0f, false, releaseScene);
}

void YxUtilsSceneFade::ShowScene(const std::string& sceneName, const std::string& loadingTexturePath, float time,
                                 float waitTime, bool releaseScene) {
  eng::Asset* texture = eng::Resources::Of(FrameworkRuntime()).Load(loadingTexturePath, "texture");
  if (!texture) return;
  ShowScene(sceneName, time, waitTime, eng::Color::kWhite, texture, 0.0f, false, releaseScene);
}

void YxUtilsSceneFade::ShowScene(const std::string& sceneName, float time, float waitTime, eng::Color loadingColor,
                                 eng::Entity* loadingTexture, float rotationZ, bool additive, bool releaseScene) {
  SceneFadeState& s = SharedInstance();
  // Checked before anything is written, so a dropped request cannot change the target of the fade
  // that is running. The reference stays set through the fade-out too, so requests are still
  // dropped then.
  if (s.m_fade) return;
  FrameworkLinks& links = FrameworkLinks::Of();
  if (!FrameworkLinks::Has(links.showScreenFade, "the screen fade (ShowScene)")) return;
  // The request is stored before the fade starts because OnScreenFadeInComplete receives only the
  // fade and reads the rest from here.
  s.m_showSceneName = sceneName;
  s.m_showSceneAdditive = additive;
  s.m_showSceneReleaseSceneFirst = releaseScene;
  // The fade gets half of the time: 1.0 gives 0.5 for covering. HideSceneLoading later passes no
  // duration of its own.
  eng::Component* fade = links.showScreenFade(true, loadingColor, loadingTexture, rotationZ, time * 0.5f, waitTime,
                                              OnScreenFadeInComplete, kFadeCameraDepth);
  s.m_fade = fade;
  // The load replaces the scenes that are open, so the fade must outlive them to uncover the new
  // one.
  if (fade) FrameworkRuntime().MarkPersistent(&fade->GetObject());
}

void YxUtilsSceneFade::OnScreenFadeInComplete(eng::Component* fade) {
  SceneFadeState& s = SharedInstance();
  if (s.m_showSceneAdditive || !s.m_showSceneReleaseSceneFirst) {
    // `additive` only selects this direct way: the load still replaces the loaded scenes.
    LoadReplacing(s.m_showSceneName);
    HideSceneLoading(fade);
  } else {
    // Set before the intermediate scene is loaded, because YxLoadingScene reads it in OnStart.
    // That scene also calls HideSceneLoading, so this branch does not.
    s.m_loadingSceneTarget = s.m_showSceneName;
    LoadReplacing(kIntermediateScene);
  }
}

void YxUtilsSceneFade::HideSceneLoading(eng::Component* fade) {
  SceneFadeState& s = SharedInstance();
  if (!fade) fade = s.m_fade.Get();
  if (!fade) return;
  FrameworkLinks& links = FrameworkLinks::Of();
  if (!FrameworkLinks::Has(links.redoScreenFade, "the screen fade (HideSceneLoading)")) return;
  links.redoScreenFade(fade, false, OnScreenFadeOutComplete);
}

void YxUtilsSceneFade::OnScreenFadeOutComplete(eng::Component* fade) {
  FrameworkLinks& links = FrameworkLinks::Of();
  if (fade && FrameworkLinks::Has(links.releaseScreenFade, "the screen fade (release)")) links.releaseScreenFade(fade);
  // Clearing the reference ends the busy state and lets ShowScene accept the next request, whether
  // or not there was a fade to release.
  SharedInstance().m_fade.Reset();
}
