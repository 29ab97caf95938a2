#pragma once
// CPU time of the whole process over a benchmark's loop, for work that runs on the worker
// pool: such a benchmark's "Time" is wall time and its "CPU" column counts the timing thread
// alone, so the counter "process_cpu_ms" (a mean per iteration) says what every thread spent.
// Make it just before the loop; it reports when it goes.

#include <benchmark/benchmark.h>

#include <ctime>

class ProcessCpu {
 public:
  explicit ProcessCpu(benchmark::State& state) : state_(state), start_(Now()) {}
  ~ProcessCpu() {
    state_.counters["process_cpu_ms"] = benchmark::Counter((Now() - start_) * 1e3, benchmark::Counter::kAvgIterations);
  }
  ProcessCpu(const ProcessCpu&) = delete;
  ProcessCpu& operator=(const ProcessCpu&) = delete;

 private:
  static double Now() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
  }
  benchmark::State& state_;
  double start_;
};
