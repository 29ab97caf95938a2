#pragma once
// The fixture of the character model tests: the toolkit fixture's run (framework, content,
// main camera at (0, 0, -10) looking along +z) with the model types, and a data folder whose
// files the models read and write.

#include <filesystem>
#include <memory>

#include "characters/models_types.h"
#include "characters/princess/princess_role.h"
#include "engine/physics/physics_types.h"
#include "engine/platform/files.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/render_types.h"
#include "tests/toolkit/toolkit_fixture.h"
#include "toolkit/paint/zd_canvas.h"

namespace models_test {

class ModelsTest : public toolkit_test::ToolkitTest {
 protected:
  ModelsTest() {
    eng::RegisterPhysicsTypes(rt().Types());
    eng::RegisterMeshTypes(rt().Types());
    eng::RegisterRenderTypes(rt().Types());
    eng::Folders roots;
    roots.data = files_folder.Path();
    files = &rt().GetServices().Install(std::make_unique<eng::Files>(roots));
  }

  std::string DataPath(const std::string& name) const { return (files_folder.Path() / name).string(); }
  ZdCanvas* Canvas(PrincessRole* role, const std::string& name) {
    return YxUtilsSceneObjects::FindComponent<ZdCanvas>(&role->GetObject(), name);
  }
  eng::Object* Child(PrincessRole* role, const std::string& name) {
    return YxUtilsSceneObjects::FindGameObjectByNameInAllChildren(&role->GetObject(), name);
  }

  eng::testing::TempFolder files_folder;
  eng::Files* files = nullptr;
};

}  // namespace models_test
