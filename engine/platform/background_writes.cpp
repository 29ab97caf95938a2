#include "engine/platform/background_writes.h"

namespace eng {

BackgroundWrites::BackgroundWrites(Runtime& rt) : rt_(rt) { rt_.AddSystem(this, SystemOrder::Native); }

BackgroundWrites::~BackgroundWrites() {
  rt_.RemoveSystem(this);
  queue_.clear();
  // No write may outlive the runtime (a relaunch in the same process would race it).
  if (running_) running_->Wait();
}

void BackgroundWrites::Queue(Work work, Completion completion) {
  queue_.push_back(Job{std::move(work), std::move(completion)});
  if (!running_) StartNext();
}

void BackgroundWrites::StartNext() {
  if (queue_.empty()) return;
  Job job = std::move(queue_.front());
  queue_.pop_front();
  running_ = std::make_unique<WorkerJob>(
      std::move(job.work), [this, completion = std::move(job.completion)](std::exception_ptr error) {
        if (completion) rt_.Guard("a background write's completion", [&] { completion(error); });
      });
}

bool BackgroundWrites::Finish() {
  if (!running_ || completing_) return false;
  completing_ = true;
  const bool ended = running_->Poll();
  completing_ = false;
  if (!ended) return false;
  running_.reset();
  StartNext();
  return true;
}

void BackgroundWrites::DeliverIncoming() {
  if (lockstep_) {
    Flush();
    return;
  }
  while (Finish()) {
  }
}

void BackgroundWrites::Flush() {
  if (completing_) return;  // from a completion: the jobs after it are flushed by the caller's loop
  while (running_) {
    running_->Wait();
    Finish();
  }
}

}  // namespace eng
