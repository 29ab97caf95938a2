// The catalogue's costs: building all six tables from their rows, and lookups by key.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "catalogue/default_dressup_template.h"
#include "catalogue/dressup_template.h"
#include "catalogue/role_template.h"
#include "catalogue/scroll_item_template.h"
#include "catalogue/sound_template.h"
#include "catalogue/strings_template.h"

namespace {

// Fills a local table instead of going through T::Dic(), so each call pays for the full build. The
// row count gives the caller a result to hold on to.
template <class T>
std::size_t BuildFresh() {
  CatalogueTable<T> table(T::kTableName);
  T::FillTable(table);
  return table.size();
}

void BM_BuildAllSixTables(benchmark::State& state) {
  for (auto _ : state) {
    std::size_t rows = BuildFresh<ScrollItemTemplate>() + BuildFresh<DressupTemplate>() +
                       BuildFresh<SoundTemplate>() + BuildFresh<DefaultDressupTemplate>() +
                       BuildFresh<RoleTemplate>() + BuildFresh<StringsTemplate>();
    // Using the sum of the rows keeps the optimiser from dropping the builds as unused work.
    benchmark::DoNotOptimize(rows);
  }
}
BENCHMARK(BM_BuildAllSixTables)->Unit(benchmark::kMicrosecond);

// Every key of a table, so that lookups walk the whole key set rather than one hot entry.
template <class T>
std::vector<std::string> AllKeys() {
  std::vector<std::string> keys;
  for (const T& row : T::Dic()) keys.push_back(row.key);
  return keys;
}

template <class T>
void BM_TemOneKey(benchmark::State& state) {
  // The keys are copied before the loop, so neither the copying nor the walk through Dic() is
  // timed. The table must have at least one row, since keys[0] is read first.
  const std::vector<std::string> keys = AllKeys<T>();
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(T::Tem(keys[i]));
    // Wrapping by comparison avoids a division in each iteration, which would weigh on so short a
    // measurement.
    if (++i == keys.size()) i = 0;
  }
}
BENCHMARK(BM_TemOneKey<RoleTemplate>);
BENCHMARK(BM_TemOneKey<SoundTemplate>);
BENCHMARK(BM_TemOneKey<DressupTemplate>);
BENCHMARK(BM_TemOneKey<ScrollItemTemplate>);

// The key is given as two arguments, and the same pair is looked up each time, so this does not
// walk the table as the benchmark above does.
void BM_TemTwoParts(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(SoundTemplate::Tem("P008", "001_1"));
}
BENCHMARK(BM_TemTwoParts);

// This measures a miss only as long as no row has the key Facepaint_19; pick another if the
// catalogue gains it.
void BM_TemMissingKey(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(ScrollItemTemplate::Tem("Facepaint_19"));
}
BENCHMARK(BM_TemMissingKey);

// Reported in microseconds, while the single lookups above keep the library's default of
// nanoseconds.
void BM_LisWholeTable(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(ScrollItemTemplate::Lis("Brow_01"));
}
BENCHMARK(BM_LisWholeTable)->Unit(benchmark::kMicrosecond);

}  // namespace
