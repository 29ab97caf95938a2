#pragma once
// Runs the routines of one runtime. Each routine belongs to a component (its owner) and
// that component's object; the runtime stops them when the object is deactivated or
// destroyed. Nothing else cancels them.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/entity.h"
#include "engine/core/entity_table.h"
#include "engine/core/ref.h"
#include "engine/sched/routine.h"

namespace eng {

class Clock;
class SlotStore;

class RoutineScheduler {
 public:
  // Reports a routine that ended with an exception: owner and the error text.
  using ErrorSink = std::function<void(const EntityId& owner, const std::string& what)>;
  // Entities released while a segment runs stay in memory until it returns (`store`).
  RoutineScheduler(const Clock& clock, SlotStore& store, ErrorSink on_error);
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  // Runs the first segment at once; returns 0 when the routine already ended there.
  RoutineId Start(Routine routine, const EntityId& owner, const EntityId& owner_object);
  void Stop(RoutineId id);
  void StopAllOf(const EntityId& owner);
  void StopAllOfObject(const EntityId& object);
  bool IsRunning(RoutineId id) const;
  std::size_t RunningCount() const;

  // The frame loop's resume points.
  enum class ResumePoint { None, FixedStep, Frame, EndOfFrame };
  void ResumeFixedStep();
  void ResumeFrame();
  void ResumeEndOfFrame();

  // The scheduler a suspending routine reports to (the current runtime's).
  static RoutineScheduler* Current();
  static void SetCurrent(RoutineScheduler* s);
  const Clock& clock() const { return clock_; }
  // The routine being resumed right now (0 outside a routine).
  RoutineId Running() const { return running_; }
  const EntityId& RunningOwner() const;
  const EntityId& RunningOwnerObject() const;

 private:
  // Records live in reusable slots (so a routine's id finds it in O(1)); `order_` lists
  // the used slots in start order, which is the order they resume in. The running
  // routines of one owner (and of one object) are chained through their records, so
  // stopping them costs what that owner has, not what the runtime has.
  static constexpr std::uint32_t kNone = 0xffffffffu;
  struct Link {
    std::uint32_t prev = kNone;
    std::uint32_t next = kNone;
  };
  struct Record {
    RoutineId id = 0;
    Routine::Handle handle;
    EntityId owner;
    EntityId owner_object;
    bool done = false;
    bool stop_requested = false;
    std::uint32_t generation = 0;
    Link by_owner;
    Link by_object;
  };
  struct Ends {
    std::uint32_t first = kNone;
    std::uint32_t last = kNone;
  };
  using Chains = EntityTable<Ends>;  // in start order
  void Resume(std::size_t index);
  bool Ready(const Record& r) const;
  void ResumePhase(ResumePoint point);
  // Marks a record done and takes it out of its chains; its frame goes at the next Compact.
  void Finish(std::uint32_t slot, bool stopped);
  void Chain(Chains& chains, Link Record::*link, const EntityId& key, std::uint32_t slot);
  void Unchain(Chains& chains, Link Record::*link, const EntityId& key, std::uint32_t slot);
  void StopChain(Chains& chains, Link Record::*link, const EntityId& key);
  // Frees the frames of finished routines; drops their places in `order_` once they make
  // up half of it (or when `all`), so a stop costs O(1) amortised.
  void Compact(bool all = false);
  Record* Find(RoutineId id);
  const Record* Find(RoutineId id) const;

  const Clock& clock_;
  SlotStore& store_;
  ErrorSink on_error_;
  std::vector<Record> records_;
  std::vector<std::uint32_t> order_;
  std::vector<std::uint32_t> free_;
  std::vector<std::uint32_t> finished_;  // done, frame not yet destroyed
  std::size_t finished_in_order_ = 0;    // done records still listed in order_
  Chains owners_;
  Chains objects_;
  RoutineId running_ = 0;
  std::size_t running_index_ = 0;
  int resume_depth_ = 0;
};

}  // namespace eng
