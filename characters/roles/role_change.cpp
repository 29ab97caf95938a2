/*
 * Compares each listed object's name with the selected key in one pass, skipping empty references;
 * when none matches, all are hidden and role keeps its earlier value.
 */
#include "characters/roles/role_change.h"

#include "framework/storage/game_progress_data.h"

void RoleChange::Describe(eng::TypeBuilder<RoleChange>& b) {
  b.Field("rolePairs", &RoleChange::rolePairs).Field("role", &RoleChange::role);
}

void RoleChange::SelectRole() {
  const std::string key = GameProgressData::Instance().SelectRoleKey();
  for (const eng::Ref<eng::Object>& candidate : rolePairs) {
    eng::Object* object = candidate.Get();
    if (!object) continue;
    const bool selected = object->GetName() == key;
    object->SetActive(selected);
    if (selected) role = object;
  }
}
