#pragma once
// The fixture of the particle component tests: the widget fixture's run (framework, sound
// player with every clip of the sound table) with the particle types, templates of its own
// written to a content folder, and a secure random source the test scripts.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/fx/fx_types.h"
#include "engine/fx/particle_system.h"
#include "engine/res/instantiate.h"
#include "engine/res/resources.h"
#include "engine/testing/temp_folder.h"
#include "tests/widgets/widget_fixture.h"
#include "toolkit/toolkit_types.h"

namespace particles_test {

class ParticlesTest : public widget_test::WidgetTest {
 protected:
  ParticlesTest() {
    eng::RegisterFxTypes(rt().Types());
    RegisterToolkitTypes(rt().Types());
    rt().GetSecureRandom().SetSource([this] { return next_draw; });
  }

  // Writes templates ("<path>.template.json" text pairs) and reads resources from there.
  void Templates(const std::vector<std::pair<std::string, std::string>>& files) {
    for (const auto& [path, text] : files) {
      std::filesystem::create_directories((content.Path() / path).parent_path());
      std::ofstream(content.Path() / (path + ".template.json")) << text;
    }
    eng::Resources::Of(rt()).SetRoot(content.Path());
  }
  eng::Object* Make(const std::string& path, eng::Object* parent = nullptr) {
    eng::Object* o = eng::Instantiate(rt(), path, parent);
    EXPECT_NE(o, nullptr) << path;
    return o;
  }

  std::uint32_t next_draw = 0;  // what every draw of the secure source gives
  eng::testing::TempFolder content;
};

// A looping system at `rate` a second, with the fade and self-destruction components.
inline std::string FadingTrail(float rate, const std::string& extra = "") {
  return R"({"name": "Trail", "components": [{"type": "ParticleSystem", "rateOverTime": )" + std::to_string(rate) +
         R"(, "startLifetime": 0.3}, {"type": "ParticleControlFade"}, {"type": "AutoDestructParticleSystem"})" + extra +
         "]}";
}

}  // namespace particles_test
