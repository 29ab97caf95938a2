#pragma once
// Food: a prop on the table that the player drags onto a character. Every drag move casts a
// ray through the finger; the first character hit that can take it (on `hitMask`, `canEat`
// and its "eat" 0) takes it, `index` choosing the taker's clip. A prop with servings left
// leaves a replacement first; a prop that falls on a `genMask` layer is replaced once.

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/types.h"

class EatScene;
class RoleBase;
class VnDragRigidBody;

class Food : public eng::Component {
  ENG_COMPONENT(Food, eng::Component)
 public:
  static constexpr float kScaleIn = 0.3f;
  static void Describe(eng::TypeBuilder<Food>& b);

  int hitMask = 0;
  int genMask = 0;
  int eatTime = 1;
  int index = 0;
  bool drink = false;
  float time = 0;
  int currentEatTime = 0;
  eng::Ref<VnDragRigidBody> drag;
  eng::Vec3 originPos{0.0f};
  eng::Quat originRot = eng::QuatIdentity();
  bool gened = false;
  eng::Ref<EatScene> mPbase;

  // --- hooks, in slot order (after the start hook) ---
  virtual void Eat(RoleBase* role);
  virtual void Gen(bool drop) { (void)drop; }
  virtual void Move();

  // The first character under the current touch that can take a prop, or none.
  RoleBase* FindTaker() const;

 protected:
  void OnStart() override;
  // Whether taking counts a serving at once; the tea pot counts when it pours.
  virtual bool CountsOnTake() const { return true; }
  // A copy of this prop's object at its start place, growing in, with a falling body.
  Food* MakeCopy();

 private:
  void Landed(eng::Ref<eng::Object> other);
};
