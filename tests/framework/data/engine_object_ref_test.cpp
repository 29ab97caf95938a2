// A reference to a resource is written as its path and kind, so the written form reads back
// to the same resource.
#include "framework/data/engine_object_ref.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/res/resources.h"
#include "engine/testing/temp_folder.h"
#include "tests/framework/framework_test_util.h"

namespace {

// Object paths are not what this test reads.
class NoObjects : public eng::FieldContext {
 public:
  void DeferObject(const std::string&, std::function<void(eng::Object*)>) override {}
};

class EngineObjectRefTest : public framework_test::FrameworkTest {};

TEST_F(EngineObjectRefTest, AResourceIsWrittenAsItsPathAndKindAndReadsBack) {
  eng::testing::TempFolder content;
  std::filesystem::create_directories(content / "Notes");
  std::ofstream(content / "Notes/hello.txt") << "hi";
  eng::Resources::Of(rt()).SetRoot(content.Path());
  eng::Asset* text = eng::Resources::Of(rt()).Load("Notes/hello", "text");
  ASSERT_NE(text, nullptr);

  EngineObjectRef ref(text);
  const nlohmann::json written = eng::FieldCodec<EngineObjectRef>::Write(ref);
  EXPECT_EQ(written, (nlohmann::json{{"asset", "Notes/hello"}, {"kind", "text"}}));

  EngineObjectRef back;
  NoObjects ctx;
  std::string error;
  ASSERT_TRUE(eng::FieldCodec<EngineObjectRef>::Read(back, written, ctx, error)) << error;
  EXPECT_EQ(back.Get(), text);
}

}  // namespace
