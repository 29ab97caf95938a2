#pragma once
// One function run on a thread of its own, watched from the main thread: the owner polls once
// a frame and the completion runs there, on the owner's thread, once the worker has ended.

#include <exception>
#include <functional>
#include <memory>
#include <thread>

namespace eng {

class WorkerJob {
 public:
  using Work = std::function<void()>;
  // error is null when the work returned, else what it threw.
  using Completion = std::function<void(std::exception_ptr error)>;

  // Starts the work at once. The work must own (or share) everything it touches: it may
  // outlive this object. If no thread can be started, the job finishes with that error.
  explicit WorkerJob(Work work, Completion completion = {});
  // A finished worker is joined. A running one is detached and ends on its own; its
  // completion never runs.
  ~WorkerJob();
  WorkerJob(const WorkerJob&) = delete;
  WorkerJob& operator=(const WorkerJob&) = delete;

  // The worker has ended, normally or by an exception.
  bool IsFinished() const;
  // Blocks until the worker has ended (the completion still waits for Poll).
  void Wait() const;
  // The completion has run (a polled job is done; routines wait on this).
  bool IsDone() const { return done_; }

  // Main thread, once a frame: the first call that finds the worker finished joins it, runs the
  // completion and returns true. Every other call returns false.
  bool Poll();

  // Workers started and not yet ended, detached ones included, in the whole process.
  static int RunningWorkers();

 private:
  struct State;

  std::shared_ptr<State> state_;
  std::thread thread_;
  Completion completion_;
  bool done_ = false;
};

}  // namespace eng
