#include "services/more_game/more_game_types.h"

#include "services/parent_control/parent_control_script.h"

void RegisterMoreGameTypes(eng::TypeRegistry& registry) {
  registry.Add<ParentControlScript>();
}
