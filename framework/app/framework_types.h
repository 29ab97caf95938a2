#pragma once
// Registers the framework's component types with a runtime's type registry.

#include "engine/core/type_registry.h"

void RegisterFrameworkTypes(eng::TypeRegistry& registry);
