#include "engine/platform/worker_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <vector>

namespace eng {
namespace {

TEST(WorkerPool, RunsEveryJobOnceWhateverTheThreadCountAndNestedRunsInline) {
  for (int threads : {1, 3, 8}) {
    WorkerPool pool(threads);
    EXPECT_EQ(pool.Threads(), threads);
    for (int count : {0, 1, 7, 100}) {
      std::vector<std::atomic<int>> runs(static_cast<std::size_t>(count) * 4);
      pool.Run(count, [&](int i) {
        // A job that runs jobs of its own gets them done before it returns.
        pool.Run(4, [&](int k) { runs[static_cast<std::size_t>(i * 4 + k)]++; });
      });
      for (const auto& r : runs) EXPECT_EQ(r.load(), 1) << threads << " threads, " << count << " jobs";
    }
  }
}

TEST(WorkerPool, WhatAJobThrowsReachesTheCallerOnceAllJobsHaveEnded) {
  WorkerPool pool(4);
  std::atomic<int> ended{0};
  EXPECT_THROW(pool.Run(50,
                        [&](int i) {
                          ended++;
                          if (i == 17) throw std::runtime_error("job 17");
                        }),
               std::runtime_error);
  EXPECT_EQ(ended.load(), 50);
  // The pool is as good as new.
  std::atomic<int> again{0};
  pool.Run(10, [&](int) { again++; });
  EXPECT_EQ(again.load(), 10);
}

}  // namespace
}  // namespace eng
