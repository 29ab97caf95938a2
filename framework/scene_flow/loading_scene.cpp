#include "framework/scene_flow/loading_scene.h"

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/scene/scenes.h"
#include "framework/app/framework_links.h"
#include "framework/app/framework_runtime.h"
#include "framework/app/yx_application.h"
#include "framework/scene_flow/loading_fade.h"
#include "framework/storage/game_progress_data.h"
#include "framework/utils/common.h"
#include "framework/utils/yx_utils.h"

namespace {

// The run's transition state. It also watches the load of the loading scene itself: when
// that fails (a missing or faulty scene file), the change goes on without it.
struct LoadingState final : eng::FrameSystem {
  explicit LoadingState(eng::Runtime& runtime) : rt(runtime) { rt.AddSystem(this, eng::SystemOrder::Game); }
  ~LoadingState() override { rt.RemoveSystem(this); }
  LoadingState(const LoadingState&) = delete;
  LoadingState& operator=(const LoadingState&) = delete;

  void ApplySceneLoads() override {
    if (!request || !request->IsDone()) return;
    const bool failed = request->Failed();
    const std::string loading_scene = request->SceneName();
    request.reset();
    // A scene without the loading object would leave the flag set for ever, too.
    if (failed || !rt.FindComponent<LoadingScene>(true)) LoadDirectly(loading_scene);
  }
  // Without its loading scene the change still happens, uncovered, rather than leaving the
  // scene blocked behind its touch blocker.
  void LoadDirectly(const std::string& loading_scene) {
    eng::LogError("LoadingScene: the loading scene \"" + loading_scene + "\" cannot be added; \"" + sNextScene +
                  "\" is loaded directly");
    IsLoading = false;
    auto& scenes = eng::Scenes::Of(rt);
    if (!scenes.LoadScene(sNextScene, eng::SceneLoadMode::Single) && sNextScene != LoadingScene::kFallbackScene) {
      sNextScene = LoadingScene::kFallbackScene;
      scenes.LoadScene(sNextScene, eng::SceneLoadMode::Single);
    }
    sCurScene = sNextScene;
  }

  eng::Runtime& rt;
  bool IsLoading = false;
  float FadeDuration = 0.0f;
  std::string sCurScene = "TitleCg";
  std::string sNextScene;
  std::shared_ptr<eng::SceneOperation> request;  // the load of the loading scene, until done
};

LoadingState& State() { return FrameworkState<LoadingState>(); }

}  // namespace

void LoadingScene::Describe(eng::TypeBuilder<LoadingScene>& b) {
  // Looked for at every scene load: found in the runtime's index, not by a scan of every component.
  b.Field("LoadingFadeType", &LoadingScene::LoadingFadeType).Indexed();
}

bool LoadingScene::IsLoading() { return State().IsLoading; }
float LoadingScene::FadeDuration() { return State().FadeDuration; }
const std::string& LoadingScene::sCurScene() { return State().sCurScene; }
const std::string& LoadingScene::sNextScene() { return State().sNextScene; }

bool LoadingScene::ShouldDisplayVideoAds() {
  const LoadingState& s = State();
  return s.sNextScene != "TitleCg" && s.sCurScene != "TitleCg";
}

void LoadingScene::GotoScene(const std::string& toSceneKey, const std::string& loadingSceneName, float fade_time) {
  LoadingState& s = State();
  if (s.IsLoading) return;
  eng::Runtime& rt = FrameworkRuntime();
  if (eng::Object* more = rt.Find("MoreGame")) more->SetActive(false);
  // The library object must stay a root to survive the loads to come.
  if (eng::Object* library = rt.Find(YxApplication::kLibraryObjectName)) library->SetParent(nullptr, true);
  s.FadeDuration = fade_time;
  s.sNextScene = toSceneKey;
  s.IsLoading = true;
  s.request = eng::Scenes::Of(rt).LoadSceneAsync(loadingSceneName, eng::SceneLoadMode::Additive);
  if (s.request->IsDone()) s.ApplySceneLoads();  // refused at once: an unknown name
}

void LoadingScene::OnCreate() {
  if (LoadingFadeType == FadeType::Camera_Fade)
    mLoadingFade = LoadingCameraFade::Create(&GetObject());
  else
    mLoadingFade = LoadingFade01::Create(&GetObject());
  if (eng::Object* review = GetRuntime().Find("ReviewVersion")) review->SetActive(false);
}

void LoadingScene::OnStart() {
  GetRuntime().MarkPersistent(&GetObject());
  mLoadingFade->FadeIn(FadeDuration(),
                       WhileAlive(this, [](LoadingScene& loading) { loading.StartRoutine(loading.LoadNextScene()); }));
}

eng::Routine LoadingScene::LoadNextScene() {
  eng::Runtime& rt = GetRuntime();
  LoadingState& s = State();
  if (GameProgressData::GameLevel > 2 && s.sNextScene == "Main") {
    Common::ShowFullAd(true, false, YxUtils::FullAdLocation::Default);
    GameProgressData::GameLevel = 0;
  } else if (ShouldDisplayVideoAds()) {
    YxUtils::ShowVenkoCrossInterstitial();
  }

  // (Every wait object is a named local: see engine/sched/routine.h.)
  auto& scenes = eng::Scenes::Of(rt);
  auto blank = scenes.LoadSceneAsync(kBlankScene, eng::SceneLoadMode::Single);
  auto blank_loaded = eng::WaitDone(blank);
  co_await blank_loaded;
  eng::WaitRealSeconds pause{kBlankWaitSeconds};
  co_await pause;

  auto target = scenes.LoadSceneAsync(s.sNextScene, eng::SceneLoadMode::Single);
  auto target_loaded = eng::WaitDone(target);
  co_await target_loaded;
  bool ok = !target->Failed();
  if (!ok && s.sNextScene != kFallbackScene) {
    eng::LogError("LoadingScene: the scene \"" + s.sNextScene + "\" could not be loaded; going to \"" +
                  kFallbackScene + "\" instead");
    s.sNextScene = kFallbackScene;
    auto fallback = scenes.LoadSceneAsync(s.sNextScene, eng::SceneLoadMode::Single);
    auto fallback_loaded = eng::WaitDone(fallback);
    co_await fallback_loaded;
    ok = !fallback->Failed();
  }
  if (!ok) eng::LogError(std::string("LoadingScene: no scene could be loaded; the change ends on \"") + kBlankScene + "\"");

  eng::Ref<LoadingScene> self(this);
  mLoadingFade->FadeOut(FadeDuration(), [self] { OnFadedOut(self); });
}

void LoadingScene::OnFadedOut(eng::Ref<LoadingScene> loading) {
  LoadingState& s = State();
  s.IsLoading = false;
  s.sCurScene = s.sNextScene;
  LoadingScene* self = loading.Get();
  if (!self) return;
  self->mFinished = true;
  self->GetRuntime().DestroyImmediate(&self->GetObject());
}

void LoadingScene::OnDestroy() {
  if (mFinished || !State().IsLoading) return;
  // Gone before its cover was lifted (destroyed by other code, or the run ends): the flag
  // must not outlive the transition that set it.
  eng::LogWarning("LoadingScene: the change to \"" + State().sNextScene + "\" ended before it completed", GetName());
  State().IsLoading = false;
}
