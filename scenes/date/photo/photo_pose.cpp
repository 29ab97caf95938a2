/*
 * Plays one character's poses by writing the animator integer and chaining what comes next,
 * through either the animator's completion callback or one waiting routine. Start looks up the
 * scene objects; RegistAgent finds the walking agent and hooks the drag handlers, so dragging has
 * no effect before it has run. SetEat cancels the pending wait before it plays, so a step that
 * needs a wait must start it after SetEat. A drag runs through DragBegin, OnDragMove and TouchEnd,
 * which use isGoOn and rePostIndex to remember a single pose and take it again on release.
 */
#include "scenes/date/photo/photo_pose.h"

#include <cstdlib>
#include <string>
#include <utility>

#include "characters/animation/custom_animator.h"
#include "characters/animation/random_idle_controller.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/fx/nav_agent.h"
#include "engine/input/input.h"
#include "engine/math/rotation.h"
#include "engine/physics/physics_world.h"
#include "engine/render/camera.h"
#include "engine/sched/routine.h"
#include "engine/tween/tween_manager.h"
#include "scenes/date/photo/group_photot_event.h"
#include "scenes/date/photo/piece_colour.h"
#include "widgets/drag_object.h"
#include "widgets/trays/custom_double_scroll.h"
#include "widgets/trays/custom_sub_scroll.h"

namespace {

// Both colours are white, so a tween between them changes only the alpha.
const eng::Color kClear(1.0f, 1.0f, 1.0f, 0.0f);
const eng::Color kOpaque(1.0f, 1.0f, 1.0f, 1.0f);

void SetIdleTimer(eng::Runtime& rt, bool on) {
  if (eng::Object* base = rt.Find("PBase"))
    if (auto* idle = base->GetComponent<RandomIdleController>()) idle->setIsEnable(on);
}

// Both parameters are taken by value: the coroutine frame must own them across the suspension,
// since the caller's temporaries are gone by the time `then` runs.
eng::Routine WaitThen(float seconds, std::function<void()> then) {
  const eng::WaitSeconds wait{seconds};
  co_await wait;
  then();
}

}  // namespace

// PhotoPoser is not itself a component type, so each component is cross-cast and the first match
// is returned.
PhotoPoser* PhotoPoser::Of(eng::Object* object) {
  if (!object) return nullptr;
  for (eng::Component* c : object->Components())
    if (auto* poser = dynamic_cast<PhotoPoser*>(c)) return poser;
  return nullptr;
}

void PhotoPose::Start() {
  eng::Object& self = owner_.GetObject();
  eng::Runtime& rt = owner_.GetRuntime();
  if (!ani) ani = self.GetComponent<CustomAnimator>();
  doubleScroll = rt.Find("Container2");
  if (!doubleScroll) eng::LogInfo("No doubleScroll");
  eng::Object* arrowOwner = traits_.arrowOwner ? rt.Find(traits_.arrowOwner) : &self;
  arrow = arrowOwner ? arrowOwner->FindChild("arrow") : nullptr;
  if (!arrow) eng::LogError(std::string("PhotoScene: ") + traits_.who + " has no \"arrow\"");
  ArrowOff();
  partner = rt.Find(traits_.partnerPath);
  if (!partner) eng::LogError(std::string("PhotoScene: no partner \"") + traits_.partnerPath + "\" for " + traits_.who);
  coupleRotation = eng::QuatFromEuler(eng::Vec3(0.0f, -180.0f, 0.0f));
}

// May run again each time an event starts: the references are looked up afresh, while the handlers
// are added once.
void PhotoPose::RegistAgent() {
  eng::Object& self = owner_.GetObject();
  if (!ani) ani = self.GetComponent<CustomAnimator>();
  SetEat(kIdle);
  agent = nullptr;
  // Climbs from the character's own object through its parents; the nearest agent wins.
  for (eng::Object* o = &self; o && !agent; o = o->Parent()) agent = o->GetComponent<eng::NavAgent>();
  if (!agent) eng::LogError(std::string("PhotoScene: ") + traits_.who + " has no walking agent; it cannot walk");
  drag = self.GetComponent<DragObject>();
  if (!drag) {
    eng::LogError(std::string("PhotoScene: ") + traits_.who + " has no drag; it cannot be dragged");
    return;
  }
  if (registered_) return;  // one set of handlers, however often the event starts
  registered_ = true;
  // The handlers capture a raw `this`. The pose is a member of its owner, so testing the reference
  // to the owner also guards the pose.
  eng::Ref<eng::Component> alive(&owner_);
  drag->OnMoving.Add([this, alive](DragObject* s, eng::Vec2 d) { return alive ? OnDragMove(s, d) : true; });
  drag->OnTouchEnd.Add([this, alive](DragObject* s) { return alive ? TouchEnd(s) : true; });
  drag->OnMoveBegin.Add([this, alive](DragObject* s) { return alive ? DragBegin(s) : true; });
}

int PhotoPose::Eat() const {
  const CustomAnimator* a = ani.Get();
  return a && a->animator ? a->animator->GetInteger(kParameter) : kIdle;
}

// Without a CustomAnimator `then` is dropped, so a chain of poses ends here instead of running on
// at once.
void PhotoPose::SetEat(int value, std::function<void()> then) {
  StopWait();
  CustomAnimator* a = ani.Get();
  if (!a) {
    eng::LogError(std::string("PhotoScene: ") + traits_.who + " has no CustomAnimator; no pose " + std::to_string(value));
    return;
  }
  CustomAnimator::AnimatorCallBack done;
  if (then) done = [then = std::move(then)](CustomAnimator*) { then(); };
  a->PlayAnimation(kParameter, value, done);
}

void PhotoPose::Wait(float seconds, std::function<void()> then) {
  StopWait();
  wait_ = owner_.StartRoutine(WaitThen(seconds, [this, then = std::move(then)] {
    // Cleared before `then` runs, because `then` may call SetEat or Wait: the first would stop the
    // routine that is still executing, and clearing afterwards would lose the id of a newly
    // started wait.
    wait_ = 0;  // done: nothing left to stop
    then();
  }));
}

void PhotoPose::StopWait() {
  if (wait_ != 0) owner_.StopRoutine(wait_);
  wait_ = 0;
}

float PhotoPose::PoseWait() const {
  const CustomAnimator* a = ani.Get();
  if (!a || !a->animator) return 0.0f;
  if (!traits_.waitIsStateLength) return static_cast<float>(a->animator->CurrentClipCount(0));
  const float length = a->animator->CurrentStateInfo(0).length;
  eng::LogInfo("&&&" + std::to_string(length));
  return length;
}

// For i = 2 this plays 207, then 202 once the wait is over.
void PhotoPose::TakePhoto(int i) {
  isGoOn = true;
  const float w = PoseWait();  // read before the animator leaves its current state
  SetEat(205 + i);
  // Must follow SetEat, which would otherwise stop this wait at once.
  Wait(w, [this, i] {
    if (CustomAnimator* a = ani.Get()) a->PlayAnimation(kParameter, 200 + i, {});
  });
}

void PhotoPose::CancelTakePhoto(int i) {
  SetEat(210 + i, [this] { SetEat(kIdle); });
}

// For i = 3, n is 14 and the values run 14, 100, 14, -14, then after half a second 14 and -14
// again, until another SetEat breaks the chain.
void PhotoPose::GroupPhoto(int i) {
  isGoOn = false;
  if (eng::Object* parent = owner_.GetObject().Parent())
    parent->GetTransform().SetPositionAndRotation(traits_.couplePlace, coupleRotation);
  const int n = 11 + i;
  SetEat(n, [this, n] { SetEat(kIdle, [this, n] { ReturnAnimation(n); }); });
}

void PhotoPose::ReturnAnimation(int n) {
  SetEat(n, [this, n] { GoIdle(n, false); });
}

// With isStop the character stays in the hold value -n and no further repeat is scheduled.
void PhotoPose::GoIdle(int n, bool isStop) {
  SetEat(-n);
  if (!isStop) Wait(kCoupleRepeatPause, [this, n] { ReturnAnimation(n); });
}

bool PhotoPose::DragBegin(DragObject*) {
  eng::Runtime& rt = owner_.GetRuntime();
  SetIdleTimer(rt, false);
  if (eng::Object* a = arrow.Get()) {
    a->SetActive(true);
    piece_colour::To(eng::TweenManager::Of(rt), a, kOpaque, kArrowPulse).SetLoops(-1, eng::LoopType::Yoyo);
  }
  const int eat = Eat();
  if (IsCouplePose(eat)) {
    GroupPhototEvent* couple = GroupPhototEvent::GetInstance();
    if (couple) {
      // The absolute value covers both the pose (14) and its hold (-14).
      if (std::abs(eat) == 14) couple->SetDress(true);
      couple->lastIndex = -1;
    }
    // Reset through the partner's own PhotoPose, so that its pending repeat stops too. This
    // character's own value stays until a walk step or the release replaces it.
    if (PhotoPoser* other = PhotoPoser::Of(partner.Get())) other->Pose().SetEat(kIdle);
    if (PhotoPoser* self = PhotoPoser::Of(&owner_.GetObject()))
      if (CustomSubScroll* sub = self->SubScroll()) sub->choseContent[kCoupleContent] = -1;
    if (traits_.repostClearedOnDragBegin) rePostIndex = kNoPose;
  }
  if (eng::Object* tray = doubleScroll.Get())
    if (auto* list = tray->GetComponent<CustomDoubleScroll>()) list->HideChoicedSubScroll();
  return true;
}

bool PhotoPose::OnDragMove(DragObject*, eng::Vec2) {
  eng::Runtime& rt = owner_.GetRuntime();
  const int eat = Eat();
  // Both the taking and the holding value give the same index: 207 and 202 yield 2. isGoOn is
  // cleared just below, so the pose is remembered on the first step of a drag only.
  if (eat >= 200 && eat <= 209 && isGoOn) rePostIndex = eat <= 204 ? eat - 200 : eat - 205;
  if (traits_.repostClearedOnDragStep && IsCouplePose(eat)) rePostIndex = kNoPose;
  isGoOn = false;
  eng::Camera* camera = eng::Camera::Main(rt);
  if (!camera) return true;
  const eng::Ray ray = camera->ScreenPointToRay(rt.Service<eng::Input>().PointerPosition());
  const auto hit = eng::PhysicsWorld::Of(rt).Raycast(ray);
  if (!hit || !hit->object) return true;
  const unsigned walk = PhotoPoser::Of(&owner_.GetObject()) ? PhotoPoser::Of(&owner_.GetObject())->WalkLayer() : 0u;
  // WalkLayer is a bit mask: an object on layer 3 gives bit 8 and is walkable only if that bit is
  // set.
  if (((1u << hit->object->Layer()) & walk) == 0) return true;
  eng::NavAgent* a = agent.Get();
  if (!a) return true;  // logged when the character was wired; it stays where it is
  SetEat(kWalk);
  // The agent is enabled by a walk step and disabled again in TouchEnd, which ends the walk when
  // the finger lifts.
  a->SetEnabled(true);
  a->SetDestination(hit->point);
  return true;
}

bool PhotoPose::TouchEnd(DragObject*) {
  SetIdleTimer(owner_.GetRuntime(), true);
  if (eng::NavAgent* a = agent.Get()) a->SetEnabled(false);
  ArrowOff();
  isGoOn = true;
  if (rePostIndex == kNoPose)
    SetEat(kIdle);
  else
    TakePhoto(rePostIndex);
  return true;
}

void PhotoPose::ArrowOff() {
  eng::Object* a = arrow.Get();
  if (!a) return;
  // The pulse loops without end, so it is killed first; otherwise it would overwrite the clear
  // colour. The arrow object stays active and is merely transparent.
  piece_colour::Kill(eng::TweenManager::Of(owner_.GetRuntime()), a);
  piece_colour::Set(a, kClear);
}
