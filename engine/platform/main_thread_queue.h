#pragma once
// Work handed to the main thread from other threads (socket completions): posted from any
// thread, run at the start of the next frame, in posting order. Use it as a service:
// rt.Service<MainThreadQueue>(); threads keep its Inbox, which outlives the runtime (posts to
// an inbox whose runtime has gone are dropped).

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/core/runtime.h"

namespace eng {

class MainThreadQueue final : public FrameSystem {
 public:
  class Inbox {
   public:
    // Any thread. False when the runtime has gone and the work is dropped.
    bool Post(std::function<void()> work);

   private:
    friend class MainThreadQueue;
    std::mutex mutex_;
    std::vector<std::function<void()>> work_;
    bool closed_ = false;
  };

  explicit MainThreadQueue(Runtime& rt);
  ~MainThreadQueue() override;
  MainThreadQueue(const MainThreadQueue&) = delete;
  MainThreadQueue& operator=(const MainThreadQueue&) = delete;

  const std::shared_ptr<Inbox>& GetInbox() const { return inbox_; }
  // Runs what was posted so far (each guarded: a throw is logged and the rest still runs).
  void DeliverIncoming() override;

 private:
  Runtime& rt_;
  std::shared_ptr<Inbox> inbox_ = std::make_shared<Inbox>();
};

}  // namespace eng
