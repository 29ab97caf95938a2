#pragma once
// Registration of the interface widgets' component types.

#include "engine/core/type_registry.h"

void RegisterWidgetTypes(eng::TypeRegistry& registry);
