/*
 * Fills the type registry it is given, engine types first and then the game's, partly with single
 * Add calls and partly by passing the registry to a module's own registration function. It keeps
 * no state of its own.
 */
#include "app/register_types.h"

#include "app/tray_test_scene.h"

#include "engine/anim/animation_system.h"
#include "engine/audio/audio_types.h"
#include "engine/canvas/canvas_types.h"
#include "engine/fx/fx_types.h"
#include "engine/physics/physics_types.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/render_types.h"
#include "engine/ui/ui_types.h"
#include "framework/timers/schedule.h"
#include "framework/timers/scheduler.h"
#include "framework/timers/scheduler_action.h"
#include "scenes/date/date_scenes.h"
#include "scenes/home/home_types.h"
#include "scenes/makeover/makeover_scenes.h"
#include "services/more_game/more_game_types.h"

namespace tiara {

void RegisterAllTypes(eng::TypeRegistry& types) {
  types.Add<eng::Camera>();
  eng::RegisterAudioTypes(types);
  eng::RegisterFxTypes(types);
  eng::RegisterAnimTypes(types);
  eng::RegisterUiTypes(types);
  eng::RegisterCanvasTypes(types);
  eng::RegisterPhysicsTypes(types);
  eng::RegisterMeshTypes(types);
  eng::RegisterRenderTypes(types);
  // These four timer types are added one by one, with no group function as the scenes below have,
  // so a further type of this kind needs its own Add here.
  types.Add<Schedule>();
  types.Add<SchedulerAction>();
  types.Add<Scheduler>();
  types.Add<TimeManager>();
  RegisterHomeSceneTypes(types);
  RegisterMakeoverSceneTypes(types);
  RegisterDateSceneTypes(types);
  types.Add<TrayTestScene>();
  RegisterMoreGameTypes(types);
}

}  // namespace tiara
