#pragma once
// The native layer of a tiara run: the desktop answers, except for the query codes a
// scenario has scripted (`native-answer CODE TEXT`, "-" for no answer).

#include <map>
#include <optional>
#include <string>

#include "engine/platform/desktop_native_layer.h"

namespace tiara {

class ScenarioNativeLayer : public eng::DesktopNativeLayer {
 public:
  using Overrides = std::map<int, std::optional<std::string>>;
  ScenarioNativeLayer(eng::Folders folders, const Overrides& overrides)
      : DesktopNativeLayer(std::move(folders)), overrides_(overrides) {}

 protected:
  std::optional<std::string> OnQuery(const eng::NativeTraffic& call) override {
    auto it = overrides_.find(call.code);
    if (it != overrides_.end()) return it->second;
    return DesktopNativeLayer::OnQuery(call);
  }

 private:
  const Overrides& overrides_;  // the host's, kept across relaunches
};

}  // namespace tiara
