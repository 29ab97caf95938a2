/*
 * Puts the makeover scenes, the princess roles and the spa props into the engine's type registry
 * in one call. It keeps no state of its own.
 */
#include "scenes/makeover/makeover_scenes.h"

#include "framework/storage/game_progress_data.h"
#include "scenes/makeover/p001_role.h"
#include "scenes/makeover/p001_scene.h"
#include "scenes/makeover/p002_role.h"
#include "scenes/makeover/p002_scene.h"
#include "scenes/makeover/p003_scene.h"
#include "scenes/makeover/p004_role.h"
#include "scenes/makeover/p004_scene.h"
#include "scenes/makeover/role_turn.h"
#include "scenes/makeover/spa/p005_bubble.h"
#include "scenes/makeover/spa/p005_perfume.h"
#include "scenes/makeover/spa/p005_role.h"
#include "scenes/makeover/spa/p005_scene.h"
#include "scenes/makeover/spa/p005_water_drop.h"
#include "scenes/makeover/tray_makeover.h"

// P003 has a scene here but no role, since its hand is driven by the scene through shared
// components. A new component type of these scenes needs its own line.
void RegisterMakeoverSceneTypes(eng::TypeRegistry& types) {
  types.Add<TrayMakeover>();
  types.Add<RoleTurn>();
  types.Add<P001Role>();
  types.Add<P002Role>();
  types.Add<P004Role>();
  types.Add<P005Role>();
  types.Add<P005Bubble>();
  types.Add<P005Perfume>();
  types.Add<P005WaterDrop>();
  types.Add<P001Scene>();
  types.Add<P002Scene>();
  types.Add<P003Scene>();
  types.Add<P005Scene>();
  types.Add<P004Scene>();
}
