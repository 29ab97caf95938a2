#pragma once
// Registers the framework's component types.

namespace eng {
class TypeRegistry;
}

void RegisterFrameworkTypes(eng::TypeRegistry& types);
