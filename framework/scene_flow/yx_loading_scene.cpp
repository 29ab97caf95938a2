/*
 * Acts as the middle stop of a scene change, taking its target from the state shared with
 * YxUtilsSceneFade.
 */
#include "framework/scene_flow/yx_loading_scene.h"

#include "engine/core/runtime.h"
#include "engine/res/resources.h"
#include "engine/scene/scenes.h"
#include "framework/scene_flow/yx_utils_scene_fade.h"

std::optional<std::string>& YxLoadingScene::ToSceneName() { return YxUtilsSceneFade::SharedInstance().m_loadingSceneTarget; }

void YxLoadingScene::OnStart() {
  eng::Runtime& rt = GetRuntime();
  eng::Resources::Of(rt).UnloadUnusedAsync();
  // Without a target the scene stays as it is, after the asset release has been requested.
  if (!ToSceneName()) return;
  eng::Scenes::Of(rt).LoadScene(*ToSceneName(), eng::SceneLoadMode::Single);
  // Null stands for the running fade, which this scene has no reference to.
  YxUtilsSceneFade::HideSceneLoading(nullptr);
}
