/*
 * Gets a run's script and data folder ready and clears up after it. Script text, from a file or
 * the built-in demo, goes through the same parser. The `temporary` flag that DataFolderFor sets
 * must reach EndDataFolder, because it alone keeps a folder the caller named from being deleted.
 */
#include "app/run_setup.h"

#include <stdlib.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "app/demo_script.h"

namespace tiara {

std::optional<Script> LoadScenario(const std::string& path, std::string& error) {
  std::string text = DemoScript();
  if (!path.empty()) {
    std::error_code ec;
    std::ifstream in;
    // A directory can open as a stream on some platforms and fail only when read, so it is ruled
    // out first.
    if (std::filesystem::is_regular_file(path, ec)) in.open(path, std::ios::binary);
    std::stringstream buffer;
    // An empty file sets the fail state on `buffer`, not on `in`, so it still reaches the parser
    // as empty text.
    if (in.is_open()) buffer << in.rdbuf();
    if (!in.is_open() || in.bad()) {
      error = "tiara: cannot read the script " + path + " (" +
              (std::filesystem::exists(path, ec) ? "not a readable file" : "no such file") + ")";
      return std::nullopt;
    }
    text = buffer.str();
  }
  ScriptError parse_error;
  auto script = ParseScript(text, parse_error);
  if (!script) error = (path.empty() ? std::string("demo") : path) + ":" + parse_error.Text();
  return script;
}

std::filesystem::path DataFolderFor(const std::string& given, bool& temporary) {
  temporary = given.empty();
  if (!temporary) return given;
  std::string pattern = (std::filesystem::temp_directory_path() / "tiara-data-XXXXXX").string();
  // mkdtemp writes the chosen name over the X's in place, so `pattern` then holds the real path.
  if (!mkdtemp(pattern.data())) return {};
  return pattern;
}

void EndDataFolder(const std::filesystem::path& data, bool temporary, bool keep) {
  if (temporary && !keep) {
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
  } else if (temporary) {
    std::printf("data folder kept: %s\n", data.string().c_str());
  }
}

}  // namespace tiara
