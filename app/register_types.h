#pragma once
// Every component type the program knows: the engine modules' and the game's.

#include "engine/core/type_registry.h"

namespace tiara {

void RegisterAllTypes(eng::TypeRegistry& types);

}  // namespace tiara
