#pragma once
// Registers the component types of the characters and cameras.

#include "engine/core/type_registry.h"

void RegisterCharactersTypes(eng::TypeRegistry& registry);
