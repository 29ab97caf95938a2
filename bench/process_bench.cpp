// The tiara program as a user runs it, each iteration a whole process (start, play, exit):
// `tiara --version`, the built-in demo with its pictures and without, and an hour of play
// on the home scene; and, inside one process, a shot of the home scene's screen.
// Budgets: `tiara --version` under 5 ms of CPU ("cpu_ms", the child's user and system time);
// the demo at least 300 times real time with its pictures and 1,500 times without
// ("times_real_time", game seconds over wall seconds) and under 128 MB at its peak; an hour
// of play under 64 MB at its peak ("peak_mb"); a shot (draw, convert, encode, write) under 8 ms wall on the pool and
// under 15 ms of CPU ("process_cpu_ms"). scripts/perf-budgets.py prints them all side by side.

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/game_host.h"
#include "app/screen_shot.h"
#include "bench/bench_host.h"
#include "bench/process_cpu.h"
#include "engine/testing/temp_folder.h"

extern char** environ;

namespace {

struct ProcessRun {
  bool ok = false;
  double wall_s = 0;
  double cpu_s = 0;   // user and system
  double peak_mb = 0;  // the most resident memory
};

// Runs the tiara program with `args`, its output thrown away.
ProcessRun RunTiara(const std::vector<std::string>& args) {
  std::vector<char*> argv{const_cast<char*>(TIARA_PROGRAM)};
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  ProcessRun run;
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, TIARA_PROGRAM, &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return run;
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid) return run;
  run.wall_s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) * 1e-6; };
  run.cpu_s = seconds(usage.ru_utime) + seconds(usage.ru_stime);
  run.peak_mb = double(usage.ru_maxrss) / 1024.0;
  run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return run;
}

// Each iteration one process; the counters are means over the iterations.
void Report(benchmark::State& state, double cpu_s, double peak_mb) {
  state.counters["cpu_ms"] = benchmark::Counter(cpu_s * 1e3, benchmark::Counter::kAvgIterations);
  state.counters["peak_mb"] = benchmark::Counter(peak_mb, benchmark::Counter::kAvgIterations);
}

void BM_VersionProcess(benchmark::State& state) {
  double cpu = 0, peak = 0;
  for (auto _ : state) {
    const ProcessRun run = RunTiara({"--version"});
    if (!run.ok) return state.SkipWithError("tiara --version failed");
    state.SetIterationTime(run.wall_s);
    cpu += run.cpu_s;
    peak += run.peak_mb;
  }
  Report(state, cpu, peak);
}
BENCHMARK(BM_VersionProcess)->Unit(benchmark::kMillisecond)->UseManualTime();

// The demo's game seconds, from the last event of a trace of one run.
double DemoGameSeconds() {
  static const double seconds = [] {
    eng::testing::TempFolder folder;
    const std::string trace = (folder.Path() / "trace.jsonl").string();
    if (!RunTiara({"play", "--quiet", "--trace", trace}).ok) return 0.0;
    std::ifstream in(trace);
    std::string line, last;
    while (std::getline(in, line))
      if (!line.empty()) last = line;
    return last.empty() ? 0.0 : nlohmann::json::parse(last).value("t", 0.0);
  }();
  return seconds;
}

void BM_DemoProcess(benchmark::State& state) {
  const bool with_shots = state.range(0) != 0;
  const double game = DemoGameSeconds();
  if (game <= 0) return state.SkipWithError("the demo did not run");
  eng::testing::TempFolder shots;
  double cpu = 0, peak = 0, wall = 0;
  for (auto _ : state) {
    std::vector<std::string> args{"play", "--quiet"};
    if (with_shots) args.insert(args.end(), {"--shots", shots.Path().string()});
    const ProcessRun run = RunTiara(args);
    if (!run.ok) return state.SkipWithError("tiara play failed");
    state.SetIterationTime(run.wall_s);
    wall += run.wall_s;
    cpu += run.cpu_s;
    peak += run.peak_mb;
  }
  Report(state, cpu, peak);
  const double times = game * double(state.iterations()) / wall;
  state.counters["times_real_time"] = times;
  const double budget = with_shots ? 300 : 1500;
  std::string verdict;
  if (times < budget) verdict += "under " + std::to_string(int(budget)) + "x ";
  if (peak / double(state.iterations()) >= 128) verdict += "over 128 MB";
  state.SetLabel(verdict.empty() ? "within budget" : verdict);
}
BENCHMARK(BM_DemoProcess)->ArgName("shots")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseManualTime();

// An hour of game time on the home scene, which polls the native layer all along.
void BM_HourProcess(benchmark::State& state) {
  eng::testing::TempFolder folder;
  const std::string script = (folder.Path() / "hour.tiara").string();
  std::ofstream(script) << "until-scene Main 30\nwait 3600\nexpect scene Main\n";
  double cpu = 0, peak = 0;
  for (auto _ : state) {
    const ProcessRun run = RunTiara({"play", "--quiet", "--script", script});
    if (!run.ok) return state.SkipWithError("the hour's script failed");
    state.SetIterationTime(run.wall_s);
    cpu += run.cpu_s;
    peak += run.peak_mb;
  }
  Report(state, cpu, peak);
}
BENCHMARK(BM_HourProcess)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

// A shot of the home scene's screen, as the scenario command writes it.
void BM_Shot(benchmark::State& state) {
  eng::testing::TempFolder data, shots;
  tiara::Trace trace;
  const tiara::HostOptions options = bench::GameOn(data.Path());
  tiara::GameHost host(options, trace);
  host.Launch();
  for (int i = 0; i < 300; ++i) host.Step(1.0f / 60.0f);  // the start-up, to the home scene
  std::string error;
  ProcessCpu cpu(state);
  for (auto _ : state)
    if (!tiara::WriteScreenShot(host.rt(), shots.Path(), "home.png", error)) return state.SkipWithError(error.c_str());
}
BENCHMARK(BM_Shot)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
