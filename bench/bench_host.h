#pragma once
// What every benchmark that plays the game starts from: the game's own content, progress kept
// in a folder of the benchmark's.

#include <filesystem>

#include "app/game_host.h"
#include "tests/source_tree.h"

namespace bench {

inline tiara::HostOptions GameOn(const std::filesystem::path& data) {
  tiara::HostOptions options;
  options.content_dir = tiara::source_tree::kContentDir;
  options.data_dir = data;
  return options;
}

}  // namespace bench
