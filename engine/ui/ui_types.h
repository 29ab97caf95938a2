#pragma once
// Registration of the widget toolkit's component types.

#include "engine/core/type_registry.h"

namespace eng {

void RegisterUiTypes(TypeRegistry& types);

}  // namespace eng
