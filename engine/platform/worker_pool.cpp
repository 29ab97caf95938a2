/*
 * Spreads numbered jobs over waiting threads and the calling thread. Run publishes a batch under
 * the mutex and wakes the workers; they and the caller then draw indices from one shared counter
 * in Drain. The mutex guards all batch state but is released while a job runs.
 */
#include "engine/platform/worker_pool.h"

#include <algorithm>

namespace eng {
namespace {
thread_local bool t_in_job = false;

void RunInline(int count, const std::function<void(int)>& job) {
  for (int i = 0; i < count; ++i) job(i);
}
}  // namespace

WorkerPool::WorkerPool(int threads) {
  for (int i = 1; i < threads; ++i) workers_.emplace_back([this] { WorkerLoop(); });
}

WorkerPool::~WorkerPool() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  for (std::thread& t : workers_) t.join();
}

// hardware_concurrency may report 0; the clamp makes that 1, so no worker starts and Run stays on
// the caller.
WorkerPool& WorkerPool::Shared() {
  // A hardware resource of the process, not state of a run: every runtime shares it.
  static WorkerPool pool(std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, 8));
  return pool;
}

void WorkerPool::Run(int count, const std::function<void(int)>& job) {
  if (count <= 0) return;
  if (workers_.empty() || count == 1 || t_in_job) {
    RunInline(count, job);
    return;
  }
  bool taken = false;
  {
    std::lock_guard lock(mutex_);
    taken = !busy_;
    if (taken) {
      busy_ = true;
      job_ = &job;
      count_ = count;
      next_ = 0;
      unfinished_ = count;
      error_ = nullptr;
      ++batch_;
    }
  }
  if (!taken) {  // another thread's batch is under way: not worth waiting for
    RunInline(count, job);
    return;
  }
  wake_.notify_all();
  Drain();
  std::exception_ptr error;
  {
    std::unique_lock lock(mutex_);
    // Workers use the caller's job through a pointer, so Run must not return before the last one
    // ends.
    finished_.wait(lock, [this] { return unfinished_ == 0; });
    job_ = nullptr;
    busy_ = false;
    error = error_;
    error_ = nullptr;
  }
  if (error) std::rethrow_exception(error);
}

void WorkerPool::Drain() {
  std::unique_lock lock(mutex_);
  while (job_ && next_ < count_) {
    const int index = next_++;
    const std::function<void(int)>& job = *job_;
    lock.unlock();
    std::exception_ptr error;
    t_in_job = true;
    try {
      job(index);
    } catch (...) {
      error = std::current_exception();
    }
    t_in_job = false;
    lock.lock();
    if (error && !error_) error_ = error;
    // Counted after the job, since drawn is not ended: with 3 jobs, next_ can be 3 while
    // unfinished_ is still 1.
    if (--unfinished_ == 0) finished_.notify_all();
  }
}

void WorkerPool::WorkerLoop() {
  unsigned seen = 0;
  for (;;) {
    {
      std::unique_lock lock(mutex_);
      // Comparing batch_ with seen keeps a worker from re-entering a batch it has already drained.
      wake_.wait(lock, [&] { return stopping_ || (job_ && batch_ != seen && next_ < count_); });
      if (stopping_) return;
      seen = batch_;
    }
    Drain();
  }
}

}  // namespace eng
