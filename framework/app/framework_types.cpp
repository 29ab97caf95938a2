/*
 * Lists the component types that the framework adds to a type registry. The registry is passed in
 * and nothing is kept here, so the same function can fill the registry of each new runtime. A new
 * framework component needs its header included above and its own line in the list.
 */
#include "framework/app/framework_types.h"

#include "framework/app/application_scene.h"
#include "framework/app/quality_manager.h"
#include "framework/app/static_splash.h"
#include "framework/app/yx_application.h"
#include "framework/audio/yx_sound2d.h"
#include "framework/behaviours/active_object.h"
#include "framework/behaviours/append_child.h"
#include "framework/behaviours/debug_overlays.h"
#include "framework/behaviours/dev_draw.h"
#include "framework/behaviours/dirty_object.h"
#include "framework/behaviours/keep_coordinate.h"
#include "framework/behaviours/small_behaviours.h"
#include "framework/behaviours/switch_game_object.h"
#include "framework/behaviours/ui_depth.h"
#include "framework/native/yx_native_delegate.h"
#include "framework/scene_flow/jump_scene.h"
#include "framework/scene_flow/loading_blank_scene.h"
#include "framework/scene_flow/loading_fade.h"
#include "framework/scene_flow/loading_scene.h"
#include "framework/scene_flow/p_mini_game.h"
#include "framework/scene_flow/simulate_loading.h"
#include "framework/scene_flow/yx_loading_scene.h"
#include "framework/utils/game_utils.h"

void RegisterFrameworkTypes(eng::TypeRegistry& registry) {
  registry.Add<GameUtils>();
  // YxApplication is the base that ApplicationScene names in ENG_COMPONENT, and it is added just
  // ahead of it.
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
  // This type sits in a namespace, so it is written with its qualifier. StaticSplash::Show adds
  // the component from code, to an object it creates itself.
  registry.Add<VENKO::StaticSplash>();
}
