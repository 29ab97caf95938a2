/*
 * Makes the tea pot pour instead of being eaten. Eat picks the cup by the type of the character,
 * and DoPour runs one tween sequence that flies there, tilts, rights and flies home. mPouring is
 * held from the start of the sequence to its last callback and keeps a second pour out. Physics is
 * off for the same span, so that the body does not work against the tweens.
 */
#include "scenes/date/eat/tea_food.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/physics/rigidbody.h"
#include "engine/tween/tween_manager.h"
#include "scenes/date/eat/drink_tea.h"
#include "scenes/date/eat/prince.h"
#include "toolkit/touch/vn_drag_rigid_body.h"

void TeaFood::Describe(eng::TypeBuilder<TeaFood>& b) {
  b.Field("water", &TeaFood::water).Field("cup1", &TeaFood::cup1).Field("cup2", &TeaFood::cup2);
}

void TeaFood::Eat(RoleBase* role) {
  // Food::Eat is not called, so the character starts no eat clip; an event left by an earlier prop
  // is dropped.
  role->eatEvent = nullptr;
  DoPour(dynamic_cast<Prince*>(role) ? cup2 : cup1);
}

void TeaFood::Gen(bool drop) {
  // Only a fallen pot is replaced. One that was taken flies home by itself and needs no copy.
  if (!drop) return;
  MakeCopy();
  GetRuntime().Destroy(&GetObject());
}

void TeaFood::SetPhysics(bool on) {
  if (auto* body = GetObject().GetComponent<eng::Rigidbody>()) body->SetKinematic(!on);
  if (auto* box = GetObject().GetComponent<eng::BoxCollider>()) box->SetEnabled(on);
}

bool TeaFood::DoPour(const CupInfo& cup) {
  if (mPouring) return false;
  DrinkTea* tea = cup.Cup();
  eng::Object* at = cup.teaPos.Get();
  // All refusals come before any state changes, so a refused pour costs no serving.
  if (!tea || !tea->drunk || !at) return false;
  mPouring = true;
  eng::LogInfo("EatScene: the tea pot pours into " + (cup.waterPos->Parent() ? cup.waterPos->Parent()->GetName() : ""));
  ++currentEatTime;
  if (VnDragRigidBody* d = drag.Get()) d->RemoveFoucs();
  SetPhysics(false);
  eng::Object* self_object = &GetObject();
  eng::TweenManager& tweens = eng::TweenManager::Of(GetRuntime());
  const eng::Ref<TeaFood> self(this);
  const eng::Ref<DrinkTea> target(tea);
  eng::Sequence& pour = tweens.NewSequence();
  pour.Append(tweens.Move(self_object, at->GetTransform().Position(), kFly));
  pour.AppendCallback([target] {
    // The refill gets 2 * 0.5 = 1 s, the time of the two tilts that follow. With 1 s of flight
    // each way a pour lasts 3 s.
    if (DrinkTea* t = target.Get()) t->Refill(kTilt * 2);
  });
  pour.Append(tweens.Rotate(self_object, at->GetTransform().Rotation(), kTilt));
  pour.Append(tweens.Rotate(self_object, eng::QuatIdentity(), kTilt));
  pour.Append(tweens.Move(self_object, originPos, kFly));
  pour.AppendCallback([self] {
    if (TeaFood* t = self.Get()) {
      t->SetPhysics(true);
      t->mPouring = false;
    }
  });
  pour.SetId(self_object);
  return true;
}
