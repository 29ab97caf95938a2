#pragma once
// Registers the component types of the character models, the role selection and the
// material swapping.

#include "engine/core/type_registry.h"

void RegisterCharacterModelTypes(eng::TypeRegistry& registry);
