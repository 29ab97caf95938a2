#pragma once
// The component types of the more-games interface and the parental gate.

#include "engine/core/type_registry.h"

void RegisterMoreGameTypes(eng::TypeRegistry& registry);
