#pragma once
// DrinkTea: a cup of tea, taken like a drink. A cup that was drunk comes back empty and
// marked `drunk` until the tea pot fills it again.

#include "scenes/date/eat/drink_food.h"

class DrinkTea : public DrinkFood {
  ENG_COMPONENT(DrinkTea, DrinkFood)
 public:
  static constexpr const char* kCupTemplate = "Entities/Items/Prefab/cup_A";
  static void Describe(eng::TypeBuilder<DrinkTea>& b);

  bool drunk = false;  // emptied; the pot may fill it

  void NewFood();
  // The pot's tea arrives: the liquid rises and the cup can be drunk again.
  void Refill(float seconds);

 protected:
  const char* TemplatePath() const override { return kCupTemplate; }
  void Eat(RoleBase* role) override;
};
