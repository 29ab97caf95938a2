/*
 * Starts an asynchronous unload of unused assets on creation and does not wait for its end.
 */
#include "framework/scene_flow/loading_blank_scene.h"

#include "engine/core/runtime.h"
#include "engine/res/resources.h"

void LoadingBlankScene::Describe(eng::TypeBuilder<LoadingBlankScene>& b) {
  b.Field("usingGC", &LoadingBlankScene::usingGC);
}

void LoadingBlankScene::OnCreate() { eng::Resources::Of(GetRuntime()).UnloadUnusedAsync(); }
