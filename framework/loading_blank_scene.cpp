/*
 * Starts a release of unused assets when either component comes up. YxLoadingScene then loads the
 * scene whose name is kept in per-run state, which other code sets through the reference that
 * ToSceneName returns.
 */
#include "framework/loading_blank_scene.h"

#include "engine/core/runtime.h"
#include "engine/res/resources.h"
#include "engine/scene/scenes.h"
#include "framework/framework_runtime.h"
#include "framework/yx_utils_scene_fade.h"

namespace {

struct YxLoadingState {
  std::optional<std::string> ToSceneName;
};

}  // namespace

void LoadingBlankScene::Describe(eng::TypeBuilder<LoadingBlankScene>& b) {
  b.Field("usingGC", &LoadingBlankScene::usingGC);
}

void LoadingBlankScene::OnCreate() { eng::Resources::Of(GetRuntime()).UnloadUnusedAsync(); }

std::optional<std::string>& YxLoadingScene::ToSceneName() { return FrameworkState<YxLoadingState>().ToSceneName; }

void YxLoadingScene::OnStart() {
  eng::Runtime& rt = GetRuntime();
  eng::Resources::Of(rt).UnloadUnusedAsync();
  // Without a name neither the load nor the hiding of the fade happens.
  if (!ToSceneName()) return;
  eng::Scenes::Of(rt).LoadScene(*ToSceneName(), eng::SceneLoadMode::Single);
  YxUtilsSceneFade::HideSceneLoading(nullptr);
}
