#include "framework/framework_types.h"

#include "framework/application_scene.h"
#include "framework/game_utils.h"
#include "framework/jump_scene.h"
#include "framework/loading_blank_scene.h"
#include "framework/loading_fade.h"
#include "framework/loading_scene.h"
#include "framework/p_mini_game.h"
#include "framework/simulate_loading.h"
#include "framework/yx_application.h"
#include "framework/yx_native_delegate.h"
#include "framework/yx_sound2d.h"

void RegisterFrameworkTypes(eng::TypeRegistry& registry) {
  registry.Add<GameUtils>();
  registry.Add<YxApplication>();
  registry.Add<ApplicationScene>();
  registry.Add<YxNativeDelegate>();
  registry.Add<YxSound2D>();
  registry.Add<LoadingScene>();
  registry.Add<LoadingFade01>();
  registry.Add<LoadingCameraFade>();
  registry.Add<LoadingBlankScene>();
  registry.Add<YxLoadingScene>();
  registry.Add<SimulateLoading>();
  registry.Add<PMiniGame>();
  registry.Add<PBaseProxy>();
  registry.Add<JumpScene>();
}
