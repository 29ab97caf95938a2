#pragma once
// Registers the eating date's types.

namespace eng {
class TypeRegistry;
}

void RegisterEatSceneTypes(eng::TypeRegistry& types);
