#pragma once
// Registration of the canvas layer's component types.

#include "engine/core/type_registry.h"

namespace eng {

void RegisterCanvasTypes(TypeRegistry& types);

}  // namespace eng
