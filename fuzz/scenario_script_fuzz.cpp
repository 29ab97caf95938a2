// Scenario scripts as the runner reads them: parsing never crashes, and every number a parsed
// script carries is one the runner can convert.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/scenario_script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  tiara::ScriptError error;
  const auto script = tiara::ParseScript(text, error);
  if (!script) {
    if (error.line < 1) __builtin_trap();
    return 0;
  }
  for (const tiara::ScriptCommand& c : script->commands)
    for (const std::string& word : c.args)
      if (const auto number = tiara::ParseNumber(word); number && c.name == "wait" && !std::isfinite(*number))
        __builtin_trap();
  return 0;
}
