#pragma once
// A runtime whose file service has a fresh temporary folder as its persistent data folder.

#include <memory>
#include <string>

#include "engine/platform/files.h"
#include "engine/testing/engine_test.h"
#include "engine/testing/temp_folder.h"

namespace framework_test {

class DataFolderTest : public eng::testing::EngineTest {
 protected:
  DataFolderTest() {
    eng::Folders roots;
    roots.data = data.Path();
    files = &rt().GetServices().Install(std::make_unique<eng::Files>(roots));
  }

  eng::testing::TempFolder data;
  eng::Files* files = nullptr;
};

}  // namespace framework_test
