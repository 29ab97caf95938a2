// Decompression of a 10 MB LZMA-alone file to a file, by CryptUtils and, side by side, by
// `xz --format=lzma -d` on the same file; CryptUtils must be within 5 % of xz.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include <benchmark/benchmark.h>

#include "bench/process_cpu.h"
#include "engine/testing/temp_folder.h"
#include "services/crypto/crypt_utils.h"

namespace {

// Writes about 10 MB of generated JSON lines, packs them once with CryptUtils, then times two
// decompressors on that same packed file. Both benchmarks call Shared() before their timed loop,
// and its first call builds the files, so generation and compression are not measured. The folder
// member stands first because both paths are initialised from it.
struct Files {
  eng::testing::TempFolder folder;
  std::string plain = (folder / "bundle.json").string();
  std::string packed = (folder / "bundle.lzma").string();
  Files() {
    // Content-like text: compressible, not trivially.
    std::mt19937 random(5);
    std::ofstream out(plain, std::ios::binary);
    std::string line;
    for (std::size_t written = 0; written < 10u << 20; written += line.size()) {
      line = R"({"path": "UI/Atlas/Main)" + std::to_string(random() % 500) + R"(", "x": )" +
             std::to_string(random() % 2048) + R"(, "y": )" + std::to_string(random()) + "}\n";
      out << line;
    }
    // Closing flushes the stream; the compressor opens the file by path and would otherwise miss
    // the buffered tail.
    out.close();
    CryptUtils::CompressFileLZMA(plain, packed);
  }
};

Files& Shared() {
  static Files files;
  return files;
}

void BM_CryptUtilsDecompresses10MB(benchmark::State& state) {
  Files& f = Shared();
  const std::string out = (f.folder / "ours.out").string();
  ProcessCpu cpu(state);
  for (auto _ : state) CryptUtils::DecompressFileLZMA(f.packed, out);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * std::filesystem::file_size(f.plain)));
}
BENCHMARK(BM_CryptUtilsDecompresses10MB)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_XzDecompresses10MB(benchmark::State& state) {
  Files& f = Shared();
  // With -c xz keeps its input; without it, xz would delete the packed file after the first pass
  // and leave nothing for the next.
  const std::string command = "xz --format=lzma -d -c '" + f.packed + "' > '" + (f.folder / "xz.out").string() + "'";
  for (auto _ : state)
    if (std::system(command.c_str()) != 0) state.SkipWithError("xz failed (is xz-utils installed?)");
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * std::filesystem::file_size(f.plain)));
}
BENCHMARK(BM_XzDecompresses10MB)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
