// The cost of the saves the game makes all the time: a few changed keys in a full store.

#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/platform/preferences.h"
#include "engine/testing/temp_folder.h"

namespace {

// Times Preferences::Save after small and large changes, each in a temporary folder of its own.
// The first benchmark saves 1,000 keys before the loop, then changes ten per iteration; the second
// rewrites a single 1 MB string.
void BM_SaveTenChangedOfAThousand(benchmark::State& state) {
  eng::testing::TempFolder dir;
  eng::Preferences prefs(dir.Path());
  std::vector<std::string> keys;
  for (int i = 0; i < 1000; ++i) {
    keys.push_back("IsNewSign_Item_" + std::to_string(i));
    prefs.SetInt(keys.back(), 1);
  }
  if (!prefs.Save()) state.SkipWithError("the first save failed");
  int round = 0;
  for (auto _ : state) {
    ++round;
    // The window of ten keys moves on each round: round 1 sets keys 10 to 19, round 100 wraps to 0
    // to 9.
    for (int i = 0; i < 10; ++i) prefs.SetInt(keys[(round * 10 + i) % keys.size()], round);
    if (!prefs.Save()) state.SkipWithError("a save failed");
  }
}
BENCHMARK(BM_SaveTenChangedOfAThousand)->Unit(benchmark::kMicrosecond);

void BM_SaveOneMegabyteValue(benchmark::State& state) {
  eng::testing::TempFolder dir;
  eng::Preferences prefs(dir.Path());
  std::string value(1024 * 1024, 'x');
  for (auto _ : state) {
    // Changes the first letter every time, x to q to j and so on, so no save sees the value of the
    // one before.
    value[0] = static_cast<char>('a' + value[0] % 26);
    prefs.SetString("more_game_texs", value);
    if (!prefs.Save()) state.SkipWithError("a save failed");
  }
}
BENCHMARK(BM_SaveOneMegabyteValue)->Unit(benchmark::kMillisecond);

}  // namespace
