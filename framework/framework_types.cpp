#include "framework/framework_types.h"

#include "engine/core/type_registry.h"
#include "framework/yx_sound2d.h"

void RegisterFrameworkTypes(eng::TypeRegistry& types) { types.Add<YxSound2D>(); }
