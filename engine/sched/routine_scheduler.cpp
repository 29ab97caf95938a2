/*
 * Keeps coroutine frames in reusable records and resumes each one when its wait is over. Start
 * takes over the frame and runs the first segment; in it, an await_suspend writes the wait into
 * the promise, and a later ResumePhase pass reads it through Ready to decide on the next Resume.
 * Ending and stopping both go through Finish, which only marks the record, while Compact destroys
 * the frame once resume_depth_ is back at 0. The wait objects find their scheduler through
 * g_current, so SetCurrent must have run before a routine suspends.
 */
#include "engine/sched/routine_scheduler.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/slot_store.h"
#include "engine/time/clock.h"

namespace eng {
namespace {
RoutineScheduler* g_current = nullptr;
const EntityId kNoId{};

RoutineWait& WaitOf(Routine::Handle h) { return h.promise().wait; }

using Phase = RoutineScheduler::ResumePoint;
Phase PhaseOf(WaitKind k) {
  switch (k) {
    case WaitKind::FixedStep: return Phase::FixedStep;
    case WaitKind::EndOfFrame: return Phase::EndOfFrame;
    case WaitKind::None: return Phase::None;
    default: return Phase::Frame;
  }
}

RoutineScheduler& Scheduler() {
  // A routine can only suspend while a runtime resumes it.
  return *RoutineScheduler::Current();
}

// A routine may destroy its own component at once (DestroyImmediate) and still run to the
// end of its segment with `this`: the memory outlives the segment (and the routine frames
// that the segment ended), while handles read as none at once.
class HeldFrees {
 public:
  explicit HeldFrees(SlotStore& store) : store_(store) { store_.HoldFrees(); }
  ~HeldFrees() { store_.EndHoldFrees(); }
  HeldFrees(const HeldFrees&) = delete;
  HeldFrees& operator=(const HeldFrees&) = delete;

 private:
  SlotStore& store_;
};
}  // namespace

RoutineScheduler* RoutineScheduler::Current() { return g_current; }
void RoutineScheduler::SetCurrent(RoutineScheduler* s) { g_current = s; }

RoutineScheduler::RoutineScheduler(const Clock& clock, SlotStore& store, ErrorSink on_error)
    : clock_(clock), store_(store), on_error_(std::move(on_error)) {}

RoutineScheduler::~RoutineScheduler() {
  for (auto& r : records_)
    if (r.handle) r.handle.destroy();
}

namespace {
// Slot 3 in generation 2 gives (2 << 32) | 3 = 8589934595. Start counts generations from 1, so
// slot 0 first yields 4294967296 and 0 stays free to mean no routine.
RoutineId MakeId(std::uint32_t slot, std::uint32_t generation) {
  return (static_cast<RoutineId>(generation) << 32) | slot;
}
}  // namespace

const EntityId& RoutineScheduler::RunningOwner() const {
  return running_ ? records_[running_index_].owner : kNoId;
}
const EntityId& RoutineScheduler::RunningOwnerObject() const {
  return running_ ? records_[running_index_].owner_object : kNoId;
}

RoutineId RoutineScheduler::Start(Routine routine, const EntityId& owner, const EntityId& owner_object) {
  Routine::Handle h = routine.Release();
  if (!h) return 0;
  std::uint32_t slot;
  if (!free_.empty()) {
    slot = free_.back();
    free_.pop_back();
  } else {
    slot = static_cast<std::uint32_t>(records_.size());
    records_.emplace_back();
  }
  Record& rec = records_[slot];
  // A reused slot gets a new generation, so ids of its former routine no longer match in Find.
  std::uint32_t generation = rec.generation + 1;
  rec = Record{MakeId(slot, generation), h, owner, owner_object, false, false, generation, {}, {}};
  RoutineId id = rec.id;
  order_.push_back(slot);
  Chain(owners_, &Record::by_owner, owner, slot);
  Chain(objects_, &Record::by_object, owner_object, slot);
  // `rec` may dangle after this, as the segment can start routines and grow records_; hence the id
  // copied above and the new lookup below, which gives 0 if the routine is done or its frame is
  // gone.
  Resume(slot);
  const Record* r = Find(id);
  return r && !r->done ? id : 0;
}

RoutineScheduler::Record* RoutineScheduler::Find(RoutineId id) {
  auto slot = static_cast<std::uint32_t>(id & 0xffffffffu);
  // The handle test makes a routine count as gone once Compact has begun to destroy its frame,
  // though its id still matches.
  if (id == 0 || slot >= records_.size() || records_[slot].id != id || !records_[slot].handle) return nullptr;
  return &records_[slot];
}
const RoutineScheduler::Record* RoutineScheduler::Find(RoutineId id) const {
  return const_cast<RoutineScheduler*>(this)->Find(id);
}

bool RoutineScheduler::IsRunning(RoutineId id) const {
  const Record* r = Find(id);
  return r && !r->done;
}

std::size_t RoutineScheduler::RunningCount() const { return order_.size() - finished_in_order_; }

void RoutineScheduler::Chain(Chains& chains, Link Record::*link, const EntityId& key, std::uint32_t slot) {
  auto [ends, inserted] = chains.Insert(key, Ends{slot, slot});
  if (inserted) return;
  (records_[slot].*link).prev = ends->last;
  (records_[ends->last].*link).next = slot;
  ends->last = slot;
}

void RoutineScheduler::Unchain(Chains& chains, Link Record::*link, const EntityId& key, std::uint32_t slot) {
  Link& l = records_[slot].*link;
  if (l.prev != kNone) (records_[l.prev].*link).next = l.next;
  if (l.next != kNone) (records_[l.next].*link).prev = l.prev;
  // In a chain 4, 7, 9, taking out 7 leaves the ends alone, and taking out 4 makes 7 the first.
  // Taking out the only slot leaves first at kNone, and the key is erased.
  if (l.prev == kNone || l.next == kNone) {
    Ends* ends = chains.Find(key);
    if (l.prev == kNone) ends->first = l.next;
    if (l.next == kNone) ends->last = l.prev;
    if (ends->first == kNone) chains.Erase(key);
  }
  l = Link{};
}

void RoutineScheduler::Finish(std::uint32_t slot, bool stopped) {
  Record& r = records_[slot];
  // A routine can be stopped in its own segment and then end, so a second call must not unchain it
  // or list it twice.
  if (r.done) return;
  r.done = true;
  r.stop_requested = stopped;
  Unchain(owners_, &Record::by_owner, r.owner, slot);
  Unchain(objects_, &Record::by_object, r.owner_object, slot);
  finished_.push_back(slot);
  ++finished_in_order_;
}

void RoutineScheduler::StopChain(Chains& chains, Link Record::*link, const EntityId& key) {
  const Ends* ends = chains.Find(key);
  if (!ends) return;
  for (std::uint32_t slot = ends->first; slot != kNone;) {
    const std::uint32_t next = (records_[slot].*link).next;  // Finish unchains `slot`
    Finish(slot, true);
    slot = next;
  }
}

// A routine that stops itself runs on to its next suspension; Compact does nothing until the
// resume is over, and then its frame is destroyed.
void RoutineScheduler::Stop(RoutineId id) {
  if (Record* r = Find(id)) Finish(static_cast<std::uint32_t>(r - records_.data()), true);
  Compact();
}

void RoutineScheduler::StopAllOf(const EntityId& owner) {
  StopChain(owners_, &Record::by_owner, owner);
  Compact();
}

void RoutineScheduler::StopAllOfObject(const EntityId& object) {
  StopChain(objects_, &Record::by_object, object);
  Compact();
}

void RoutineScheduler::Resume(std::size_t index) {
  HeldFrees hold(store_);
  RoutineId prev_running = running_;
  std::size_t prev_index = running_index_;
  running_ = records_[index].id;
  running_index_ = index;
  Routine::Handle h = records_[index].handle;
  // Drops the old wait with its predicate, so a segment that sets no new wait leaves None, which
  // Ready refuses.
  WaitOf(h) = RoutineWait{};
  ++resume_depth_;
  // An exception in the routine is kept in its promise and does not leave resume(), so the depth
  // and running_ are restored below.
  h.resume();
  --resume_depth_;
  // The vector may have grown during the resume; find the record again by id.
  Record* r = Find(running_);
  // Slots stay valid while routines are being resumed: records are only removed once no
  // resume is under way.
  running_ = prev_running;
  running_index_ = prev_index;
  if (!r) return;
  if (h.done()) {
    if (h.promise().error) {
      std::string what = "unknown exception";
      try {
        std::rethrow_exception(h.promise().error);
      } catch (const std::exception& e) {
        what = e.what();
      } catch (...) {
      }
      on_error_(r->owner, what);
    }
    Finish(static_cast<std::uint32_t>(r - records_.data()), false);
  }
  Compact();
}

bool RoutineScheduler::Ready(const Record& r) const {
  const RoutineWait& w = WaitOf(r.handle);
  switch (w.kind) {
    case WaitKind::Frame: return clock_.FrameCount() > w.since;
    case WaitKind::GameSeconds: return clock_.FrameCount() > w.since && clock_.TimeExact() >= w.until;
    case WaitKind::RealSeconds: return clock_.FrameCount() > w.since && clock_.RealTimeExact() >= w.until;
    case WaitKind::FixedStep: return clock_.FixedStepCount() > w.since;
    // Needs no count test: a pass visits each listed slot once, so a routine that waits again for
    // the end of frame is not resumed twice in it.
    case WaitKind::EndOfFrame: return true;
    case WaitKind::Until: return clock_.FrameCount() > w.since && w.predicate && w.predicate();
    // A child awaited by its parent stands later in order_, so when it ends in a frame pass the
    // parent resumes in the next one.
    case WaitKind::Routine: return !IsRunning(w.other);
    case WaitKind::None: return false;
  }
  return false;
}

void RoutineScheduler::ResumePhase(ResumePoint phase) {
  // Routines started during this pass wait for the next one.
  const std::size_t n = order_.size();
  HeldFrees hold(store_);
  // Keeps Compact from removing entries of order_ or destroying frames while the loop walks by
  // index.
  ++resume_depth_;
  for (std::size_t i = 0; i < n; ++i) {
    const std::uint32_t slot = order_[i];
    const Record& r = records_[slot];
    if (r.done || PhaseOf(WaitOf(r.handle).kind) != phase || !Ready(r)) continue;
    Resume(slot);
  }
  --resume_depth_;
  Compact(true);
}

void RoutineScheduler::ResumeFixedStep() { ResumePhase(Phase::FixedStep); }
void RoutineScheduler::ResumeFrame() { ResumePhase(Phase::Frame); }
void RoutineScheduler::ResumeEndOfFrame() { ResumePhase(Phase::EndOfFrame); }

void RoutineScheduler::Compact(bool all) {
  if (resume_depth_ > 0) return;
  // Destroying a frame runs its locals' destructors, which may stop or start routines.
  for (std::size_t i = 0; i < finished_.size(); ++i) {
    Record& r = records_[finished_[i]];
    if (r.handle) {
      Routine::Handle h = r.handle;
      // Cleared before destroy so that Find no longer returns the routine while the destructors
      // run; `r` may dangle once they start a routine.
      r.handle = {};
      ++resume_depth_;
      h.destroy();
      --resume_depth_;
    }
  }
  finished_.clear();
  // With 7 places listed, 3 finished ones stay (6 < 7) and 4 are swept out (8 >= 7).
  if (finished_in_order_ == 0 || (!all && finished_in_order_ * 2 < order_.size())) return;
  std::erase_if(order_, [this](std::uint32_t slot) {
    if (!records_[slot].done) return false;
    free_.push_back(slot);
    return true;
  });
  finished_in_order_ = 0;
}

// --- the wait objects ---

void NextFrame::await_suspend(Routine::Handle h) const {
  WaitOf(h) = RoutineWait{WaitKind::Frame, 0, Scheduler().clock().FrameCount(), {}, 0};
}
void WaitSeconds::await_suspend(Routine::Handle h) const {
  const Clock& c = Scheduler().clock();
  WaitOf(h) = RoutineWait{WaitKind::GameSeconds, c.TimeExact() + seconds, c.FrameCount(), {}, 0};
}
void WaitRealSeconds::await_suspend(Routine::Handle h) const {
  const Clock& c = Scheduler().clock();
  WaitOf(h) = RoutineWait{WaitKind::RealSeconds, c.RealTimeExact() + seconds, c.FrameCount(), {}, 0};
}
void NextFixedStep::await_suspend(Routine::Handle h) const {
  WaitOf(h) = RoutineWait{WaitKind::FixedStep, 0, Scheduler().clock().FixedStepCount(), {}, 0};
}
void EndOfFrame::await_suspend(Routine::Handle h) const {
  WaitOf(h) = RoutineWait{WaitKind::EndOfFrame, 0, Scheduler().clock().FrameCount(), {}, 0};
}
void WaitUntil::await_suspend(Routine::Handle h) {
  // Thrown into the routine, which ends with the error logged against its owner.
  if (!predicate) throw std::logic_error("WaitUntil awaited without a predicate (or a second time)");
  WaitOf(h) = RoutineWait{WaitKind::Until, 0, Scheduler().clock().FrameCount(), std::move(predicate), 0};
  // A moved-from std::function has an unspecified state; clearing it makes sure a second await
  // reaches the throw above.
  predicate = nullptr;
}
bool WaitRoutine::await_ready() const { return !Scheduler().IsRunning(id); }
void WaitRoutine::await_suspend(Routine::Handle h) const {
  WaitOf(h) = RoutineWait{WaitKind::Routine, 0, 0, {}, id};
}

bool Routine::Awaiter::await_suspend(Routine::Handle parent) {
  RoutineScheduler& s = Scheduler();
  // Copies, not references: RunningOwner points into records_, which Start may grow before it
  // stores the owner.
  EntityId owner = s.RunningOwner();
  EntityId object = s.RunningOwnerObject();
  // The child runs nested in the parent's suspension and has its own record, so stopping the
  // parent by id alone leaves it running.
  child = s.Start(std::move(routine), owner, object);
  if (child == 0) return false;  // ended in its first segment: carry on at once
  WaitOf(parent) = RoutineWait{WaitKind::Routine, 0, 0, {}, child};
  return true;
}

}  // namespace eng
