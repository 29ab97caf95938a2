#pragma once
// RoleAnimationEvent: receives the eat clips' events on the object that carries the
// character's animator. State 1 starts a clip's prop work (fork, plate, the prop shown; a
// dish shrinks away), any other state ends it (a dish is destroyed, a drink hidden).

#include "engine/core/component.h"
#include "engine/core/ref.h"

class RoleBase;

class RoleAnimationEvent : public eng::Component {
  ENG_COMPONENT(RoleAnimationEvent, eng::Component)
 public:
  static constexpr float kShrinkSeconds = 3.5f;
  static void Describe(eng::TypeBuilder<RoleAnimationEvent>& b);

  eng::Ref<RoleBase> mRole;

  void Eat(int state);
  void DrinkJuice(int state);
  void DrinkTea(int state);
  void MagicBird(int state);

 private:
  // The role, or none with one line naming the event.
  RoleBase* Role(const char* event) const;
  void ShowInHand(RoleBase* role, bool show) const;
};
