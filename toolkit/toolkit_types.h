#pragma once
// Registers the component types of touch manipulation, effects and capture.

#include "engine/core/type_registry.h"

void RegisterToolkitTypes(eng::TypeRegistry& registry);
