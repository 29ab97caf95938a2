#include "engine/platform/worker_job.h"

#include <atomic>

namespace eng {
namespace {
std::atomic<int> g_running_workers{0};
}  // namespace

// Shared by the owner and the worker, so that whichever of them goes last frees it.
struct WorkerJob::State {
  std::atomic<bool> finished{false};
  std::exception_ptr error;  // written by the worker before `finished` is set
};

WorkerJob::WorkerJob(Work work, Completion completion)
    : state_(std::make_shared<State>()), completion_(std::move(completion)) {
  g_running_workers.fetch_add(1);
  try {
    thread_ = std::thread([state = state_, work = std::move(work)]() mutable {
      try {
        work();
      } catch (...) {
        state->error = std::current_exception();
      }
      // The work's captures die here, on the worker, before anyone is told it has ended.
      work = nullptr;
      state->finished.store(true, std::memory_order_release);
      state->finished.notify_all();
      state.reset();
      g_running_workers.fetch_sub(1);
    });
  } catch (...) {
    state_->error = std::current_exception();
    state_->finished.store(true, std::memory_order_release);
    g_running_workers.fetch_sub(1);
  }
}

WorkerJob::~WorkerJob() {
  if (!thread_.joinable()) return;
  if (IsFinished())
    thread_.join();
  else
    thread_.detach();
}

bool WorkerJob::IsFinished() const { return state_->finished.load(std::memory_order_acquire); }

void WorkerJob::Wait() const { state_->finished.wait(false, std::memory_order_acquire); }

bool WorkerJob::Poll() {
  if (done_ || !IsFinished()) return false;
  if (thread_.joinable()) thread_.join();
  done_ = true;
  if (completion_) {
    Completion completion = std::move(completion_);
    completion(state_->error);
  }
  return true;
}

int WorkerJob::RunningWorkers() { return g_running_workers.load(); }

}  // namespace eng
