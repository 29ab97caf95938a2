#pragma once
// Registers the effects module's component types.

namespace eng {

class TypeRegistry;

void RegisterFxTypes(TypeRegistry& types);

}  // namespace eng
