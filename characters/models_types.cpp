/*
 * Adds six component classes, the two roles, the two material switchers and the two change
 * components, to the registry passed in; another one needs its include and its Add line here.
 */
#include "characters/models_types.h"

#include "characters/materials/material_replace.h"
#include "characters/materials/matirial_replace_target.h"
#include "characters/prince/prince_role.h"
#include "characters/princess/princess_role.h"
#include "characters/roles/role_change.h"
#include "characters/roles/target_change.h"

void RegisterCharacterModelTypes(eng::TypeRegistry& registry) {
  registry.Add<PrincessRole>();
  registry.Add<PrinceRole>();
  registry.Add<MaterialReplace>();
  registry.Add<MatirialReplaceTarget>();
  registry.Add<RoleChange>();
  registry.Add<TargetChange>();
}
