#pragma once
// Registers the home scene's types: the scene classes of "Main" and "TitleCg", the pop-out
// box and its items, and the hint finger.

#include "engine/core/type_registry.h"

void RegisterHomeSceneTypes(eng::TypeRegistry& types);
