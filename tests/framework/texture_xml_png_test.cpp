// PNG files of the persistent data folder, as GameUtils' texture helpers store them.
#include <gtest/gtest.h>

#include "engine/render/image_codec.h"
#include "engine/testing/engine_test.h"
#include "framework/persistent_files.h"
#include "tests/framework/data_folder_fixture.h"

namespace {

// Colours each pixel from its position, so a picture read back with another size, a shifted row or
// swapped axes no longer equals the one written. Products above 255 wrap in the byte: in the 8 by
// 8 picture the last column has red 280 - 256 = 24.
eng::Image Picture(int w, int h) {
  eng::Image image(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) image.SetPixel32(x, y, {std::uint8_t(40 * x), std::uint8_t(90 * y), 7, 255});
  return image;
}

class PngFiles : public framework_test::DataFolderTest {
 protected:
  // The result of PathOf is dereferenced unchecked, which relies on the fixture's file service;
  // without one PathOf returns none.
  std::string Path(const char* name) { return *persistent_files::PathOf(name, ".png", "test"); }
};

TEST_F(PngFiles, APhotoSlotIsReplacedAndReadBackAtItsSavedSize) {
  const std::string path = Path("SavedPhoto3");
  EXPECT_EQ(path, data.Path().string() + "/SavedPhoto3.png");
  ASSERT_TRUE(persistent_files::WritePng(Picture(2, 2), path));
  ASSERT_TRUE(persistent_files::WritePng(Picture(5, 3), path));
  const std::optional<eng::Image> back = persistent_files::ReadPng(path);
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(*back, Picture(5, 3));
  // A single entry in the folder shows that the second write replaced the first and left no extra
  // file beside it.
  EXPECT_EQ(files->ListFiles(data.Path()).size(), 1u);
}

TEST_F(PngFiles, MissingFilesAreNoErrorButUndecodableOnesAre) {
  EXPECT_FALSE(persistent_files::ReadPng(Path("Fingernail0")).has_value());
  EXPECT_FALSE(persistent_files::Remove(Path("Fingernail0")));
  // An absent file is an ordinary answer for both reading and removing, so neither may log.
  EXPECT_TRUE(log().Records().empty());

  const std::string broken = Path("Fingernail1");
  files->WriteText(broken, "not a picture");
  EXPECT_FALSE(persistent_files::ReadPng(broken).has_value()) << "no texture of whatever the loader left";
  EXPECT_TRUE(log().Contains(eng::LogLevel::Error, broken));

  // A PNG cut short: its start is right, the rest is missing.
  std::vector<std::uint8_t> png = *eng::EncodePng(Picture(8, 8));
  // Half the bytes keep the PNG signature intact, so the failure has to come from decoding the
  // content.
  png.resize(png.size() / 2);
  files->WriteBytes(broken, png);
  EXPECT_FALSE(persistent_files::ReadPng(broken).has_value());

  EXPECT_TRUE(persistent_files::Remove(broken));
  EXPECT_FALSE(files->Exists(broken));
}

TEST_F(PngFiles, AnEmptyPictureIsNotWrittenAndTheEarlierFileStays) {
  const std::string path = Path("SavedPhoto0");
  ASSERT_TRUE(persistent_files::WritePng(Picture(3, 3), path));
  // A refused write must return before it touches the target, or the 3 by 3 picture below would be
  // lost.
  EXPECT_FALSE(persistent_files::WritePng(eng::Image(), path));
  EXPECT_EQ(*persistent_files::ReadPng(path), Picture(3, 3));
}

// Uses a bare harness instead of the fixture, because the fixture would supply the file service.
TEST(PngFilesWithoutFileService, PathsAreNoneAndLogged) {
  eng::testing::EngineHarness h;
  EXPECT_FALSE(persistent_files::PathOf("SavedPhoto0", ".png", "GameUtils.GetTextureFrom").has_value());
  EXPECT_TRUE(h.log().Contains(eng::LogLevel::Error, "GameUtils.GetTextureFrom: the run has no file service"));
}

}  // namespace
