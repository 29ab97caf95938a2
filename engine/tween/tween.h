#pragma once
// Tween: a timed change that the runtime's TweenManager steps once per frame, in the tween
// phase. A single tween changes one value of one thing; a Sequence (sequence.h) plays
// tweens and callbacks on one timeline.
//
// Timeline. A tween first waits out its delay, then starts: it reads its start values
// from its target at that moment and runs OnStart. Then it plays its loops, `duration`
// seconds each, each loop's progress mapped through its ease. The very first step of a
// tween passes no time, so an undelayed tween applies t = 0 in the frame it was made in;
// a delayed one counts its delay from the next frame on. Time left over when a delay or a
// loop ends carries into what follows. When the last loop ends the tween sets its exact
// end values, then runs OnUpdate, OnStepComplete, OnComplete (and its completion message)
// and OnKill, and is gone. A tween without duration completes at its first step, loops
// and all.
//
// Kill without completing runs only OnKill. Kill with completing first jumps to the end
// values (for an endless tween, the end of the current loop) and runs OnComplete; a jump
// skips the callbacks inside a sequence. A tween whose bound target entity is destroyed
// is dropped silently: no callback runs.
//
// Tweens run on game time (scaled, frozen at time scale 0) unless they ask for real time,
// and keep running while their target is inactive. A callback that throws is logged as an
// error naming the tween, and the tween is killed.
//
// A Tween& is valid within the call that got it; keep a TweenHandle across frames (it
// also serves routines: `auto wait = WaitDone(handle); co_await wait;`).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/value.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween_id.h"

namespace eng {

class Curve;
class Object;
class Sequence;
class TweenManager;

enum class LoopType {
  Restart,      // every loop plays from the start values
  Yoyo,         // every second loop plays backwards
  Incremental,  // every loop continues from where the last one ended
};

enum class TimeBase { Game, Real };

class Tween;
using TweenHandle = std::shared_ptr<Tween>;

class Tween : public std::enable_shared_from_this<Tween> {
 public:
  using Callback = std::function<void()>;

  virtual ~Tween();
  Tween(const Tween&) = delete;
  Tween& operator=(const Tween&) = delete;

  // --- options (each returns *this) ---
  Tween& SetDelay(float seconds);
  Tween& SetEase(Ease ease, float overshoot = kDefaultOvershoot, float period = kDefaultPeriod);
  Tween& SetEase(const Curve& curve);
  // By name, as data gives it ("OutBack", "easeInOutSine"); an unknown name logs an error
  // and keeps the current ease.
  Tween& SetEase(std::string_view name);
  // The number of plays; -1 (any negative) is endless, 0 counts as 1.
  Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
  Tween& SetId(TweenId id);
  // Binds the tween: an entity target drops it when destroyed, and kills by target reach
  // it. Sequences take no target.
  Tween& SetTarget(TweenId target);
  // The end is an offset from the start value (for a rotation, applied after it).
  Tween& SetRelative(bool relative = true);
  // Values are rounded to whole numbers (colours and quaternions are left as they are).
  Tween& SetSnapping(bool snapping = true);
  Tween& SetTimeBase(TimeBase base);

  Tween& OnStart(Callback f);         // once, when the delay is over
  Tween& OnUpdate(Callback f);        // after every step that changed the values
  Tween& OnStepComplete(Callback f);  // at the end of every loop
  Tween& OnComplete(Callback f);
  Tween& OnKill(Callback f);          // when it goes, completed or killed
  // At completion, calls `method` by name on the receiver's components (as SendMessage);
  // an active receiver that has no such method is an error.
  Tween& OnCompleteMessage(Object* receiver, std::string method, Value arg = {});

  // --- control (a tween inside a sequence belongs to it and refuses these) ---
  void Kill(bool complete = false);
  void Complete() { Kill(true); }
  void Pause();
  void Play();

  // --- state ---
  // Completed, killed or dropped (or its target is gone); a member: its sequence is.
  bool IsDone() const;
  bool IsCompleted() const { return completed_; }
  bool IsPaused() const { return paused_; }
  bool IsPlaying() const { return !done_ && !paused_; }
  bool HasStarted() const { return started_; }
  bool IsSequence() const { return is_sequence_; }
  bool InSequence() const { return parent_ != nullptr; }
  float Delay() const { return delay_; }
  float Duration() const { return duration_; }  // of one loop
  int Loops() const { return loops_; }
  int CompletedLoops() const;
  // Through all loops, 0..1 (an endless tween: through the current loop).
  float Progress() const;
  const TweenId& Id() const { return id_; }
  const TweenId& Target() const { return target_; }
  TweenHandle Handle() { return shared_from_this(); }

 protected:
  // Float sums of frame deltas land a hair short of round times (50 x 0.02 s is
  // 0.99999994 s); within this much a delay, a loop or a sequence's member or callback
  // counts as reached, so nothing waits one frame more than its time says.
  static constexpr float kTimeEpsilon = 1e-5f;

  Tween(TweenManager& manager, float duration);

  // Takes the start values; runs when the delay is over.
  virtual void Startup() {}
  // Shows loop `loop` at progress t (0..1, before easing). `jump` is set while a kill with
  // completing moves the tween to its end.
  virtual void Render(int /*loop*/, float /*t*/, bool /*jump*/) {}
  // Called when a new loop begins (not for the first).
  virtual void BeginLoop() {}
  // Back to before the first loop, start values kept (a restarting sequence replays it).
  virtual void Rewind();

  // The eased progress of loop `loop` at t, direction included.
  float Eased(int loop, float t) const;
  bool Relative() const { return relative_; }
  bool Snapping() const { return snapping_; }
  bool Incremental() const { return loop_type_ == LoopType::Incremental; }
  LoopType Looping() const { return loop_type_; }
  // False when the target is an entity that is gone.
  bool TargetAlive() const;
  // Runs a callback; a throw is logged and kills the tween's outermost sequence.
  void Fire(const Callback& f);
  // The outermost tween (itself unless it is inside a sequence).
  Tween& Root();
  TweenManager* Manager() const { return manager_; }

 private:
  friend class TweenManager;
  friend class Sequence;

  // --- driven by the manager (outermost tweens) ---
  void Step(float dt);
  void Advance(float dt);
  void FinishNow();
  void KillNow(bool complete);
  void Drop();
  virtual void Detach();  // the manager is going away
  // --- driven by a parent sequence ---
  float Span() const;  // delay plus every loop
  void Goto(float position, bool jump);

  // Sets the target without telling the manager (a tween not yet listed).
  void AssignTarget(TweenId target);
  void DeliverMessage();
  bool Begin(bool callbacks);
  void RenderEnd(bool jump);
  void RunCompletion();
  void Retire(bool run_on_kill);
  void Fail(const char* what, const char* detail);
  std::string Describe() const;

  // Laid out for the step: what every step reads comes first.
  TweenManager* manager_;
  Tween* parent_ = nullptr;
  bool fresh_ = true;  // not stepped yet
  bool started_ = false;
  bool paused_ = false;
  bool done_ = false;
  bool completed_ = false;
  bool retired_ = false;
  bool at_end_ = false;  // inside a sequence: shown at its end
  bool relative_ = false;
  bool snapping_ = false;
  LoopType loop_type_ = LoopType::Restart;
  TimeBase time_base_ = TimeBase::Game;
  Ease ease_ = kDefaultEase;
  int loops_ = 1;
  int loop_ = 0;
  float duration_;
  float delay_ = 0;
  float delay_elapsed_ = 0;
  float loop_time_ = 0;  // within the current loop
  float overshoot_ = kDefaultOvershoot;
  float period_ = kDefaultPeriod;
  EntityId target_entity_;  // the target when it is an entity
  // The manager's index by id and by target: one chain per key, through the tweens.
  struct KeyLink {
    KeyLink* prev = nullptr;
    KeyLink* next = nullptr;
    Tween* tween = nullptr;
    void* chain = nullptr;  // the manager's entry for a key that is no entity
    EntityId entity;        // the key when it is an entity; none while unlisted
  };
  KeyLink id_link_, target_link_;
  std::uint64_t seq_ = 0;  // order of listing with the manager; 0 before
  std::size_t live_index_ = 0;  // its place in the manager's list while listed
  std::shared_ptr<const Curve> curve_;
  Callback on_update_;
  TweenId id_;
  TweenId target_;
  // What a step does not read lives apart, so that stepping many tweens touches little;
  // it is made when first needed, so that a plain tween costs one allocation.
  struct Cold {
    Callback on_start, on_step_complete, on_complete, on_kill;
    Ref<Object> receiver;  // of the completion message
    std::string method;    // empty: no completion message
    Value arg;
  };
  Cold& MakeCold();
  // Runs one of the callbacks kept apart, if set.
  void FireCold(Callback Cold::*callback);
  std::unique_ptr<Cold> cold_;

 protected:
  bool is_sequence_ = false;
};

}  // namespace eng
