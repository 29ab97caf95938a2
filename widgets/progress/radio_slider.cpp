/*
 * Fills or empties a sprite over a set time, with an optional thumb that follows the value.
 * doAnimation starts a scheduler action whose step callback sets the fill, and whose end callback
 * clears the running flag before it raises endCall. While doAni is set a second start is refused;
 * the end of the run or stopAnimation clears it.
 */
#include "widgets/progress/radio_slider.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/ui/ui_sprite.h"
#include "framework/timers/scheduler_action.h"
#include "widgets/progress/thumb_follow.h"

void RadioSlider::Describe(eng::TypeBuilder<RadioSlider>& b) {
  b.Field("forground", &RadioSlider::forground)
      .Field("thumb", &RadioSlider::thumb)
      .Field("dir", &RadioSlider::dir)
      .Field("duration", &RadioSlider::duration)
      .Field("invert", &RadioSlider::invert)
      .Field("fullState", &RadioSlider::fullState)
      .Field("autoHide", &RadioSlider::autoHide)
      .Field("useThumb", &RadioSlider::useThumb);
  b.Method("doAnimation", &RadioSlider::doAnimation).Method("stopAnimation", &RadioSlider::stopAnimation);
}

void RadioSlider::Show(eng::Object* o, bool on) {
  if (o) o->SetActive(on);
}

void RadioSlider::OnStart() {
  if (!forground) eng::LogError("forground null");
  if (!thumb) eng::LogWarning("thumb null");
  if (thumb) Show(&thumb->GetObject(), false);
  // With a thumb in use, the bar stays out of sight until doAnimation turns it on.
  if (useThumb && forground) Show(&forground->GetObject(), false);
  resetValue(true);
}

void RadioSlider::resetValue(bool start) {
  doAni = false;
  if (forground) {
    forground->type = eng::SpriteType::Filled;
    // The same value a run begins with at t = 0: full with fullState, empty without.
    forground->SetFillAmount(fullState ? 1.0f : 0.0f);
  }
  if (!start) SchedulerAction::stopAllAction(&GetObject());
  action_.Reset();
  if (ThumbOn()) thumb->ResetPoition();
}

void RadioSlider::doAnimation() {
  if (doAni) {
    eng::LogWarning("In Animation");
    return;
  }
  if (forground) Show(&forground->GetObject(), true);
  if (ThumbOn()) Show(&thumb->GetObject(), true);
  doAni = true;
  if (forground) {
    forground->type = eng::SpriteType::Filled;
    forground->invert = invert;
    forground->fill_direction = dir;
    forground->SetFillAmount(fullState ? 1.0f : 0.0f);
  }
  const eng::Ref<RadioSlider> self(this);
  SchedulerAction* action = SchedulerAction::runAction(
      &GetObject(),
      [self](float t) {
        if (!self) return;
        // At t = 0.25 the fill is 0.75 with fullState, which runs down, and 0.25 without.
        const float f = self->fullState ? 1.0f - t : t;
        if (self->forground) self->forground->SetFillAmount(f);
        if (self->ThumbOn()) self->thumb->ChangeValueRadio(f, self->invert);
      },
      duration);
  action->overCall.Add([self] {
    if (!self) return;
    // Cleared before endCall, so a listener can start the next run from it; with the flag still
    // set, doAnimation would only log a warning.
    self->doAni = false;
    self->action_.Reset();
    if (self->autoHide) {
      if (self->forground) self->Show(&self->forground->GetObject(), false);
      if (self->ThumbOn()) self->thumb->SetParticleState(false);
    }
    self->endCall.Invoke();
  });
  action_ = action;
}

void RadioSlider::stopAnimation() {
  // Puts the fill back to its start value, so the bar is not left part way when hidden.
  resetValue(false);
  if (forground) Show(&forground->GetObject(), false);
  if (ThumbOn()) Show(&thumb->GetObject(), false);
}
