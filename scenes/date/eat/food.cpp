/*
 * Turns a dragged prop into a meal. While the drag moves, Move casts a ray from the touch to find
 * a character free to eat, and Eat then attaches the prop to that character and starts its eating.
 * A prop that lands on a matching layer instead goes through Landed, which asks Gen for a
 * successor and hides the prop. The start pose saved in OnStart is where successors appear.
 */
#include "scenes/date/eat/food.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/res/instantiate.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/ui_tools.h"
#include "engine/ui/ui_touch_dispatch.h"
#include "framework/utils/yx_utils.h"
#include "scenes/date/eat/eat_scene.h"
#include "scenes/date/eat/role_base.h"
#include "toolkit/touch/vn_drag_rigid_body.h"

void Food::Describe(eng::TypeBuilder<Food>& b) {
  b.Field("hitMask", &Food::hitMask)
      .Field("genMask", &Food::genMask)
      .Field("eatTime", &Food::eatTime)
      .Field("index", &Food::index)
      .Field("drink", &Food::drink)
      .Field("time", &Food::time)
      .Field("currentEatTime", &Food::currentEatTime)
      .Method("OnCollisionEnter", &Food::Landed);
}

void Food::OnStart() {
  originPos = GetTransform().Position();
  originRot = GetTransform().Rotation();
  mPbase = EatScene::Find(GetRuntime());
  drag = GetObject().GetComponentInChildren<VnDragRigidBody>(true);
  VnDragRigidBody* d = drag.Get();
  if (!d) {
    eng::LogWarning("EatScene: the prop " + GetObject().GetName() + " has no VnDragRigidBody");
    return;
  }
  const eng::Ref<Food> self(this);
  d->OnTouchBegin.Add([self](VnDragRigidBody*) {
    if (Food* f = self.Get(); f && f->mPbase) f->mPbase->SetFingerTipEnable(false);
  });
  d->OnMoving.Add([self](VnDragRigidBody*) {
    if (Food* f = self.Get()) f->Move();
  });
  d->OnTouchEnd.Add([self](VnDragRigidBody*) {
    if (Food* f = self.Get(); f && f->mPbase) f->mPbase->SetFingerTipEnable(true);
  });
}

RoleBase* Food::FindTaker() const {
  eng::Runtime& rt = GetRuntime();
  const eng::TouchRecord* touch = eng::UiSystem::Of(rt).Touches().CurrentTouch();
  eng::Camera* camera = eng::Camera::Main(rt);
  if (!touch || !camera) return nullptr;
  const eng::Ray ray = camera->ScreenPointToRay(touch->pos);
  for (const eng::RaycastHit& hit : eng::PhysicsWorld::Of(rt).RaycastAll(ray, eng::PhysicsWorld::kInfinity,
                                                                          static_cast<unsigned>(hitMask))) {
    // A collider may sit on a child, so the hit is first traced to the object of its rigidbody,
    // where RoleBase is looked for.
    eng::Object* o = hit.rigidbody ? &hit.rigidbody->GetObject() : hit.object.Get();
    RoleBase* role = o ? o->GetComponent<RoleBase>() : nullptr;
    // Both tests are needed: canEat is also false during a conversation, and a non-zero kEat means
    // a dish is already being taken.
    if (role && role->canEat && role->AnimatorInt(RoleBase::kEat) == 0) return role;
  }
  return nullptr;
}

void Food::Move() {
  if (currentEatTime >= eatTime) return;
  RoleBase* role = FindTaker();
  if (!role) return;
  if (CountsOnTake()) {
    ++currentEatTime;
    // With an eatTime of 3, the first and second take call Gen and the third does not. Gen comes
    // before Eat, which strips the prop and moves it to the taker.
    if (currentEatTime < eatTime) Gen(false);
  }
  Eat(role);
}

void Food::Eat(RoleBase* role) {
  if (mPbase) mPbase->SetFingerTipEnable(false);
  eng::Object* holder = drink ? YxUtils::FindGameObjectByNameInAllChildren(&role->GetObject(), role->nodeRight)
                              : role->plate.Get();
  // The character eats even without a place for the prop, which is then just hidden.
  if (!holder) {
    eng::LogWarning("EatScene: " + role->GetObject().GetName() + " has no " +
                    (drink ? "hand \"" + role->nodeRight + "\"" : std::string("plate")) + " for " +
                    GetObject().GetName());
    role->Eat(this);
    GetObject().SetActive(false);
    return;
  }
  YxUtils::AddChild(holder, &GetObject(), false);
  eng::Runtime& rt = GetRuntime();
  // A held prop loses its drag and its rigidbody, so neither the player nor physics pulls it away
  // from the holder.
  if (VnDragRigidBody* d = drag.Get()) {
    d->RemoveFoucs();
    rt.Destroy(d);
  }
  if (auto* body = GetObject().GetComponent<eng::Rigidbody>()) rt.Destroy(body);
  role->Eat(this);
}

Food* Food::MakeCopy() {
  // Has to be cloned before Eat, while the prop still has its parent, drag and body.
  eng::Object* copy = eng::CloneObject(GetObject(), GetObject().Parent());
  copy->SetName(GetObject().GetName());
  copy->GetTransform().SetPositionAndRotation(originPos, originRot);
  copy->SetLayer(GetObject().Layer());
  // Read before the scale is zeroed, as it is the size the copy grows back to.
  const eng::Vec3 scale = copy->GetTransform().LocalScale();
  copy->GetTransform().SetLocalScale(eng::Vec3(0.0f));
  eng::TweenManager::Of(GetRuntime()).Scale(copy, scale, kScaleIn);
  if (auto* body = copy->GetComponent<eng::Rigidbody>()) {
    body->SetDrag(3);
    body->SetAngularDrag(0.05f);
    body->SetUseGravity(true);
  }
  return copy->GetComponent<Food>();
}

void Food::Landed(eng::Ref<eng::Object> other) {
  const eng::Object* o = other.Get();
  // genMask holds one bit per layer: layer 8 counts when bit 256 is set. gened lets only the first
  // such contact through, so bouncing yields no second successor.
  if (!o || gened || (genMask & (1 << o->Layer())) == 0) return;
  gened = true;
  Gen(true);
  GetObject().SetActive(false);
}
