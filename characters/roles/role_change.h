#pragma once
// RoleChange: of a list of interchangeable role objects, each named by a role key, shows the
// one of the selected role key (GameProgressData::SelectRoleKey) at start and hides the
// others. When several carry the key all are shown and the last becomes `role`.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"

class RoleChange : public eng::Component {
  ENG_COMPONENT(RoleChange, eng::Component)
 public:
  static void Describe(eng::TypeBuilder<RoleChange>& b);

  std::vector<eng::Ref<eng::Object>> rolePairs;
  eng::Ref<eng::Object> role;

 protected:
  void OnStart() override { SelectRole(); }
  void SelectRole();
};
