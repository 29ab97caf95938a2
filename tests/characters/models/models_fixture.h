#pragma once
// The fixture of the character model tests: the toolkit fixture's run (framework, content,
// main camera at (0, 0, -10) looking along +z) with the model types, and a data folder whose
// files the models read and write.

#include <filesystem>
#include <memory>

#include "characters/models_types.h"
#include "characters/princess/princess_role.h"
#include "engine/physics/physics_types.h"
#include "engine/render/camera.h"
#include "engine/ui/ui_camera.h"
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
  // Paints the layer's point at (u, v) through PaintBrush, from the widget world as a
  // dragged tool reports it.
  bool Brush(PrincessRole* role, const std::string& slot, const std::string& layer, float u, float v) {
    eng::Object* canvas = Child(role, layer);
    const eng::Transform& t = canvas->GetTransform();
    const eng::Vec3 world = t.Position() + eng::Vec3((u - 0.5f) * t.LossyScale().x, (v - 0.5f) * t.LossyScale().y, 0);
    const eng::Vec3 screen = eng::Camera::Main(rt())->WorldToScreenPoint(world);
    eng::Camera* ui = eng::UiCamera::Main(rt())->GetCamera();
    return role->PaintBrush(ui->ScreenToWorldPoint(eng::Vec3(screen.x, screen.y, 0)), slot, "");
  }

  eng::testing::TempFolder files_folder;
  eng::Files* files = nullptr;
};

}  // namespace models_test
