/*
 * Small components driven by polling or by delayed calls. The delayed ones pass Invoke the same
 * method names that Describe registers, so a rename has to change both places.
 */
#include "framework/behaviours/small_behaviours.h"

#include "engine/anim/clip_player.h"
#include "engine/core/runtime.h"

void YxAnimationEventDelegate::Describe(eng::TypeBuilder<YxAnimationEventDelegate>& b) {
  b.Field("EventTarget", &YxAnimationEventDelegate::EventTarget)
      .Field("OnAnyAnimationCompleteMethod", &YxAnimationEventDelegate::OnAnyAnimationCompleteMethod);
  b.Method("PauseCheckOnce", &YxAnimationEventDelegate::PauseCheckOnce)
      .Method("ResumeCheck", &YxAnimationEventDelegate::ResumeCheck);
}

void YxAnimationEventDelegate::PauseCheckOnce(float delay) {
  // A run that ends during the pause is therefore not reported, while one still playing when the
  // watch resumes is picked up again.
  m_isPlaying = false;
  m_pauseCheck = true;
  Invoke("ResumeCheck", delay);
}

void YxAnimationEventDelegate::ResumeCheck() { m_pauseCheck = false; }

void YxAnimationEventDelegate::OnFrame() {
  if (m_pauseCheck || OnAnyAnimationCompleteMethod.empty()) return;
  eng::Object* target = EventTarget.Get();
  if (!target) return;
  // An object without a clip player has nothing playing.
  const eng::ClipPlayer* player = GetObject().GetComponent<eng::ClipPlayer>();
  const bool playing = player && player->IsPlaying();
  if (m_isPlaying && !playing) {
    // Cleared before the message goes out, so the same stop is not reported again in the next
    // frame.
    m_isPlaying = false;
    GetRuntime().SendMessage(target, OnAnyAnimationCompleteMethod, eng::Ref<eng::Object>(&GetObject()));
    return;
  }
  // A clip that starts and stops between two checks never sets this and is not reported.
  if (!m_isPlaying && playing) m_isPlaying = true;
}

void YxAutoDestroy::Describe(eng::TypeBuilder<YxAutoDestroy>& b) {
  b.Field("Delay", &YxAutoDestroy::Delay);
  b.Method("DoDestroySelf", &YxAutoDestroy::DoDestroySelf);
}

// Delay is read only when DoDestroySelf runs, so a change made before then still counts. The
// default of 2 gives about 2.01 seconds in all.
void YxAutoDestroy::OnStart() { Invoke("DoDestroySelf", 0.01f); }

void YxAutoDestroy::DoDestroySelf() { GetRuntime().Destroy(&GetObject(), Delay); }

void YxAutoInactive::Describe(eng::TypeBuilder<YxAutoInactive>& b) {
  b.Field("Delay", &YxAutoInactive::Delay);
  b.Method("DoInactiveSelf", &YxAutoInactive::DoInactiveSelf).Method("SetDelay", &YxAutoInactive::SetDelay);
}

void YxAutoInactive::OnEnable() { Invoke("DoInactiveSelf", Delay); }

void YxAutoInactive::DoInactiveSelf() { GetObject().SetActive(false); }

void YxAutoInactive::SetDelay(float delay) {
  // Without this the earlier call would still fire: with a Delay of 2 and SetDelay(5) one second
  // after the enable, the object would go off at second 2 instead of 6.
  CancelInvoke("DoInactiveSelf");
  // Stored so that later enables use the new delay too.
  Delay = delay;
  Invoke("DoInactiveSelf", delay);
}

void BehaviourBase::Describe(eng::TypeBuilder<BehaviourBase>& b) {
  b.Field("debugLog", &BehaviourBase::debugLog).Field("showGUI", &BehaviourBase::showGUI);
}
