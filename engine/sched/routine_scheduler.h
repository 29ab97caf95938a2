#pragma once
// Runs the routines of one runtime. Each routine belongs to a component (its owner) and
// that component's object; the runtime stops them when the object is deactivated or
// destroyed. Nothing else cancels them.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/entity.h"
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
  // the used slots in start order, which is the order they resume in.
  struct Record {
    RoutineId id = 0;
    Routine::Handle handle;
    EntityId owner;
    EntityId owner_object;
    bool done = false;
    bool stop_requested = false;
    std::uint32_t generation = 0;
  };
  void Resume(std::size_t index);
  bool Ready(const Record& r) const;
  void ResumePhase(ResumePoint point);
  void Compact();
  Record* Find(RoutineId id);
  const Record* Find(RoutineId id) const;

  const Clock& clock_;
  SlotStore& store_;
  ErrorSink on_error_;
  std::vector<Record> records_;
  std::vector<std::uint32_t> order_;
  std::vector<std::uint32_t> free_;
  RoutineId running_ = 0;
  std::size_t running_index_ = 0;
  int resume_depth_ = 0;
  bool dirty_ = false;
};

}  // namespace eng
