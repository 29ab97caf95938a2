#include "engine/platform/background_writes.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <semaphore>
#include <stdexcept>
#include <thread>

#include "engine/testing/engine_test.h"

namespace eng {
namespace {

// The work runs on real threads: a gate holds it until the test lets it go.
struct Gate {
  std::binary_semaphore open{0};
};

class BackgroundWritesTest : public testing::EngineTest {
 protected:
  BackgroundWrites& writes() { return rt().Service<BackgroundWrites>(); }
  // Queues work that waits at `gate` (when given), then notes `name` from the worker, and a
  // completion that notes it again on the main thread.
  void QueueNamed(const std::string& name, std::shared_ptr<Gate> gate = nullptr) {
    auto worker_log = worker_log_;
    writes().Queue(
        [gate, worker_log, name] {
          if (gate) gate->open.acquire();
          worker_log->push_back(name);
        },
        [this, name](std::exception_ptr error) {
          EXPECT_EQ(error, nullptr) << name;
          EXPECT_EQ(std::this_thread::get_id(), main_) << name;
          calls.Add(name);
        });
  }
  std::string WorkerOrder() const {
    std::string joined;
    for (const std::string& s : *worker_log_) joined += (joined.empty() ? "" : " ") + s;
    return joined;
  }
  void FramesUntilDone() {
    for (int i = 0; i < 100000 && writes().Pending() > 0; ++i) {
      std::this_thread::yield();
      Frames(1);
    }
  }

  std::thread::id main_ = std::this_thread::get_id();
  // Written by one worker at a time (the jobs never overlap), read once they have ended.
  std::shared_ptr<std::vector<std::string>> worker_log_ = std::make_shared<std::vector<std::string>>();
};

TEST_F(BackgroundWritesTest, JobsRunOneAfterAnotherAndCompleteInAFrameInTheirOrder) {
  auto first = std::make_shared<Gate>();
  QueueNamed("look", first);
  QueueNamed("record");
  QueueNamed("picture");
  Frames(3);
  EXPECT_EQ(calls.Joined(), "") << "the first still waits at its gate, and the others wait for it";
  EXPECT_EQ(writes().Pending(), 3);
  first->open.release();
  FramesUntilDone();
  EXPECT_EQ(WorkerOrder(), "look record picture");
  EXPECT_EQ(calls.Joined(), "look record picture");
}

TEST_F(BackgroundWritesTest, AFlushWaitsForEveryJobAndRunsTheirCompletions) {
  auto gate = std::make_shared<Gate>();
  QueueNamed("look", gate);
  writes().Queue([] {}, [this](std::exception_ptr) {
    calls.Add("record");
    QueueNamed("after the record");  // queued by a completion: flushed too
  });
  gate->open.release();
  writes().Flush();
  EXPECT_EQ(calls.Joined(), "look record after the record");
  EXPECT_EQ(writes().Pending(), 0);
}

TEST_F(BackgroundWritesTest, WhatTheWorkThrowsReachesItsCompletionAndTheNextJobStillRuns) {
  std::string failure;
  writes().Queue([] { throw std::runtime_error("disk full"); },
                 [&](std::exception_ptr error) {
                   try {
                     if (error) std::rethrow_exception(error);
                   } catch (const std::exception& e) {
                     failure = e.what();
                   }
                 });
  QueueNamed("next");
  writes().Flush();
  EXPECT_EQ(failure, "disk full");
  EXPECT_EQ(calls.Joined(), "next");
}

TEST_F(BackgroundWritesTest, InLockstepEveryJobCompletesAtTheStartOfTheNextFrameHoweverLongItsWorkTakes) {
  writes().SetLockstep(true);
  auto gate = std::make_shared<Gate>();
  QueueNamed("look", gate);
  QueueNamed("record");
  EXPECT_EQ(calls.Joined(), "");
  // The work is let go only well after the next frame has begun: that frame waits for it.
  std::thread late([gate] {
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    gate->open.release();
  });
  Frames(1);
  late.join();
  EXPECT_EQ(calls.Joined(), "look record");
  EXPECT_EQ(writes().Pending(), 0);
  // A job queued by a frame's scripts completes at the next frame's start, not in its own.
  QueueNamed("picture");
  EXPECT_EQ(calls.Joined(), "look record");
  Frames(1);
  EXPECT_EQ(calls.Joined(), "look record picture");
}

TEST_F(BackgroundWritesTest, TheRuntimesEndWaitsForTheRunningWorkAndRunsNoCompletion) {
  auto gate = std::make_shared<Gate>();
  auto ended = std::make_shared<std::atomic<bool>>(false);
  bool completed = false;
  rt().Service<BackgroundWrites>().Queue(
      [gate, ended] {
        gate->open.acquire();
        // Still writing when the runtime goes (the test goes on at once).
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        ended->store(true);
      },
      [&](std::exception_ptr) { completed = true; });
  auto queued_ran = std::make_shared<std::atomic<bool>>(false);
  rt().Service<BackgroundWrites>().Queue([queued_ran] { queued_ran->store(true); }, {});
  gate->open.release();
  Restart();  // as a kill does: the old runtime shuts down
  EXPECT_TRUE(ended->load()) << "the work under way ended before the runtime did";
  EXPECT_FALSE(completed);
  EXPECT_FALSE(queued_ran->load()) << "work not yet started is dropped, as a crash would";
}

}  // namespace
}  // namespace eng
