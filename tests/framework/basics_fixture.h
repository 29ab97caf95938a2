#pragma once
// A runtime with the framework's types and a content root of the test's own, written from
// (file, text) pairs, so scenes and templates can be loaded by name.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/res/resources.h"
#include "engine/scene/scenes.h"
#include "engine/testing/engine_test.h"
#include "engine/testing/temp_folder.h"
#include "framework/app/framework_types.h"

namespace basics_test {

class BasicsTest : public eng::testing::EngineTest {
 protected:
  BasicsTest() { RegisterFrameworkTypes(rt().Types()); }

  // Writes the files below a fresh content root and reads resources from there.
  void Content(const std::vector<std::pair<std::string, std::string>>& files) {
    for (const auto& [file, text] : files) {
      std::filesystem::create_directories((content / file).parent_path());
      std::ofstream(content / file) << text;
    }
    eng::Resources::Of(rt()).SetRoot(content.Path());
  }
  // Records of that level whose text holds `text`.
  std::size_t Logged(eng::LogLevel level, std::string_view text) {
    std::size_t n = 0;
    for (const eng::LogRecord& r : log().Records())
      if (r.level == level && r.text.find(text) != std::string::npos) ++n;
    return n;
  }
  eng::Scenes& scenes() { return eng::Scenes::Of(rt()); }
  // Loads a scene plainly and runs the frame in which it takes effect.
  void LoadScene(const std::string& name) {
    ASSERT_TRUE(scenes().LoadScene(name));
    Frames(1);
  }

  eng::testing::TempFolder content;
};

}  // namespace basics_test
