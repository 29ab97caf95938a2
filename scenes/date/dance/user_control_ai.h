#pragma once
// UserControlAI: the walker that carries a character of the dance scene. It shows the model
// of the selected role, walks it on the navigation agent to `target` with the animator's
// "Speed" blend, calls `walkCall` on every arrival, places it at a marker, and saves or loads
// the princess's look as a folder of the persistent data folder.
//
// A target is given to the agent only when it lies more than `targetChangeTolerance` from
// the last destination (`targetPos`, kept across walks, the origin at first); arrival is
// measured from that destination.

#include <optional>
#include <string>
#include <string_view>

#include "characters/roles/role_change.h"
#include "characters/roles/role_model.h"
#include "engine/core/multicast.h"
#include "engine/core/ref.h"
#include "engine/math/types.h"

namespace eng {
class NavAgent;
}
class CustomAnimator;
class PrincessRole;

class UserControlAI : public RoleChange {
  ENG_COMPONENT(UserControlAI, RoleChange)
 public:
  static void Describe(eng::TypeBuilder<UserControlAI>& b);

  eng::Ref<eng::NavAgent> agent;
  eng::Ref<eng::Object> target;  // none: not walking
  float stoppingDistance = 1.5f;
  eng::Multicast<> walkCall;
  eng::Vec3 targetPos{0, 0, 0};
  float targetChangeTolerance = 1;
  eng::Ref<CustomAnimator> characterAnimation;
  eng::Ref<PrincessRole> roleCtrl;

  // Position and rotation of `marker` at once; the walk, if any, goes on.
  void SetPosition(const eng::Object* marker);
  // The look to / from persistent data path + "/" + name; false, with "Save Error" logged,
  // when it cannot be written or read (or there is no princess model).
  bool SaveDress(const std::string& name);
  bool LoadDress(const std::string& name);
  // The files SaveDress writes, made without writing them; none without a princess model.
  std::optional<RoleModel::RolePListFiles> PlanDress() const;

 protected:
  void OnStart() override;
  void OnFrame() override;

 private:
  void SetSpeed(float speed);
  bool WithLook(const std::string& name, std::string_view caller, bool (RoleModel::*step)(const std::string&));
};
