/*
 * Replays a saved slot on top of the base class's sequence. startDance fills roleXML from the
 * slot, so the order of moves and the recorded effect switches both come from there; autoDance
 * lets the base create the clock and hooks ReplayStep onto it. Moves advance through the
 * princess's completions and effects through the clock, so pauseDance has to hold both.
 */
#include "scenes/date/dance/director_auto.h"

#include "characters/animation/custom_animator.h"
#include "characters/cameras/animation_camera.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/fx/particle_system.h"
#include "framework/timers/schedule.h"
#include "framework/timers/scheduler_action.h"
#include "framework/utils/game_utils.h"
#include "scenes/date/dance/custom_mark.h"
#include "scenes/date/dance/dance_slot.h"
#include "scenes/date/dance/role_xml.h"
#include "scenes/date/dance/user_control_ai.h"

void DirectorAuto::startDance(const std::vector<int>&, int slot) {
  videoIndex = static_cast<float>(slot);
  if (roleXML) dance_slot::Load(*roleXML, princess.Get(), slot);
  PlayDanceMusic();
  TurnToNormal();
  if (princess) princess->SetPosition(getTarget("PrincessOrigin"));
  if (prince) prince->SetPosition(getTarget("PrincePos"));
  StartWalkIn();
}

void DirectorAuto::autoDance() {
  // The base creates the schedule, so it has to run before a step can be hooked onto it.
  DirectorBase::autoDance();
  if (schedule) {
    eng::Ref<DirectorAuto> self(this);
    schedule->step.Add([self](float t) {
      if (self) self->ReplayStep(t);
    });
  }
  Raise("ShowPause");
}

void DirectorAuto::ReplayStep(float t) {
  if (!roleXML) return;
  for (InnerType& entry : roleXML->savedType.typeList) {
    // playParticle toggles, so an entry that matched two neighbouring steps would undo itself;
    // danced limits it to one switch.
    if (entry.danced || !GameUtils::floatEquals(entry.time, t)) continue;
    entry.danced = true;
    eng::LogInfo("auto mode" + entry.location + " " + std::to_string(t));
    playParticle(entry.location);
  }
}

void DirectorAuto::dance(int index, bool) {
  eng::Ref<DirectorAuto> self(this);
  // Only the princess reports back: with the same callback on the prince, princessDanceIndex would
  // advance by two for one move.
  Play(princess.Get(), index, [self](CustomAnimator* a) {
    if (self) self->PrincessCompleteDance(a);
  });
  Play(prince.Get(), index);
}

void DirectorAuto::pauseDance(bool pause) {
  // The clock stands still with the dancers; otherwise the recorded times would pass while nobody
  // moves.
  if (schedule) schedule->pause = pause;
  CustomAnimator* couple[] = {princess ? princess->characterAnimation.Get() : nullptr,
                              prince ? prince->characterAnimation.Get() : nullptr};
  eng::Object* camera = followCamera ? &followCamera->GetObject() : nullptr;
  if (pause) {
    for (CustomAnimator* a : couple)
      if (a) a->PauseAnimation();
    if (camera) SchedulerAction::pauseAllAction(camera);
    if (CustomAnimator* c = GetCameraCtrl()) c->PauseAnimation();
    for (const eng::Ref<eng::ParticleSystem>& p : particleList)
      if (p) p->Pause();
    return;
  }
  for (CustomAnimator* a : couple)
    if (a) a->ResumeAnimation();
  if (CustomAnimator* c = GetCameraCtrl()) c->ResumeAnimation();
  if (camera) SchedulerAction::resumeAllAction(camera);
  // The effects that were on when the dance paused play on.
  for (const eng::Ref<eng::ParticleSystem>& p : particleList) {
    if (!p) continue;
    CustomMark* mark = p->GetObject().GetComponent<CustomMark>();
    if (!mark) {
      eng::LogWarning("Do You Forget Add CustomMark?");
      continue;
    }
    // The pause also reached the effects that were off and left open untouched, so open tells
    // which ones may play again.
    if (mark->open) p->Play();
    else p->Stop();
  }
}
