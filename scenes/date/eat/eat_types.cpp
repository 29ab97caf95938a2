/*
 * Registers the controller, characters, props and liquid of the eating date, and is called by the
 * registration of all date scenes.
 */
#include "scenes/date/eat/eat_types.h"

#include "engine/core/type_registry.h"
#include "scenes/date/eat/drink_food.h"
#include "scenes/date/eat/drink_tea.h"
#include "scenes/date/eat/eat_scene.h"
#include "scenes/date/eat/fluid_ctrl.h"
#include "scenes/date/eat/normal_food.h"
#include "scenes/date/eat/prince.h"
#include "scenes/date/eat/princess.h"
#include "scenes/date/eat/role_animation_event.h"
#include "scenes/date/eat/role_base.h"
#include "scenes/date/eat/tea_food.h"

void RegisterEatSceneTypes(eng::TypeRegistry& types) {
  types.Add<EatScene>();
  types.Add<RoleBase>();
  types.Add<Princess>();
  types.Add<Prince>();
  types.Add<RoleAnimationEvent>();
  // Food stands before DrinkFood, and DrinkFood before DrinkTea, so each of these bases is added
  // ahead of the class derived from it.
  types.Add<Food>();
  types.Add<NormalFood>();
  types.Add<DrinkFood>();
  types.Add<DrinkTea>();
  types.Add<TeaFood>();
  types.Add<FluidCtrl>();
}
