// First reads of the game's content: what a process pays for each file the first time it
// loads it (later loads find the file's parse in the content cache).

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/game_setup.h"
#include "app/register_types.h"
#include "engine/core/runtime.h"
#include "engine/res/check_content.h"
#include "engine/res/content_cache.h"
#include "engine/res/content_fault.h"
#include "engine/res/json_reader.h"
#include "engine/res/resources.h"
#include "tests/source_tree.h"

namespace eng {
namespace {

// Every JSON file of the content parsed once, from memory. Budget: under 15 ms for the lot
// (about 0.9 MB) on one core.
void BM_ParseContentJson(benchmark::State& state) {
  std::vector<std::string> files;
  std::size_t bytes = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(tiara::source_tree::kContentDir)) {
    if (entry.path().extension() != ".json") continue;
    std::ifstream in(entry.path(), std::ios::binary);
    files.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    bytes += files.back().size();
  }
  ContentFaults faults;
  for (auto _ : state) {
    for (const std::string& file : files) {
      std::optional<nlohmann::json> document = ParseJson(file, FileFaults{"bench", &faults});
      benchmark::DoNotOptimize(document);
    }
  }
  if (faults.Count() != 0) state.SkipWithError("a content file did not parse");
  state.counters["files"] = static_cast<double>(files.size());
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_ParseContentJson)->Unit(benchmark::kMillisecond);

// The whole content read and checked as `tiara check-content` does: every file read from
// disk, parsed, decoded and checked once, with nothing cached from an earlier read.
// Budget: under 80 ms on one core.
void BM_CheckAllContent(benchmark::State& state) {
  Runtime rt;
  rt.GetLog().SetEcho(false);
  tiara::RegisterAllTypes(rt.Types());
  tiara::InstallGame(rt);
  Resources::Of(rt).SetRoot(tiara::source_tree::kContentDir);
  std::size_t faults = 0;
  for (auto _ : state) {
    state.PauseTiming();
    rt.Service<ContentCache>().Clear();  // every iteration a first read
    state.ResumeTiming();
    faults = CheckContent(tiara::source_tree::kContentDir, rt).size();
  }
  if (faults != 0) state.SkipWithError("the content has faults");
}
BENCHMARK(BM_CheckAllContent)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace eng
