/*
 * Reuses the drink's taking and replacement, but hands the new cup over empty and waiting for
 * Refill.
 */
#include "scenes/date/eat/drink_tea.h"

#include "engine/core/object.h"
#include "scenes/date/eat/fluid_ctrl.h"
#include "scenes/date/eat/role_base.h"

void DrinkTea::Describe(eng::TypeBuilder<DrinkTea>& b) { b.Field("drunk", &DrinkTea::drunk); }

void DrinkTea::Eat(RoleBase* role) {
  DrinkFood::Eat(role);
  const eng::Ref<DrinkTea> self(this);
  // Overwrites the handler DrinkFood::Eat has just set: NewFood is not virtual, so that one would
  // run the base version and leave the cup unmarked.
  role->eatEvent = [self] {
    if (DrinkTea* d = self.Get()) d->NewFood();
  };
}

void DrinkTea::NewFood() {
  const std::string name = GetObject().GetName();
  eng::Object* fresh = Respawn();
  if (!fresh) return;
  fresh->SetName(name);
  // The new cup stands empty where the old one stood: drunk until the pot fills it.
  if (auto* cup = fresh->GetComponentInChildren<DrinkTea>(true)) {
    cup->drunk = true;
    if (FluidCtrl* w = cup->water.Get()) w->fromZero = false;
  }
}

void DrinkTea::Refill(float seconds) {
  drunk = false;
  if (FluidCtrl* w = water.Get()) w->Pour(seconds);
}
