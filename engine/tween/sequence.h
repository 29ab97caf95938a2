#pragma once
// Sequence: tweens and callbacks on one timeline, itself a tween (delay, loops, id, time
// base, callbacks). Its ease shapes the whole timeline (linear unless set), so an eased
// sequence moves its members at varying speed; each member keeps its own ease as well.
//
// Members join in the call that made them, before their first step; they then belong to
// the sequence: no control call reaches them, and their own time base is the sequence's.
// A member starts (takes its start values) when the timeline first reaches it. Each loop of
// a restarting sequence replays its members from their first start values, and runs the
// callbacks placed at time 0 again; a yoyo loop plays the timeline backwards. Incremental
// loops restart a sequence. A member's target being destroyed leaves the sequence running
// (that member simply stops writing).

#include "engine/tween/tween.h"

#include <vector>

namespace eng {

class Sequence final : public Tween {
 public:
  explicit Sequence(TweenManager& manager);

  // Each returns *this; a tween that has already run, is done, is in a sequence or would
  // contain this one is refused with an error. A member that loops endlessly plays once.
  Sequence& Append(Tween& tween);            // at the current end
  Sequence& Join(Tween& tween);              // at the start of the member added last
  Sequence& Insert(float at, Tween& tween);  // at `at` seconds
  Sequence& AppendInterval(float seconds);
  Sequence& PrependInterval(float seconds);  // moves everything later
  Sequence& AppendCallback(Callback f);
  Sequence& InsertCallback(float at, Callback f);

 private:
  struct Member {
    float at;
    TweenHandle tween;  // or
    Callback callback;
    float span = 0;       // the tween's delay and loops, fixed when it joined
    bool passed = false;  // shown at its end in this pass: later moves skip it
  };

  bool CanChange(const char* what) const;
  void Place(float at, Tween& tween);
  bool FiniteTime(float seconds) const;
  void Add(Member member);
  void Startup() override;
  void Render(int loop, float t, bool jump) override;
  void BeginLoop() override;
  void Rewind() override;
  void Detach() override;
  // Back to time 0 with every member rewound.
  void RestartTimeline();
  // Moves the timeline from a to b (seconds); `from_start` runs the callbacks at a too.
  void Move(float a, float b, bool from_start, bool jump);

  std::vector<Member> members_;  // by time, then in the order they were added
  float last_at_ = 0;            // where the member added last begins (for Join)
  float now_ = 0;                // the timeline position shown last
  bool fresh_pass_ = true;       // the next move begins a pass from time 0
};

}  // namespace eng
