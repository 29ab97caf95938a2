/*
 * Checks that WriteScreenShot stores the rendered screen as a picture below a given folder and
 * refuses names that lead elsewhere. Each test sets up a small screen and a camera, and writes
 * into a temporary folder.
 */
#include "app/screen_shot.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "engine/render/camera.h"
#include "engine/render/image_codec.h"
#include "engine/render/screen.h"
#include "engine/testing/engine_test.h"
#include "engine/testing/temp_folder.h"

namespace tiara {
namespace {

class ScreenShot : public eng::testing::EngineTest {};

TEST_F(ScreenShot, WritesWhatTheScreenShowsAsAPngBelowTheShotsFolder) {
  rt().Service<eng::Screen>().SetSize(40, 30);
  auto* camera = rt().CreateObject("cam")->AddComponent<eng::Camera>();
  camera->clear_flags = eng::CameraClear::SolidColor;
  // One plain colour makes any pixel a valid sample, so the middle one is enough below.
  camera->background_color = eng::Color(0, 0, 1, 1);
  eng::testing::TempFolder folder;
  std::string error;
  ASSERT_TRUE(WriteScreenShot(rt(), folder / "shots", "title/first.png", error)) << error;
  std::ifstream in(folder / "shots" / "title" / "first.png", std::ios::binary);
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
  const std::optional<eng::Image> picture = eng::DecodeImage(bytes);
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->Width(), 40);
  EXPECT_EQ(picture->Height(), 30);
  EXPECT_EQ(picture->GetPixel(20, 15), eng::Color(0, 0, 1, 1));
  // A path climbing out of the folder, an absolute path and an empty name must each fail with the
  // same kind of message.
  for (const char* outside : {"../escape.png", "/tmp/absolute.png", ""}) {
    EXPECT_FALSE(WriteScreenShot(rt(), folder / "shots", outside, error)) << outside;
    EXPECT_NE(error.find("is not a file name below"), std::string::npos) << error;
  }
  EXPECT_FALSE(std::filesystem::exists(folder / "escape.png"));
}

// `tiara play` writes its pictures into the working folder unless told otherwise.
TEST_F(ScreenShot, TheWorkingFolderTakesPicturesStraightIn) {
  rt().Service<eng::Screen>().SetSize(8, 8);
  rt().CreateObject("cam")->AddComponent<eng::Camera>();
  eng::testing::TempFolder folder;
  // The working folder belongs to the whole process, so it is remembered here and put back before
  // any check and before the temporary folder goes away.
  const std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(folder.Path());
  std::string error;
  const bool written = WriteScreenShot(rt(), ".", "here.png", error);
  std::filesystem::current_path(previous);
  EXPECT_TRUE(written) << error;
  EXPECT_TRUE(std::filesystem::is_regular_file(folder / "here.png"));
}

}  // namespace
}  // namespace tiara
