/*
 * Plays tweens and callbacks along one timeline that is itself a tween. The building calls keep
 * members_ sorted by time and grow duration_, and are accepted only before the sequence has run or
 * joined another. In play, Render turns eased progress into a position in seconds and Move takes
 * the members from the old position to the new one, forwards or backwards. now_ and fresh_pass_
 * carry the state between renders, and RestartTimeline resets them together with the members.
 */
#include "engine/tween/sequence.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/check.h"
#include "engine/tween/tween_manager.h"

namespace eng {

Sequence::Sequence(TweenManager& manager) : Tween(manager, 0) {
  is_sequence_ = true;
  ease_ = Ease::Linear;  // the members' timing holds unless the caller eases the whole
}

// Times on a sequence's timeline: a NaN or an infinity would leave it unable to end.
bool Sequence::FiniteTime(float seconds) const {
  return Check(std::isfinite(seconds), "a time on a sequence must be a finite number; the change is ignored");
}

bool Sequence::CanChange(const char* what) const {
  return Check(fresh_ && !started_ && !done_ && parent_ == nullptr,
               std::string("a sequence cannot ") + what + " once it has run or joined another sequence");
}

void Sequence::Add(Member member) {
  // upper_bound inserts after members of equal time, which keeps the order of adding.
  auto at = std::upper_bound(members_.begin(), members_.end(), member.at,
                             [](float t, const Member& m) { return t < m.at; });
  members_.insert(at, std::move(member));
}

void Sequence::Place(float at, Tween& tween) {
  if (!CanChange("take members") || !FiniteTime(at)) return;
  if (!Check(tween.manager_ == manager_, "a sequence takes only tweens of its own runtime")) return;
  if (!Check(&tween != this && tween.parent_ == nullptr && tween.fresh_ && !tween.done_,
             "a tween joins a sequence in the call that made it, and only one sequence"))
    return;
  // The loop count is settled before Span() is read below, because the span is stored once and not
  // updated.
  if (!Check(tween.loops_ >= 0, "an endless tween inside a sequence plays once", LogLevel::Warning)) tween.loops_ = 1;
  at = std::max(0.0f, at);
  manager_->Unlist(tween);
  tween.parent_ = this;
  Add(Member{at, tween.Handle(), {}, tween.Span()});
  // Join reads this: a 2 s Append and a 3 s Join on an empty sequence both start at 0, and the
  // next Append starts at 3. Intervals added at the end and callbacks leave it alone.
  last_at_ = at;
  duration_ = std::max(duration_, at + tween.Span());
}

Sequence& Sequence::Append(Tween& tween) {
  Place(duration_, tween);
  return *this;
}

Sequence& Sequence::Join(Tween& tween) {
  Place(last_at_, tween);
  return *this;
}

Sequence& Sequence::Insert(float at, Tween& tween) {
  Place(at, tween);
  return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
  if (CanChange("take intervals") && FiniteTime(seconds)) duration_ += std::max(0.0f, seconds);
  return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
  if (!CanChange("take intervals") || !FiniteTime(seconds)) return *this;
  seconds = std::max(0.0f, seconds);
  for (Member& m : members_) m.at += seconds;
  last_at_ += seconds;
  duration_ += seconds;
  return *this;
}

Sequence& Sequence::AppendCallback(Callback f) {
  if (CanChange("take callbacks")) Add(Member{duration_, nullptr, std::move(f)});
  return *this;
}

Sequence& Sequence::InsertCallback(float at, Callback f) {
  if (!CanChange("take callbacks") || !FiniteTime(at)) return *this;
  at = std::max(0.0f, at);
  Add(Member{at, nullptr, std::move(f)});
  duration_ = std::max(duration_, at);
  return *this;
}

void Sequence::Startup() {
  now_ = 0;
  fresh_pass_ = true;
}

void Sequence::Render(int loop, float t, bool jump) {
  const float length = duration_;
  // An ease such as Back leaves 0..1, so the position is clamped to the timeline.
  const float to = length > 0 ? std::clamp(length * Eased(loop, t), 0.0f, length) : 0.0f;
  const float from = now_;
  const bool from_start = fresh_pass_;
  fresh_pass_ = false;
  // Stored before Move, so a callback that rewinds this sequence does not have its reset
  // overwritten.
  now_ = to;
  Move(from, to, from_start, jump);
}

void Sequence::Move(float a, float b, bool from_start, bool jump) {
  Tween& root = Root();
  // The first move of a pass counts even with no distance, so callbacks at time 0 run and members
  // there start.
  if (b > a || (b == a && from_start)) {
    for (std::size_t i = 0; i < members_.size(); ++i) {
      Member& m = members_[i];
      if (m.at > b + kTimeEpsilon) break;
      if (!m.tween) {
        // Forwards the range excludes a and includes b: a callback at 1 s fires in the move from
        // 0.5 to 1 and not again from 1 to 1.5.
        if (!jump && (m.at > a + kTimeEpsilon || from_start)) Fire(m.callback);
      } else if (!m.passed) {
        m.tween->Goto(std::min(b - m.at, m.span), jump);
        m.passed = m.tween->at_end_;
      }
      // A member or callback may have ended the outermost tween; nothing further may play then.
      if (root.done_) return;
    }
  } else if (b < a) {
    // Going back, later members are undone first, so where two write the same value the earlier
    // one has the last word.
    for (std::size_t i = members_.size(); i-- > 0;) {
      Member& m = members_[i];
      if (m.at > a + kTimeEpsilon) continue;
      if (!m.tween) {
        // Here a is excluded and b included, so a callback at the very end does not fire a second
        // time when a yoyo turns round.
        if (!jump && m.at >= b - kTimeEpsilon && m.at < a - kTimeEpsilon) Fire(m.callback);
      } else if (b - m.at < m.span) {  // not still past its end
        m.tween->Goto(std::max(b - m.at, 0.0f), jump);
        m.passed = false;
      }
      if (root.done_) return;
    }
  }
}

void Sequence::BeginLoop() {
  if (Looping() != LoopType::Yoyo) RestartTimeline();  // a yoyo turns round where it is
}

void Sequence::Rewind() {
  Tween::Rewind();
  RestartTimeline();
}

void Sequence::RestartTimeline() {
  for (Member& m : members_) {
    if (m.tween) m.tween->Rewind();
    m.passed = false;
  }
  now_ = 0;
  fresh_pass_ = true;
}

void Sequence::Detach() {
  Tween::Detach();
  for (Member& m : members_)
    if (m.tween) m.tween->Detach();
}

}  // namespace eng
