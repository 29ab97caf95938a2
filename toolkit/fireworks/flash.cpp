/*
 * Shows a hint again and again by counting waiting time in currentTime. OnFrame adds frame time
 * while keepRun is set and, at flashTime, calls LightCase or VisibleCase; these reset the counter
 * and clear keepRun until showTime has passed. Infinite mode does not use the counter: OnStart
 * starts Light, whose sequences then start each other. OnStart also looks up the sprite and
 * skeleton that the other methods work on.
 */
#include "toolkit/fireworks/flash.h"

#include "engine/core/runtime.h"
#include "engine/fx/skeleton_animation.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/ui_sprite.h"
#include "engine/ui/ui_tweens.h"
#include "framework/timers/scheduler_action.h"
#include "framework/utils/game_utils.h"
#include "framework/utils/game_utils_checks.h"
#include "widgets/yx_gui_tools.h"

void Flash::Describe(eng::TypeBuilder<Flash>& b) {
  b.Field("mode", &Flash::mode)
      .Field("showTime", &Flash::showTime)
      .Field("flashTime", &Flash::flashTime)
      .Field("target", &Flash::target)
      .Field("playName", &Flash::playName)
      .Field("fadeTime", &Flash::fadeTime)
      .Field("fadeDelay", &Flash::fadeDelay)
      .Method("VisibleCase", &Flash::VisibleCase)
      .Method("LightCase", &Flash::LightCase);
}

void Flash::OnStart() {
  eng::Object* t = target.Get();
  if (!GameUtilsChecks::ASSERT(t != nullptr, "No Target")) return;
  entity = t->GetComponent<eng::SkeletonAnimation>();
  spr = t->GetComponent<eng::UiSprite>();
  switch (mode) {
    case FlashMode::Flash:
      if (eng::UiSprite* s = spr.Get()) s->SetAlpha(0);
      break;
    case FlashMode::Visible:
      if (GameUtilsChecks::ASSERT(entity.Get() != nullptr, "NO Entity", true)) entity->SetAlpha(0);
      break;
    case FlashMode::Infinite:
      if (eng::UiSprite* s = spr.Get()) s->SetAlpha(0);
      Light(true, fadeTime, fadeDelay, true);
      break;
  }
  GameUtils* utils = GameUtils::Instance();
  if (!GameUtilsChecks::ASSERT(utils != nullptr, "Flash: the scene has no GameUtils for its events")) return;
  eng::Ref<Flash> self(this);
  const std::string name = t->GetName();
  // A name can be registered already, for instance by another Flash whose target has the same
  // name. The exception is reported here; if "Reset" fails, "Stop" is not added either.
  try {
    utils->addEvent("Reset" + name, [self] {
      if (self) self->currentTime = 0;
    });
    utils->addEvent("Stop" + name, [self] {
      if (!self) return;
      self->tipRun = false;
      YxGuiTools::FadeOutChildren(self->target.Get(), self->fadeTime, true, true);
    });
  } catch (const DuplicateEventError& e) {
    GameUtilsChecks::ASSERT(false, e.what());
  }
}

// With the defaults a hint comes after 6 seconds of waiting, then the count rests for showTime, so
// hints start about 2 + 6 = 8 seconds apart.
void Flash::OnFrame() {
  if (!tipRun) return;
  if (currentTime >= flashTime) {
    if (mode == FlashMode::Flash) LightCase();
    else if (mode == FlashMode::Visible) VisibleCase();
  }
  if (keepRun) currentTime += GetRuntime().GetClock().DeltaTime();
}

void Flash::LightCase() {
  Light(true, fadeTime, fadeDelay, false);
  keepRun = false;
  currentTime = 0;
  eng::Ref<Flash> self(this);
  // The step function is empty because the action serves only as a delay. It runs apart from the
  // fades: by default the count resumes after 2 seconds, while the fade out ends at 1 + 0.5 + 1 =
  // 2.5.
  SchedulerAction* wait = SchedulerAction::runAction(&GetObject(), [](float) {}, showTime);
  wait->overCall.Add([self] {
    if (self) self->keepRun = true;
  });
}

void Flash::VisibleCase() {
  eng::SkeletonAnimation* e = entity.Get();
  if (e == nullptr) return;
  e->SetAlpha(1);
  e->SetAnimation(0, playName, true);
  keepRun = false;
  currentTime = 0;
  eng::Ref<Flash> self(this);
  SchedulerAction* wait = SchedulerAction::runAction(&GetObject(), [](float) {}, showTime);
  wait->overCall.Add([self] {
    if (!self) return;
    self->keepRun = true;
    if (eng::SkeletonAnimation* s = self->entity.Get()) s->SetAlpha(0);
  });
}

// Runs one fade and its pause, then starts the next from the callback. A show is always followed
// by a hide; a hide is followed by a show only with repeat. With fade 1 and delay 0.5, a repeating
// cycle takes 3 seconds. Without a sprite nothing starts and call is not run.
void Flash::Light(bool show, float time, float delay, bool repeat, std::function<void()> call) {
  eng::UiSprite* s = spr.Get();
  if (s == nullptr) return;
  eng::TweenManager& tweens = eng::TweenManager::Of(GetRuntime());
  eng::Ref<Flash> self(this);
  eng::Sequence& seq = tweens.NewSequence();
  seq.Append(eng::AlphaTo(tweens, s, show ? 1.0f : 0.0f, time).SetEase(eng::Ease::Linear));
  seq.AppendInterval(delay);
  // Everything is captured by value, since this runs long after Light has returned. call is not
  // passed to the next fade, so it runs once, after this one.
  seq.AppendCallback([self, show, time, delay, repeat, call] {
    if (!self) return;
    if (show) self->Light(false, time, delay, repeat);
    else if (repeat) self->Light(true, time, delay, true);
    if (call) call();
  });
}
