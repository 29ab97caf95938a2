#pragma once
// TeaFood: the tea pot. Dragged onto a character it is not eaten: it pours into that
// character's cup (the prince's `cup2`, anyone else's `cup1`) when the cup has been drunk,
// flying to the cup, tilting, righting and flying home. A serving counts when a pour starts.

#include "scenes/date/eat/cup_info.h"
#include "scenes/date/eat/food.h"

class TeaFood : public Food {
  ENG_COMPONENT(TeaFood, Food)
 public:
  static constexpr float kFly = 1.0f;
  static constexpr float kTilt = 0.5f;
  static void Describe(eng::TypeBuilder<TeaFood>& b);

  eng::Ref<eng::Object> water;  // kept for the scene data; not read
  CupInfo cup1;                 // the princess's
  CupInfo cup2;                 // the prince's

  void Eat(RoleBase* role) override;
  void Gen(bool drop) override;
  // Pours into the cup when it has been drunk; false (nothing moves) otherwise.
  bool DoPour(const CupInfo& cup);
  bool IsPouring() const { return mPouring; }

 protected:
  bool CountsOnTake() const override { return false; }

 private:
  void SetPhysics(bool on);
  bool mPouring = false;
};
