#pragma once
// A fixed set of threads for data-parallel work that the caller waits for (bands of a
// picture, strips of a PNG). Jobs are numbered; how they are spread over the threads never
// changes what they compute, so results must depend on the job number alone.

#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace eng {

class WorkerPool {
 public:
  // `threads` counts the caller: 1 runs every job on the calling thread.
  explicit WorkerPool(int threads);
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  // The process's pool, one thread per core (at most 8), made on first use.
  static WorkerPool& Shared();

  int Threads() const { return static_cast<int>(workers_.size()) + 1; }

  // Runs job(0) .. job(count - 1) and returns when all have ended; the caller takes part.
  // What the first failing job threw is rethrown once all have ended. A job that itself
  // calls Run, or a Run while another is under way, runs its jobs on the calling thread.
  void Run(int count, const std::function<void(int)>& job);

 private:
  void WorkerLoop();
  // Takes and runs jobs of the current batch until none is left.
  void Drain();

  std::vector<std::thread> workers_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable finished_;
  const std::function<void(int)>* job_ = nullptr;
  int count_ = 0;
  int next_ = 0;
  int unfinished_ = 0;
  unsigned batch_ = 0;
  bool busy_ = false;
  bool stopping_ = false;
  std::exception_ptr error_;
};

}  // namespace eng
