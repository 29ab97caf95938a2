#pragma once
// Registration of the capture, fade and photo popup component types.

#include "engine/core/type_registry.h"

void RegisterToolkitTypes(eng::TypeRegistry& registry);
