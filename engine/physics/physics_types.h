#pragma once
// Registers the physics component types (colliders, rigid bodies, joints) by name.

#include "engine/core/type_registry.h"

namespace eng {

void RegisterPhysicsTypes(TypeRegistry& types);

}  // namespace eng
