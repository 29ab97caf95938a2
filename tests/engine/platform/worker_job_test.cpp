/*
 * Checks a job that runs one function on a thread of its own and hands the outcome to whichever
 * thread polls it. The worker ends first, which IsFinished shows. A later Poll then runs the
 * completion, and IsDone turns true. Semaphores hold workers at known points, so the tests can
 * look at a job before, during and after its run without relying on timing.
 */
#include "engine/platform/worker_job.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <semaphore>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace eng {
namespace {

// Workers are real threads; the tests order them with semaphores and spin only on their flags.
template <class Pred>
void SpinUntil(Pred pred) {
  while (!pred()) std::this_thread::yield();
}

// Starts closed, and one release lets one acquire through. Shared pointers hold it, so a detached
// worker can still use it after the job object is gone.
struct Gate {
  std::binary_semaphore open{0};
};

TEST(WorkerJob, CompletionRunsOnceOnThePollingThreadWithItsOwnResult) {
  constexpr int kJobs = 4;
  std::vector<std::shared_ptr<Gate>> gates;
  std::vector<std::unique_ptr<WorkerJob>> jobs;
  std::vector<std::string> completed(kJobs);
  std::vector<std::thread::id> completion_threads(kJobs);
  for (int i = 0; i < kJobs; ++i) {
    auto gate = std::make_shared<Gate>();
    // Shared by the worker, which fills it, and the completion, which reads it after the worker
    // has ended, so it needs no lock.
    auto result = std::make_shared<std::string>();
    gates.push_back(gate);
    jobs.push_back(std::make_unique<WorkerJob>(
        [gate, result, i] {
          gate->open.acquire();
          *result = "digest " + std::to_string(i);
        },
        [&, result, i](std::exception_ptr error) {
          EXPECT_EQ(error, nullptr);
          completed[i] = *result;
          completion_threads[i] = std::this_thread::get_id();
        }));
  }
  for (auto& job : jobs) {
    // Polling a job that is still running returns false at once. If it waited, the test would
    // hang, since the gates open after this loop.
    EXPECT_FALSE(job->Poll());  // still waiting at its gate
    EXPECT_FALSE(job->IsFinished());
    EXPECT_FALSE(job->IsDone());
  }
  for (auto& gate : gates) gate->open.release();
  for (int i = 0; i < kJobs; ++i) {
    // Waits for the worker to end without polling, so the first Poll below is the one that runs
    // the completion.
    SpinUntil([&] { return jobs[i]->IsFinished(); });
    EXPECT_TRUE(jobs[i]->Poll());
    EXPECT_TRUE(jobs[i]->IsDone());
    EXPECT_FALSE(jobs[i]->Poll());  // the completion runs once
    EXPECT_EQ(completed[i], "digest " + std::to_string(i));
    EXPECT_EQ(completion_threads[i], std::this_thread::get_id());
  }
}

TEST(WorkerJob, AThrowingWorkerStillFinishesAndHandsTheErrorToTheCompletion) {
  std::string message;
  bool called = false;
  WorkerJob job([] { throw std::runtime_error("input file missing"); },
                [&](std::exception_ptr error) {
                  called = true;
                  // A failed ASSERT returns from this lambda alone. It keeps a null pointer from
                  // reaching rethrow_exception.
                  ASSERT_NE(error, nullptr);
                  try {
                    std::rethrow_exception(error);
                  } catch (const std::runtime_error& e) {
                    message = e.what();
                  }
                });
  SpinUntil([&] { return job.IsFinished(); });
  EXPECT_TRUE(job.Poll());
  EXPECT_TRUE(called);
  EXPECT_EQ(message, "input file missing");

  // Throws an int, which is no std::exception, and has no completion to receive it. The job must
  // still finish, and Poll still reports true.
  WorkerJob no_completion([] { throw 42; });
  SpinUntil([&] { return no_completion.IsFinished(); });
  EXPECT_TRUE(no_completion.Poll());
}

TEST(WorkerJob, AnOwnerDestroyedMidRunDetachesTheWorkerAndNothingCompletes) {
  // The counter is shared by all jobs of the process, so the test compares against this starting
  // value rather than zero.
  const int before = WorkerJob::RunningWorkers();
  auto gate = std::make_shared<Gate>();
  auto work_done = std::make_shared<std::atomic<bool>>(false);
  bool completed = false;
  {
    auto owner = std::make_unique<WorkerJob>(
        [gate, work_done] {
          gate->open.acquire();
          work_done->store(true);
        },
        [&](std::exception_ptr) { completed = true; });
    EXPECT_EQ(WorkerJob::RunningWorkers(), before + 1);
    // Must return while the worker is blocked. A join here would deadlock, because the gate opens
    // after the owner is gone.
    owner.reset();  // the worker is parked at its gate
  }
  gate->open.release();
  // With no job object left to ask, the counter is the sign that the detached worker has ended.
  SpinUntil([&] { return WorkerJob::RunningWorkers() == before; });
  EXPECT_TRUE(work_done->load());
  EXPECT_FALSE(completed);
}

TEST(WorkerJob, AnOwnerDestroyedAfterTheWorkerEndedJoinsWithoutCompleting) {
  bool completed = false;
  {
    WorkerJob job([] {}, [&](std::exception_ptr) { completed = true; });
    // The worker has ended but nobody polls, so the destructor meets a finished job whose
    // completion is still due and must drop it.
    SpinUntil([&] { return job.IsFinished(); });
  }
  EXPECT_FALSE(completed);
}

}  // namespace
}  // namespace eng
