#pragma once
// DrinkFood: a drink. The taker holds it in its right hand, posed by the offset of who it
// is, while its liquid drains over `time`; when the drink clip ends a fresh drink from the
// template takes its place (and its name). A dropped drink is replaced the same way.

#include <string>

#include "scenes/date/eat/food.h"

class FluidCtrl;

class DrinkFood : public Food {
  ENG_COMPONENT(DrinkFood, Food)
 public:
  static constexpr const char* kTemplate = "Entities/Items/Prefab/drink";
  static void Describe(eng::TypeBuilder<DrinkFood>& b);

  eng::Ref<FluidCtrl> water;
  eng::Ref<eng::Object> princeOffset;
  eng::Ref<eng::Object> princessOffset;
  eng::Ref<eng::Object> originParent;

  void Eat(RoleBase* role) override;
  void Gen(bool drop) override;
  // The replacement at the end of drinking.
  void NewFood();

 protected:
  void OnStart() override;
  virtual const char* TemplatePath() const { return kTemplate; }
  // The fresh prop under originParent at the start place; this prop is destroyed.
  eng::Object* Respawn();
};
