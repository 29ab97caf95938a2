/*
 * A polled walk and two look operations share the components that OnStart finds. OnStart selects
 * the role first and then takes the princess and animator wrapper from its model; without them
 * speed changes do nothing and saving or loading fails. From then on OnFrame compares target, last
 * destination and own position, and turns the differences into agent orders, animator speed and
 * the arrival call.
 */
#include "scenes/date/dance/user_control_ai.h"

#include "characters/animation/custom_animator.h"
#include "characters/princess/princess_role.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/fx/nav_agent.h"
#include "engine/platform/files.h"
#include "framework/app/framework_runtime.h"

void UserControlAI::Describe(eng::TypeBuilder<UserControlAI>& b) {
  b.Field("agent", &UserControlAI::agent)
      .Field("target", &UserControlAI::target)
      .Field("stoppingDistance", &UserControlAI::stoppingDistance)
      .Field("targetPos", &UserControlAI::targetPos)
      .Field("targetChangeTolerance", &UserControlAI::targetChangeTolerance)
      .Field("characterAnimation", &UserControlAI::characterAnimation)
      .Field("roleCtrl", &UserControlAI::roleCtrl);
}

namespace {

// persistent data path + "/" + name; empty without a file service (logged).
std::string LookFolder(const std::string& name, std::string_view caller) {
  const eng::Files* files = FrameworkFiles(caller);
  return files ? (files->Roots().data / name).string() : std::string();
}

}  // namespace

void UserControlAI::OnStart() {
  SelectRole();
  if (!agent) eng::LogError("No agent");
  if (eng::Object* model = role.Get()) {
    // Both searches pass true, so a part that is still inactive in the model is found as well.
    roleCtrl = model->GetComponentInChildren<PrincessRole>(true);
    characterAnimation = model->GetComponentInChildren<CustomAnimator>(true);
  }
}

void UserControlAI::OnFrame() {
  const eng::Object* goal = target.Get();
  if (!goal) return;
  const eng::Vec3 goalPos = goal->GetTransform().Position();
  // With the tolerance of 1, a target drifting from x = 4 to 4.8 keeps the old destination; at 5.5
  // it is 1.5 away and the agent is sent anew.
  if (glm::distance(goalPos, targetPos) > targetChangeTolerance) {
    targetPos = goalPos;
    if (eng::NavAgent* a = agent.Get()) a->SetDestination(targetPos);
    SetSpeed(1);
  }
  if (glm::distance(targetPos, GetTransform().Position()) < stoppingDistance) {
    SetSpeed(0);
    // Cleared before walkCall runs, so a handler may set the next target without losing it here.
    target = nullptr;
    if (eng::NavAgent* a = agent.Get()) a->Stop();
    if (!walkCall.Empty()) walkCall.Invoke();
  }
}

void UserControlAI::SetSpeed(float speed) {
  CustomAnimator* wrapper = characterAnimation.Get();
  if (eng::Animator* machine = wrapper ? wrapper->animator.Get() : nullptr) machine->SetFloat("Speed", speed);
}

void UserControlAI::SetPosition(const eng::Object* marker) {
  if (!marker) return;
  GetTransform().SetPositionAndRotation(marker->GetTransform().Position(), marker->GetTransform().Rotation());
}

bool UserControlAI::SaveDress(const std::string& name) {
  return WithLook(name, "UserControlAI.SaveDress", &PrincessRole::SaveRolePList);
}

std::optional<RoleModel::RolePListFiles> UserControlAI::PlanDress() const {
  const PrincessRole* princess = roleCtrl.Get();
  if (!princess) return std::nullopt;
  return princess->PlanRolePList();
}

bool UserControlAI::LoadDress(const std::string& name) {
  return WithLook(name, "UserControlAI.LoadDress", &PrincessRole::LoadRolePList);
}

bool UserControlAI::WithLook(const std::string& name, std::string_view caller,
                             bool (RoleModel::*step)(const std::string&)) {
  // The tests short-circuit: the step runs only with a princess and a non-empty folder, and a
  // failed load logs the same text as a failed save.
  PrincessRole* princess = roleCtrl.Get();
  const std::string folder = LookFolder(name, caller);
  if (!princess || folder.empty() || !(princess->*step)(folder)) {
    eng::LogError("Save Error");
    return false;
  }
  return true;
}
