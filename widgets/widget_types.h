#pragma once
// Registers the component types of the item trays and interface widgets.

#include "engine/core/type_registry.h"

void RegisterWidgetTypes(eng::TypeRegistry& registry);
