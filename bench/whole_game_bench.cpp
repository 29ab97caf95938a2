// The whole-game demo as a user runs it, and every scene's frames within it.
//
// BM_DemoProcess: the `tiara play` process from its start to its exit, timeline printed (to a
// file), with the demo's pictures and without. Budgets: at least 300 times real time with its
// pictures and 1,500 times without ("times_real_time"), a peak memory ("peak_mb") under 128 MB.
//
// BM_SceneFrames: the demo played in this process, each frame's time taken by the scene that was
// active; "<scene>_ms" is the scene's median frame, "<scene>_total_s" all its frames together
// (undrawn: where the play's time goes). With the screen drawn (on the worker pool, every 60th
// frame, only those counted) the budget is 8 ms a scene; without, 1 ms. A scene over its budget
// is named in the label.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/demo_script.h"
#include "app/game_host.h"
#include "app/scenario_runner.h"
#include "app/scenario_script.h"
#include "engine/render/render_system.h"
#include "engine/scene/scenes.h"
#include "engine/testing/temp_folder.h"
#include "tests/source_tree.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

constexpr double kProcessTimesRealTime[] = {1500, 300};  // without pictures, with them
constexpr double kPeakMb = 128;
constexpr double kFrameBudgetMs[] = {1, 8};  // without drawing, with it
constexpr int kDrawEvery = 60;

// The tiara program beside this benchmark's folder in the build tree.
std::filesystem::path TiaraProgram() {
  return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "app" / "tiara";
}

// The game time the run played, from the summary's "time  431.4 s played in ..." line.
double PlayedSeconds(const std::filesystem::path& output) {
  std::ifstream in(output);
  std::string line;
  double played = 0;
  while (std::getline(in, line))
    if (line.starts_with("time ")) std::istringstream(line.substr(5)) >> played;
  return played;
}

void BM_DemoProcess(benchmark::State& state) {
  const bool shots = state.range(0) != 0;
  const std::string program = TiaraProgram().string();
  eng::testing::TempFolder folder;
  const std::string out = (folder.Path() / "timeline.txt").string();
  const std::string pictures = (folder.Path() / "shots").string();
  std::vector<std::string> args = {program, "play"};
  if (shots) args.insert(args.end(), {"--shots", pictures});
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  double played = 0, wall = 0, peak_kb = 0;
  for (auto _ : state) {
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&files, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const auto start = Clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, program.c_str(), &files, nullptr, argv.data(), environ) != 0) {
      posix_spawn_file_actions_destroy(&files);
      state.SkipWithError(("cannot start " + program).c_str());
      return;
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    wall += std::chrono::duration<double>(Clock::now() - start).count();
    posix_spawn_file_actions_destroy(&files);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      state.SkipWithError("the demo failed");
      return;
    }
    played += PlayedSeconds(out);
    peak_kb = std::max(peak_kb, static_cast<double>(usage.ru_maxrss));
  }
  const double times = wall > 0 ? played / wall : 0;
  state.counters["times_real_time"] = times;
  state.counters["peak_mb"] = peak_kb / 1024.0;
  std::string verdict;
  if (times < kProcessTimesRealTime[shots]) verdict += "under " + std::to_string(int(kProcessTimesRealTime[shots])) + "x ";
  if (peak_kb / 1024.0 >= kPeakMb) verdict += "over 128 MB";
  state.SetLabel(verdict.empty() ? "within budget" : verdict);
}
BENCHMARK(BM_DemoProcess)->ArgName("shots")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_SceneFrames(benchmark::State& state) {
  const bool draw = state.range(0) != 0;
  std::map<std::string, std::vector<double>> frames;  // milliseconds, by scene
  for (auto _ : state) {
    eng::testing::TempFolder data;
    tiara::Trace trace;
    tiara::HostOptions options;
    options.content_dir = tiara::source_tree::kContentDir;
    options.data_dir = data.Path();
    tiara::GameHost host(options, trace);
    host.Launch();
    long frame = 0;
    auto last = Clock::now();
    host.SetAfterStep([&] {
      const bool drawn = draw && ++frame % kDrawEvery == 0;
      if (drawn) eng::RenderSystem::Of(host.rt()).RenderScreen();
      const auto now = Clock::now();
      if (!draw || drawn)
        frames[eng::Scenes::Of(host.rt()).ActiveSceneName()].push_back(std::chrono::duration<double, std::milli>(now - last).count());
      last = Clock::now();
    });
    tiara::ScriptError error;
    auto script = tiara::ParseScript(tiara::kDemoScript, error);
    tiara::ScenarioRunner runner(host, trace, [](const std::string&) {});
    runner.SkipShots();
    if (runner.Run(*script) != 0) {
      state.SkipWithError("the demo failed");
      return;
    }
  }
  std::string over;
  for (auto& [scene, times] : frames) {
    if (scene.starts_with("Loading") || times.empty()) continue;
    std::nth_element(times.begin(), times.begin() + static_cast<std::ptrdiff_t>(times.size() / 2), times.end());
    const double median = times[times.size() / 2];
    state.counters[scene + "_ms"] = median;
    if (!draw) {  // where the play's time goes: the scene's frames together, in seconds
      double total = 0;
      for (double t : times) total += t;
      state.counters[scene + "_total_s"] = total / 1e3;
    }
    if (median > kFrameBudgetMs[draw]) over += scene + " ";
  }
  state.SetLabel(over.empty() ? "every scene within budget" : "over budget: " + over);
}
BENCHMARK(BM_SceneFrames)->ArgName("draw")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace
