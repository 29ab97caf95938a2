#pragma once
// Saved progress written off the frame's thread: each job's work runs on a worker thread, the
// jobs one at a time in the order they were queued (a later write never overtakes an earlier
// one), and each job's completion runs on the main thread, at the start of the first frame
// after its work has ended. Use it as a service: rt.Service<BackgroundWrites>().
//
// In lockstep, each frame starts by waiting for the work queued before it: every completion
// runs at the start of the frame after its job was queued, however slow the disk or busy the
// machine, so a headless run repeats frame for frame. A window keeps the writes off its frames.
//
// A quit calls Flush, so that nothing queued is lost. A kill (or a runtime that ends without
// a flush) waits only for the work under way to end, as a crash would cut it short: queued
// work is dropped and no completion runs, so what the work writes must be atomic.

#include <deque>
#include <exception>
#include <functional>
#include <memory>

#include "engine/core/runtime.h"
#include "engine/platform/worker_job.h"

namespace eng {

class BackgroundWrites final : public FrameSystem {
 public:
  // Runs on a worker: owns (or shares) everything it touches and logs nothing (the log is
  // the main thread's); a failure is thrown, and reaches the completion.
  using Work = std::function<void()>;
  // Main thread; `error` is null when the work returned, else what it threw.
  using Completion = std::function<void(std::exception_ptr error)>;

  explicit BackgroundWrites(Runtime& rt);
  ~BackgroundWrites() override;
  BackgroundWrites(const BackgroundWrites&) = delete;
  BackgroundWrites& operator=(const BackgroundWrites&) = delete;

  void Queue(Work work, Completion completion);
  // Queued or running jobs whose completion has not run yet.
  int Pending() const { return static_cast<int>(queue_.size()) + (running_ ? 1 : 0); }
  // Main thread: waits for every job and runs their completions, in order. A completion that
  // queues more work is waited for too; called from a completion, it does nothing.
  void Flush();
  // Runs the completion of a job that has ended and starts the next one; in lockstep, of
  // every job queued so far.
  void DeliverIncoming() override;
  void SetLockstep(bool on) { lockstep_ = on; }

 private:
  struct Job {
    Work work;
    Completion completion;
  };
  void StartNext();
  // Joins a finished worker and runs its completion; false while it still runs.
  bool Finish();

  Runtime& rt_;
  std::deque<Job> queue_;
  std::unique_ptr<WorkerJob> running_;
  bool completing_ = false;  // a completion is running (inside WorkerJob::Poll)
  bool lockstep_ = false;
};

}  // namespace eng
