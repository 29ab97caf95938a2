#pragma once
// NormalFood: a dish. The taker eats it from its plate; each serving left leaves a copy at
// the start place carrying the count.

#include "scenes/date/eat/food.h"

class NormalFood : public Food {
  ENG_COMPONENT(NormalFood, Food)
 public:
  static void Describe(eng::TypeBuilder<NormalFood>& b);

  eng::Ref<eng::Object> offset;  // kept for the scene data; not read

  void Eat(RoleBase* role) override;
  void Gen(bool drop) override;
};
