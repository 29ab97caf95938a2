/*
 * Carries a tween through its life, from its options to its retirement. An outermost tween is
 * driven by Step, which hands the frame's time to Advance: the delay is counted off, Begin takes
 * the start values, Render shows the loops and FinishNow ends the last one. A tween inside a
 * sequence is driven by Goto, which is given a position instead of a delta. A callback may kill
 * the tween it belongs to, so done_, its own or the root's, is read again between calls out.
 * Completion, kill, drop and failure all meet in Retire.
 */
#include "engine/tween/tween.h"

#include <algorithm>
#include <cmath>

#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/math/curve.h"
#include "engine/tween/tween_manager.h"

namespace eng {

Tween::Tween(TweenManager& manager, float duration)
    : manager_(&manager), duration_(duration > 0 && std::isfinite(duration) ? duration : 0) {
  // An endless duration would hold every wait on the tween for ever.
  if (Check(std::isfinite(duration), "a tween's duration must be a finite number; it runs as 0"))
    Check(duration >= 0, "a tween's duration cannot be negative; it runs as 0", LogLevel::Warning);
}

Tween::~Tween() = default;

// --- options ---

Tween& Tween::SetDelay(float seconds) {
  if (!Check(parent_ == nullptr, "the delay of a tween inside a sequence is fixed when it joins", LogLevel::Warning))
    return *this;
  if (!Check(std::isfinite(seconds), "a tween's delay must be a finite number; it stays as it was")) return *this;
  delay_ = seconds > 0 ? seconds : 0;
  return *this;
}

Tween& Tween::SetEase(Ease ease, float overshoot, float period) {
  ease_ = ease;
  overshoot_ = overshoot;
  period_ = period;
  // Eased prefers curve_ whenever it is set, so a plain ease takes effect only once the curve is
  // gone.
  curve_.reset();
  return *this;
}

Tween& Tween::SetEase(const Curve& curve) {
  curve_ = std::make_shared<const Curve>(curve);
  return *this;
}

Tween& Tween::SetEase(std::string_view name) {
  std::optional<Ease> ease = EaseFromName(name);
  // Going through the other overload also drops a custom curve and puts overshoot and period back
  // to their defaults.
  if (Check(ease.has_value(), "unknown ease \"" + std::string(name) + "\" for " + Describe())) SetEase(*ease);
  return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
  if (!Check(parent_ == nullptr, "the loops of a tween inside a sequence are fixed when it joins", LogLevel::Warning))
    return *this;
  loops_ = loops < 0 ? -1 : std::max(loops, 1);
  loop_type_ = type;
  return *this;
}

Tween& Tween::SetId(TweenId id) {
  // seq_ is 0 until the manager lists the tween, so before that there is no index entry to move.
  // Reindex reads id and so has to run before the move below.
  if (manager_ && !parent_ && !retired_ && seq_ != 0) manager_->Reindex(*this, id_link_, id);
  id_ = std::move(id);
  return *this;
}

Tween& Tween::SetTarget(TweenId target) {
  if (!Check(!is_sequence_, "a sequence takes no target (kills by target never reach sequences)", LogLevel::Warning))
    return *this;
  if (manager_ && !parent_ && !retired_ && seq_ != 0) manager_->Reindex(*this, target_link_, target);
  AssignTarget(std::move(target));
  return *this;
}

// entity points into target, so the id is copied out before target is moved. Any other kind of
// target leaves target_entity_ with store 0, which TargetAlive takes as alive.
void Tween::AssignTarget(TweenId target) {
  const EntityId* entity = target.AsEntity();
  target_entity_ = entity ? *entity : EntityId{};
  target_ = std::move(target);
}

Tween& Tween::SetRelative(bool relative) {
  relative_ = relative;
  return *this;
}

Tween& Tween::SetSnapping(bool snapping) {
  snapping_ = snapping;
  return *this;
}

Tween& Tween::SetTimeBase(TimeBase base) {
  time_base_ = base;
  return *this;
}

Tween& Tween::OnStart(Callback f) {
  MakeCold().on_start = std::move(f);
  return *this;
}
Tween& Tween::OnUpdate(Callback f) {
  on_update_ = std::move(f);
  return *this;
}
Tween& Tween::OnStepComplete(Callback f) {
  MakeCold().on_step_complete = std::move(f);
  return *this;
}
Tween& Tween::OnComplete(Callback f) {
  MakeCold().on_complete = std::move(f);
  return *this;
}
Tween& Tween::OnKill(Callback f) {
  MakeCold().on_kill = std::move(f);
  return *this;
}

Tween& Tween::OnCompleteMessage(Object* receiver, std::string method, Value arg) {
  if (!Check(receiver != nullptr, "a tween's completion message needs a receiver")) return *this;
  Cold& cold = MakeCold();
  cold.receiver = Ref<Object>(receiver);
  cold.method = std::move(method);
  cold.arg = std::move(arg);
  return *this;
}

// --- control ---

void Tween::Kill(bool complete) {
  if (!Check(parent_ == nullptr, "a tween inside a sequence belongs to it; kill the sequence", LogLevel::Warning)) return;
  if (manager_) {
    // The manager catches what the callbacks throw and keeps the tween from being freed while
    // KillNow still runs on it.
    manager_->KillOne(*this, complete);
  } else {
    done_ = true;
  }
}

void Tween::Pause() {
  if (Check(parent_ == nullptr, "a tween inside a sequence belongs to it; pause the sequence", LogLevel::Warning))
    paused_ = true;
}

void Tween::Play() {
  if (Check(parent_ == nullptr, "a tween inside a sequence belongs to it; play the sequence", LogLevel::Warning))
    paused_ = false;
}

// --- state ---

bool Tween::IsDone() const {
  // Goto does not set done_ on a member, so the answer comes from the outermost sequence.
  const Tween* root = this;
  while (root->parent_) root = root->parent_;
  return root->done_ || !root->TargetAlive();
}

int Tween::CompletedLoops() const { return completed_ ? loops_ : loop_; }

float Tween::Progress() const {
  if (completed_) return 1;
  if (!started_) return 0;
  if (duration_ <= 0) return at_end_ ? 1.0f : 0.0f;
  if (loops_ < 0) return loop_time_ / duration_;
  // With 4 loops of 2 s, 1 s into the second loop gives (1 * 2 + 1) / (2 * 4) = 0.375.
  return (static_cast<float>(loop_) * duration_ + loop_time_) / (duration_ * static_cast<float>(loops_));
}

// --- helpers ---

float Tween::Eased(int loop, float t) const {
  // Loops count from 0, so the odd ones run backwards: loop 1 at t = 0.25 reads the ease at 0.75.
  if (loop_type_ == LoopType::Yoyo && (loop & 1)) t = 1.0f - t;
  return curve_ ? EvaluateEase(*curve_, t) : EvaluateEase(ease_, t, overshoot_, period_);
}

bool Tween::TargetAlive() const {
  return target_entity_.store == 0 || !manager_ || manager_->Resolve(target_entity_) != nullptr;
}

// A throw is not caught here; it unwinds to the manager's Guard, which calls Fail.
void Tween::Fire(const Callback& f) {
  if (f) f();
}

Tween::Cold& Tween::MakeCold() {
  if (!cold_) cold_ = std::make_unique<Cold>();
  return *cold_;
}

void Tween::FireCold(Callback Cold::*callback) {
  if (cold_) Fire((*cold_).*callback);
}

Tween& Tween::Root() {
  Tween* t = this;
  while (t->parent_) t = t->parent_;
  return *t;
}

std::string Tween::Describe() const {
  std::string text = is_sequence_ ? "the sequence" : "the tween";
  if (!id_.IsNone()) text += " with id " + id_.Describe();
  if (!target_.IsNone()) text += " on " + target_.Describe();
  return text;
}

// started_ stays as it is, so a replay does not go through Begin again.
void Tween::Rewind() {
  loop_ = 0;
  loop_time_ = 0;
  at_end_ = false;
}

// A delay of 0.5 s and 3 loops of 2 s span 6.5 s; an endless tween counts as one loop.
float Tween::Span() const { return delay_ + duration_ * static_cast<float>(std::max(1, loops_)); }

// --- the timeline of an outermost tween ---

void Tween::Step(float dt) {
  if (done_ || paused_) return;
  // A tween paused before its first step stays fresh, so its first step after Play passes no time
  // either.
  if (fresh_) {
    fresh_ = false;
    dt = 0;  // a tween made during this frame has not lived through its delta
  }
  if (!TargetAlive()) {
    Drop();
    return;
  }
  Advance(dt);
}

// started_ is set first, so that a completing kill from inside on_start does not begin the tween
// twice. The result is false when the start ended the tween or its outermost sequence.
bool Tween::Begin(bool callbacks) {
  started_ = true;
  Startup();
  if (callbacks) FireCold(&Cold::on_start);
  return !Root().done_;
}

void Tween::Advance(float dt) {
  if (!started_) {
    delay_elapsed_ += dt;
    if (delay_elapsed_ + kTimeEpsilon < delay_) return;
    // With a delay of 0.5 s, an elapsed 0.55 s passes 0.05 s on to the first loop. The epsilon can
    // let the delay end early, hence the floor at 0.
    dt = std::max(0.0f, delay_elapsed_ - delay_);
    if (!Begin(true)) return;
  }
  if (duration_ <= 0) {
    FinishNow();
    return;
  }
  loop_time_ += dt;
  // One long step can end several loops: 2.5 s on fresh 1 s loops ends loops 0 and 1, each with
  // its callback, and shows loop 2 at 0.5.
  while (loop_time_ + kTimeEpsilon >= duration_) {
    if (loops_ >= 0 && loop_ + 1 >= loops_) {
      FinishNow();
      return;
    }
    Render(loop_, 1.0f, false);
    if (done_) return;
    FireCold(&Cold::on_step_complete);
    if (done_) return;
    loop_time_ = std::max(0.0f, loop_time_ - duration_);
    ++loop_;
    BeginLoop();
  }
  Render(loop_, loop_time_ / duration_, false);
  if (!done_) Fire(on_update_);
}

void Tween::RenderEnd(bool jump) {
  loop_ = loops_ < 0 ? loop_ : loops_ - 1;
  loop_time_ = duration_;
  Render(loop_, 1.0f, jump);
}

void Tween::FinishNow() {
  RenderEnd(false);
  if (done_) return;
  Fire(on_update_);
  if (done_) return;
  FireCold(&Cold::on_step_complete);
  if (done_) return;
  RunCompletion();
}

// Both flags are set before the callbacks, so a Kill from inside on_complete returns at once.
// Retire comes last to keep on_kill after the message.
void Tween::RunCompletion() {
  done_ = true;
  completed_ = true;
  FireCold(&Cold::on_complete);
  DeliverMessage();
  Retire(true);
}

void Tween::DeliverMessage() {
  if (cold_ && !cold_->method.empty() && manager_) manager_->Deliver(cold_->receiver.Get(), cold_->method, cold_->arg);
}

void Tween::KillNow(bool complete) {
  if (done_) return;
  if (!TargetAlive()) {  // gone before the manager's next pass dropped it
    Drop();
    return;
  }
  if (complete) {
    // The end values may depend on the start values, so a tween still in its delay is begun first,
    // on_start included.
    if (!started_ && !Begin(true)) return;
    RenderEnd(true);
    if (!done_) RunCompletion();
    return;
  }
  done_ = true;
  Retire(true);
}

void Tween::Drop() {
  if (done_) return;
  done_ = true;
  Retire(false);
}

// retired_ lets this run once. The tween is unlisted before on_kill, so that callback no longer
// finds it by key.
void Tween::Retire(bool run_on_kill) {
  if (retired_) return;
  retired_ = true;
  if (manager_) manager_->Retired(*this);
  if (run_on_kill) FireCold(&Cold::on_kill);
}

void Tween::Fail(const char* what, const char* detail) {
  if (manager_)
    manager_->GetRuntime().GetLog().Write(LogLevel::Error, std::string("exception in ") + what + " of " + Describe() +
                                                               ": " + detail);
  // A throw in a member ends the whole outermost sequence, without on_kill.
  Tween& root = Root();
  root.done_ = true;
  root.Retire(false);
}

void Tween::Detach() {
  done_ = true;
  retired_ = true;
  manager_ = nullptr;
}

// --- the timeline of a tween inside a sequence ---

void Tween::Goto(float position, bool jump) {
  if (!started_) {
    if (position + kTimeEpsilon < delay_) return;
    if (!Begin(!jump)) return;
  }
  const int loops = std::max(1, loops_);
  const float q = std::max(0.0f, position - delay_);
  // These defaults describe the end, and stay for a zero duration. Otherwise, with delay 0.5, 3
  // loops of 2 s and position 3.5, q is 3, k is 1 and t is 0.5.
  int k = loops - 1;
  float t = 1.0f;
  bool end = true;
  if (duration_ > 0) {
    end = q + kTimeEpsilon >= duration_ * static_cast<float>(loops);
    if (!end) {
      k = std::min(static_cast<int>(q / duration_), loops - 1);
      t = std::clamp((q - static_cast<float>(k) * duration_) / duration_, 0.0f, 1.0f);
    }
  }
  Tween& root = Root();
  // Each loop passed over is shown at its end before BeginLoop. Going back to a lower k skips this
  // and runs no loop-end callbacks.
  while (loop_ < k) {  // forward over loop ends
    Render(loop_, 1.0f, jump);
    if (root.done_) return;
    if (!jump) FireCold(&Cold::on_step_complete);
    if (root.done_) return;
    ++loop_;
    BeginLoop();
  }
  loop_ = k;
  loop_time_ = t * duration_;
  Render(k, t, jump);
  if (root.done_) return;
  if (!jump) Fire(on_update_);
  if (root.done_) return;
  if (!end) {
    at_end_ = false;
    return;
  }
  // at_end_ holds the end callbacks to one run until the position moves back before the end. A
  // jump sets it too, so they do not follow later.
  if (at_end_) return;
  at_end_ = true;
  if (jump) return;
  FireCold(&Cold::on_step_complete);
  if (root.done_) return;
  FireCold(&Cold::on_complete);
  if (!root.done_) DeliverMessage();
}

}  // namespace eng
