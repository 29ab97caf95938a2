/*
 * Adds a hand pose, a draining liquid and a replacement to the taking done by Food. Eat leaves a
 * handler on the role, and that handler later swaps this prop for a fresh one.
 */
#include "scenes/date/eat/drink_food.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "framework/utils/yx_utils.h"
#include "scenes/date/eat/fluid_ctrl.h"
#include "scenes/date/eat/prince.h"
#include "scenes/date/eat/princess.h"

void DrinkFood::Describe(eng::TypeBuilder<DrinkFood>& b) {
  b.Field("water", &DrinkFood::water)
      .Field("princeOffset", &DrinkFood::princeOffset)
      .Field("princessOffset", &DrinkFood::princessOffset)
      .Field("originParent", &DrinkFood::originParent);
}

void DrinkFood::OnStart() {
  Food::OnStart();
  // Remembered at the start because taking the drink moves it under the taker, while the
  // replacement has to appear in the original place.
  originParent = GetObject().Parent();
}

void DrinkFood::Eat(RoleBase* role) {
  Food::Eat(role);
  if (FluidCtrl* w = water.Get()) w->Drink(time, nullptr);
  eng::Object* pose = nullptr;
  if (dynamic_cast<Prince*>(role)) pose = princeOffset.Get();
  else if (dynamic_cast<Princess*>(role)) pose = princessOffset.Get();
  if (pose) {
    // These are local values, so they must follow Food::Eat, which attaches the drink to its
    // holder.
    GetTransform().SetLocalPosition(pose->GetTransform().LocalPosition());
    GetTransform().SetLocalRotation(pose->GetTransform().LocalRotation());
  }
  const eng::Ref<DrinkFood> self(this);
  role->eatEvent = [self] {
    if (DrinkFood* d = self.Get()) d->NewFood();
  };
}

eng::Object* DrinkFood::Respawn() {
  eng::Object* fresh = YxUtils::InstantiatePrefab(TemplatePath(), originParent.Get(), true);
  if (!fresh) {
    eng::LogWarning(std::string("EatScene: no template \"") + TemplatePath() + "\" to replace " +
                    GetObject().GetName());
  } else {
    fresh->GetTransform().SetPositionAndRotation(originPos, originRot);
    fresh->SetLayer(GetObject().Layer());
  }
  // Destroyed even when no template was found; the result is then null.
  GetRuntime().Destroy(&GetObject());
  return fresh;
}

void DrinkFood::Gen(bool) { Respawn(); }

void DrinkFood::NewFood() {
  // Copied first, since Respawn destroys the object that bears the name.
  const std::string name = GetObject().GetName();
  if (eng::Object* fresh = Respawn()) fresh->SetName(name);
}
