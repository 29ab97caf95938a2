/*
 * Hands the framework's component classes to the registry it is given, one Add call per type, and
 * keeps no state of its own. The list is written by hand, as nothing here discovers types: a new
 * component needs its header among the includes and its own line in the function.
 */
#include "framework/framework_types.h"

#include "framework/application_scene.h"
#include "framework/game_utils.h"
#include "framework/jump_scene.h"
#include "framework/loading_blank_scene.h"
#include "framework/loading_fade.h"
#include "framework/loading_scene.h"
#include "framework/p_mini_game.h"
#include "framework/simulate_loading.h"
#include "framework/active_object.h"
#include "framework/append_child.h"
#include "framework/debug_overlays.h"
#include "framework/dev_draw.h"
#include "framework/dirty_object.h"
#include "framework/keep_coordinate.h"
#include "framework/quality_manager.h"
#include "framework/small_behaviours.h"
#include "framework/static_splash.h"
#include "framework/switch_game_object.h"
#include "framework/ui_depth.h"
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
  // This type and YxLoadingScene share one header, so the includes and the entries do not pair up
  // one to one.
  registry.Add<LoadingBlankScene>();
  registry.Add<YxLoadingScene>();
  registry.Add<SimulateLoading>();
  registry.Add<PMiniGame>();
  registry.Add<PBaseProxy>();
  registry.Add<JumpScene>();

  registry.Add<ActiveObject>();
  registry.Add<SwitchGameObject>();
  registry.Add<AppendChild>();
  registry.Add<KeepCoordinate>();
  registry.Add<YxAnimationEventDelegate>();
  registry.Add<YxAutoDestroy>();
  registry.Add<YxAutoInactive>();
  registry.Add<BehaviourBase>();
  registry.Add<DirtyObject>();
  registry.Add<QualityManager>();
  registry.Add<ScreenDebug>();
  registry.Add<FPS>();
  registry.Add<GuiText>();
  registry.Add<UIDepth>();
  // Declared inside a namespace, unlike the other entries, so the qualifier has to stay.
  registry.Add<VENKO::StaticSplash>();
}
