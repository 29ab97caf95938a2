#pragma once
// How the framework reads its text resources by path: the text of a text asset ("words") and
// the values of a settings asset ("SettingAsset") as JSON text, each none when the resource
// does not exist. A per-run service (tests replace the readers); the framework's set-up
// installs readers over the engine's resources.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

struct FrameworkResourceTexts {
  using Reader = std::function<std::optional<std::string>(std::string_view resource_path)>;
  Reader text_asset;
  Reader settings_asset;
};

namespace eng {
class Runtime;
}

// Readers over the runtime's resources (eng::Resources): text assets and settings assets.
FrameworkResourceTexts EngineResourceTexts(eng::Runtime& rt);
