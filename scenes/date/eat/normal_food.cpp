#include "scenes/date/eat/normal_food.h"

#include "engine/core/object.h"
#include "scenes/date/eat/role_base.h"

void NormalFood::Describe(eng::TypeBuilder<NormalFood>& b) { b.Field("offset", &NormalFood::offset); }

void NormalFood::Eat(RoleBase* role) {
  Food::Eat(role);
  // The taker's clip shows it on the plate and lets it shrink away.
  GetObject().SetActive(false);
  role->eatEvent = nullptr;
}

void NormalFood::Gen(bool) {
  if (Food* copy = MakeCopy()) copy->currentEatTime = currentEatTime;
}
