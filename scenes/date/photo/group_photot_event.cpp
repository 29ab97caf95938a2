/*
 * Applies a couple pose to both characters and keeps the solo pose events in step. ExeOrder sets
 * the dress springs on every choice, but moves the characters only when the pose differs from
 * lastIndex. The current instance lives in the framework state: OnCreate registers it there and
 * GetInstance reads it, making a new holder if none is left.
 */
#include "scenes/date/photo/group_photot_event.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "framework/app/framework_runtime.h"
#include "scenes/date/photo/photo_prince.h"
#include "scenes/date/photo/photo_princess.h"
#include "scenes/date/photo/prince_event.h"
#include "scenes/date/photo/princess_event.h"
#include "toolkit/spring_skeleton.h"

namespace {
struct CoupleEventState {
  eng::Ref<GroupPhototEvent> instance;
};
}  // namespace

void GroupPhototEvent::Describe(eng::TypeBuilder<GroupPhototEvent>& b) {
  b.Field("prince", &GroupPhototEvent::prince).Field("princess", &GroupPhototEvent::princess);
}

void GroupPhototEvent::OnCreate() { FrameworkState<CoupleEventState>().instance = this; }

GroupPhototEvent* GroupPhototEvent::GetInstance() {
  CoupleEventState& state = FrameworkState<CoupleEventState>();
  if (GroupPhototEvent* e = state.instance.Get()) return e;
  eng::Runtime* rt = eng::Runtime::Current();
  if (!rt) return nullptr;
  eng::Object* holder = rt->CreateObject("GroupPhototEvent");
  // A holder made here has no prince or princess set, and ExeOrder and SetDress then skip the
  // missing characters.
  return holder->AddComponent<GroupPhototEvent>();
}

void GroupPhototEvent::ExeOrder(int i) {
  VoiceChance(kVoice);
  eng::LogInfo("%%%" + std::to_string(lastIndex));
  // Pose 3 passes false and turns the springs off; any other index turns them on again.
  SetDress(i != kSpringlessPose);
  if (i != lastIndex) {
    if (PhotoPrince* p = prince.Get()) p->GroupPhoto(i);
    if (PhotoPrincess* p = princess.Get()) p->GroupPhoto(i);
    // Back to -1, the value for nothing chosen yet, because the couple pose has replaced whatever
    // solo pose these events last recorded.
    if (auto* e = GetObject().GetComponentInChildren<PrinceEvent>(true)) e->lastIndex = -1;
    if (auto* e = GetObject().GetComponentInChildren<PrincessEvent>(true)) e->lastIndex = -1;
  }
  lastIndex = i;
}

void GroupPhototEvent::SetDress(bool isTrue) {
  PhotoPrincess* p = princess.Get();
  if (!p) return;
  for (eng::Object* child : p->GetObject().Children()) {
    // Parts that are not shown are passed over and keep their spring setting.
    if (!child->GetName().starts_with("dress_") || !child->ActiveSelf()) continue;
    if (auto* spring = child->GetComponent<VENKO::SpringSkeleton>()) spring->SetEnable(isTrue);
    else eng::LogWarning("PhotoScene: the dress part " + child->GetName() + " has no spring skeleton");
    eng::LogInfo(child->GetName());
  }
}
