/*
 * Collects work posted from other threads under a mutex and runs it in batches from
 * DeliverIncoming, until the destructor closes the inbox.
 */
#include "engine/platform/main_thread_queue.h"

namespace eng {

bool MainThreadQueue::Inbox::Post(std::function<void()> work) {
  std::lock_guard lock(mutex_);
  if (closed_) return false;
  work_.push_back(std::move(work));
  return true;
}

MainThreadQueue::MainThreadQueue(Runtime& rt) : rt_(rt) { rt_.AddSystem(this, SystemOrder::Native); }

MainThreadQueue::~MainThreadQueue() {
  rt_.RemoveSystem(this);
  std::lock_guard lock(inbox_->mutex_);
  inbox_->closed_ = true;
  inbox_->work_.clear();
}

void MainThreadQueue::DeliverIncoming() {
  std::vector<std::function<void()>> due;
  {
    // Held only for the swap, so running work can post again without deadlock; that lands in the
    // next batch.
    std::lock_guard lock(inbox_->mutex_);
    due.swap(inbox_->work_);
  }
  for (auto& work : due) rt_.Guard("work handed to the main thread", work);
}

}  // namespace eng
