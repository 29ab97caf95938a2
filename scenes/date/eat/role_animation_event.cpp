/*
 * Turns the eat clips' events into changes on the role that mRole points to. The opening event
 * brings out the prop, the closing one puts it away and calls ClipClosed. RoleBase::EndEat relies
 * on that call: without it, it takes the clip for unfinished and puts the prop away itself. So
 * each path that ends a meal here has to report it.
 */
#include "scenes/date/eat/role_animation_event.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/tween/tween_manager.h"
#include "framework/utils/common.h"
#include "scenes/date/eat/role_base.h"

void RoleAnimationEvent::Describe(eng::TypeBuilder<RoleAnimationEvent>& b) {
  b.Field("mRole", &RoleAnimationEvent::mRole)
      .Method("Eat", &RoleAnimationEvent::Eat)
      .Method("DrinkJuice", &RoleAnimationEvent::DrinkJuice)
      .Method("DrinkTea", &RoleAnimationEvent::DrinkTea)
      .Method("MagicBird", &RoleAnimationEvent::MagicBird);
}

RoleBase* RoleAnimationEvent::Role(const char* event) const {
  RoleBase* role = mRole.Get();
  if (!role) eng::LogWarning("EatScene: " + GetObject().GetName() + " has no role (mRole) for the clip event " + event);
  return role;
}

void RoleAnimationEvent::ShowInHand(RoleBase* role, bool show) const {
  // A missing prop is skipped, but the close below is still reported, as the clip did send its
  // event.
  if (eng::Object* held = role->ObjInHand.Get()) held->SetActive(show);
  if (!show) role->ClipClosed();
}

void RoleAnimationEvent::Eat(int state) {
  RoleBase* role = Role("Eat");
  if (!role) return;
  eng::Object* fork = role->fork.Get();
  eng::Object* plate = role->plate.Get();
  if (state == 1) {
    if (fork) fork->SetActive(true);
    if (plate) plate->SetActive(true);
    if (eng::Object* held = role->ObjInHand.Get()) {
      held->SetActive(true);
      // The dish shrinks to nothing over 3.5 s but still exists until the closing event destroys
      // it.
      eng::TweenManager::Of(GetRuntime()).Scale(held, 0.0f, kShrinkSeconds);
    }
    Common::PlaySoundEffect("P008:009");
    return;
  }
  if (fork) fork->SetActive(false);
  if (plate) plate->SetActive(false);
  if (eng::Object* held = role->ObjInHand.Get()) GetRuntime().Destroy(held);
  // The reference is cleared together with the object, so nothing later in the meal acts on the
  // destroyed dish.
  role->ObjInHand = nullptr;
  role->ClipClosed();
}

void RoleAnimationEvent::DrinkJuice(int state) {
  RoleBase* role = Role("DrinkJuice");
  if (!role) return;
  ShowInHand(role, state == 1);
  if (state == 1) Common::PlaySoundEffect("P008:010");
}

void RoleAnimationEvent::DrinkTea(int state) {
  if (RoleBase* role = Role("DrinkTea")) ShowInHand(role, state == 1);
}

void RoleAnimationEvent::MagicBird(int) { Common::PlaySoundEffect("P008:011"); }
