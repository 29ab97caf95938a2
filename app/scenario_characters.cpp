// The scenario commands that act on the character models the way the makeover and dance
// scenes do: a tray tap puts a key on, a dragged make-up tool paints and bakes, leaving the
// scene writes the make-up images, a recording writes or replays the dress-state folder.

#include "app/scenario_runner.h"
#include "characters/princess/princess_role.h"
#include "characters/roles/role_model.h"
#include "engine/core/runtime.h"
#include "engine/platform/files.h"
#include "engine/render/camera.h"
#include "engine/ui/ui_camera.h"
#include "framework/utils/scene_object_utils.h"

namespace tiara {

namespace {

template <class T>
T* ModelAt(eng::Object* object) {
  return object ? object->GetComponent<T>() : nullptr;
}

}  // namespace

bool ScenarioRunner::Dress(const ScriptCommand& c) {
  auto* model = ModelAt<RoleModel>(ResolvePath(c.args[0]));
  if (!model) return Fail(c, "no character model at " + c.args[0]);
  const std::string key = c.args[2] == "-" ? std::string() : c.args[2];
  if (!model->PutonDressNamed(c.args[1], key)) return Fail(c, "\"" + c.args[1] + "\" is no slot of " + c.args[0]);
  Frames(1);
  return true;
}

bool ScenarioRunner::Paint(const ScriptCommand& c) {
  auto* princess = ModelAt<PrincessRole>(ResolvePath(c.args[0]));
  if (!princess) return Fail(c, "no princess at " + c.args[0]);
  eng::Object* layer = YxUtilsSceneObjects::FindGameObjectByNameInAllChildren(&princess->GetObject(), c.args[2]);
  if (!layer) return Fail(c, "no make-up layer " + c.args[2]);
  eng::Runtime& rt = host_.rt();
  eng::Camera* main = eng::Camera::Main(rt);
  eng::UiCamera* ui = eng::UiCamera::Main(rt);
  if (!main || !ui || !ui->GetCamera()) return Fail(c, "the scene has no main camera or no UI camera");
  // The dragged tool's collision point, in the widget world, over the layer's point (u, v).
  const eng::Transform& t = layer->GetTransform();
  const float u = static_cast<float>(std::stod(c.args[3]));
  const float v = static_cast<float>(std::stod(c.args[4]));
  const eng::Vec3 world = t.Position() + eng::Vec3((u - 0.5f) * t.LossyScale().x, (v - 0.5f) * t.LossyScale().y, 0);
  const eng::Vec3 screen = main->WorldToScreenPoint(world);
  const eng::Vec3 tool = ui->GetCamera()->ScreenToWorldPoint(eng::Vec3(screen.x, screen.y, 0));
  if (!princess->PaintBrush(tool, c.args[1], "")) return Fail(c, "the stroke missed " + c.args[2]);
  princess->SavePaint(c.args[1]);
  Frames(1);
  return true;
}

bool ScenarioRunner::SaveMakeUp(const ScriptCommand& c) {
  auto* princess = ModelAt<PrincessRole>(ResolvePath(c.args[0]));
  if (!princess) return Fail(c, "no princess at " + c.args[0]);
  princess->SaveMakeUp();
  return true;
}

bool ScenarioRunner::RoleFile(const ScriptCommand& c) {
  auto* model = ModelAt<RoleModel>(ResolvePath(c.args[0]));
  if (!model) return Fail(c, "no character model at " + c.args[0]);
  const auto* files = host_.rt().GetServices().Find<eng::Files>();
  if (!files) return Fail(c, "the run has no data folder");
  const std::optional<std::filesystem::path> folder = eng::SafeJoin(files->Roots().data, c.args[2]);
  if (!folder) return Fail(c, "the folder must lie inside the data folder");
  if (c.args[1] == "save") return model->SaveRolePList(folder->string()) || Fail(c, "the dress state was not written");
  if (c.args[1] == "load") return model->LoadRolePList(folder->string()) || Fail(c, "the dress state was not read");
  return Fail(c, "role-file takes save or load, not " + c.args[1]);
}

}  // namespace tiara
