#pragma once
// What `tiara play` and `tiara window` set up alike before a run: the scenario to play and
// the data folder to play it on.

#include <filesystem>
#include <optional>
#include <string>

#include "app/scenario_script.h"

namespace tiara {

// The scenario at `path`, or the built-in demo when `path` is empty. None with `error` set
// (one line naming the file) when it cannot be read or parsed.
std::optional<Script> LoadScenario(const std::string& path, std::string& error);

// The data folder of a run: `given`, or a fresh temporary folder (`temporary` set) when
// empty. Empty when no folder could be made.
std::filesystem::path DataFolderFor(const std::string& given, bool& temporary);
// Removes a temporary data folder at the end of a run unless it is to be kept (then says
// where it is).
void EndDataFolder(const std::filesystem::path& data, bool temporary, bool keep);

}  // namespace tiara
