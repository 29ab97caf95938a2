#include "characters/models_types.h"

#include "characters/princess/princess_role.h"

void RegisterCharacterModelTypes(eng::TypeRegistry& registry) {
  registry.Add<PrincessRole>();
}
