// PNG files of the persistent data folder, as GameUtils' texture helpers store them.
#include <gtest/gtest.h>

#include "app/game_setup.h"
#include "engine/render/image_codec.h"
#include "engine/testing/engine_test.h"
#include "framework/app/framework_links.h"
#include "framework/storage/persistent_files.h"
#include "framework/utils/game_utils.h"
#include "tests/framework/storage/data_folder_fixture.h"

namespace {

// The colour of each pixel follows from its position, so a flipped, shifted or wrongly sized
// picture compares unequal. Channels wrap at 256: x = 7 gives 280 - 256 = 24, which still differs
// from the other columns of an 8 x 8 picture.
eng::Image Picture(int w, int h) {
  eng::Image image(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) image.SetPixel32(x, y, {std::uint8_t(40 * x), std::uint8_t(90 * y), 7, 255});
  return image;
}

class PngFiles : public framework_test::DataFolderTest {
 protected:
  // PathOf returns an optional that is read here without a check, so this helper is only for names
  // it accepts. The last argument names the caller in log records.
  std::string Path(const char* name) { return *persistent_files::PathOf(name, ".png", "test"); }
};

TEST_F(PngFiles, APhotoSlotIsReplacedAndReadBackAtItsSavedSize) {
  const std::string path = Path("SavedPhoto3");
  EXPECT_EQ(path, data.Path().string() + "/SavedPhoto3.png");
  ASSERT_TRUE(persistent_files::WriteBytes(*eng::EncodePng(Picture(2, 2)), path));
  // The second picture differs in width and height, so the size read back can only come from the
  // file written last.
  ASSERT_TRUE(persistent_files::WriteBytes(*eng::EncodePng(Picture(5, 3)), path));
  const std::optional<eng::Image> back = persistent_files::ReadPng(path);
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(*back, Picture(5, 3));
  // Replacing the file leaves nothing else beside it in the folder.
  EXPECT_EQ(files->ListFiles(data.Path()).size(), 1u);
}

TEST_F(PngFiles, MissingFilesAreNoErrorButUndecodableOnesAre) {
  EXPECT_FALSE(persistent_files::ReadPng(Path("Fingernail0")).has_value());
  EXPECT_FALSE(persistent_files::Remove(Path("Fingernail0")));
  // Reading and removing an absent file both report false without a record, since an empty slot is
  // an ordinary state.
  EXPECT_TRUE(log().Records().empty());

  const std::string broken = Path("Fingernail1");
  files->WriteText(broken, "not a picture");
  EXPECT_FALSE(persistent_files::ReadPng(broken).has_value()) << "no texture of whatever the loader left";
  // The record includes the path, so the broken file can be identified from the log.
  EXPECT_TRUE(log().Contains(eng::LogLevel::Error, broken));

  // A PNG cut short: its start is right, the rest is missing.
  std::vector<std::uint8_t> png = *eng::EncodePng(Picture(8, 8));
  // Half the bytes keep the file's start, so a check of the beginning alone would pass; the decode
  // still has to fail as a whole and give no partly filled picture.
  png.resize(png.size() / 2);
  files->WriteBytes(broken, png);
  EXPECT_FALSE(persistent_files::ReadPng(broken).has_value());

  // Removing does not depend on the content, so a broken file can be cleared away.
  EXPECT_TRUE(persistent_files::Remove(broken));
  EXPECT_FALSE(files->Exists(broken));
}

// Makes a texture of the picture's size and replaces its pixels directly. Apply is not called
// here; the test that needs an unreadable texture calls it itself.
eng::Texture2D* TextureOf(eng::Runtime& rt, const eng::Image& image) {
  eng::Texture2D* t = eng::Texture2D::Create(rt, image.Width(), image.Height());
  t->MutableImage() = image;
  return t;
}

TEST_F(PngFiles, TexturesSavedUnderANameComeBackAtTheirSavedSize) {
  // The name is given without folder or extension; the helper turns it into SavedPhoto3.png in the
  // data folder.
  ASSERT_TRUE(GameUtils::SaveTextureToPersistent(TextureOf(rt(), Picture(2, 2)), "SavedPhoto3"));
  ASSERT_TRUE(GameUtils::SaveTextureToPersistent(TextureOf(rt(), Picture(6, 4)), "SavedPhoto3"));
  EXPECT_TRUE(files->Exists(data / "SavedPhoto3.png"));
  eng::Texture2D* back = GameUtils::GetTextureFrom("SavedPhoto3");
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->Width(), 6);
  EXPECT_EQ(back->Height(), 4);
  EXPECT_EQ(back->GetImage(), Picture(6, 4));
  EXPECT_TRUE(back->IsReadable());

  eng::CanvasSprite* sprite = GameUtils::GetSprite("SavedPhoto3");
  ASSERT_NE(sprite, nullptr);
  // The sprite covers the whole texture from its corner. The pivot is a fraction of the size, so
  // 0.5 and 0.5 mean the centre.
  EXPECT_EQ(sprite->rect.width, 6);
  EXPECT_EQ(sprite->rect.height, 4);
  EXPECT_EQ(sprite->rect.x, 0);
  EXPECT_EQ(sprite->pivot, eng::Vec2(0.5f, 0.5f));
  EXPECT_EQ(sprite->texture.width, 6);
  // The sprite refers to its texture as a general asset, so the reference is asserted before the
  // cast and the pixel comparison.
  ASSERT_NE(sprite->texture.asset.Get(), nullptr);
  EXPECT_EQ(static_cast<eng::Texture2D*>(sprite->texture.asset.Get())->GetImage(), Picture(6, 4));

  // Full paths work the same way.
  const std::string path = (data / "copy.png").string();
  // These forms take the complete path with its extension and add nothing to it.
  EXPECT_TRUE(GameUtils::SaveTexture(back, path));
  EXPECT_EQ(GameUtils::GetTexture(path)->GetImage(), Picture(6, 4));
  EXPECT_TRUE(GameUtils::RemoveTexture(path));
  EXPECT_EQ(GameUtils::GetTexture(path), nullptr);
}

TEST_F(PngFiles, NothingIsSavedWithoutAReadableTextureAndNothingMadeOfAMissingOrBrokenFile) {
  ASSERT_TRUE(GameUtils::SaveTextureToPersistent(TextureOf(rt(), Picture(3, 3)), "Eyeshadow"));
  EXPECT_FALSE(GameUtils::SaveTextureToPersistent(nullptr, "Eyeshadow"));
  EXPECT_TRUE(log().Records().empty()) << "no texture is no error";
  eng::Texture2D* locked = TextureOf(rt(), Picture(1, 1));
  // The second argument gives up the readable copy of the pixels, so there is nothing left to
  // encode.
  locked->Apply(false, true);
  EXPECT_FALSE(GameUtils::SaveTextureToPersistent(locked, "Eyeshadow"));
  // A refused save must not touch the target: the 3 x 3 picture written first is still there after
  // both failed calls.
  EXPECT_EQ(GameUtils::GetTextureFrom("Eyeshadow")->GetImage(), Picture(3, 3)) << "the earlier file stays";

  EXPECT_EQ(GameUtils::GetTextureFrom("Fingernail4"), nullptr);
  EXPECT_EQ(GameUtils::GetSprite("Fingernail4"), nullptr);
  EXPECT_FALSE(GameUtils::RemoveTextureToPersistent("Fingernail4"));
  files->WriteText(data / "Fingernail2.png", "not a picture");
  // Clearing the log here ensures that the error found below comes from reading the broken file
  // and not from the saves above.
  log().Clear();
  EXPECT_EQ(GameUtils::GetTextureFrom("Fingernail2"), nullptr) << "no texture of whatever the loader left";
  EXPECT_TRUE(log().Contains(eng::LogLevel::Error, "Fingernail2.png"));
  EXPECT_TRUE(GameUtils::RemoveTextureToPersistent("Fingernail2"));
  EXPECT_FALSE(files->Exists(data / "Fingernail2.png"));
}

TEST_F(PngFiles, ThePlayScenesPhotoWriterIsTheTexturePngWriter) {
  // Installing the game fills in the link, so it has to come before the link is looked up and
  // called.
  tiara::InstallGame(rt());
  auto& save = FrameworkLinks::Of().saveTextureToPersistent;
  ASSERT_TRUE(save);
  EXPECT_TRUE(save(CapturedTexture(TextureOf(rt(), Picture(4, 4))), "SavedPhoto5"));
  EXPECT_EQ(GameUtils::GetTextureFrom("SavedPhoto5")->GetImage(), Picture(4, 4));
  // An empty capture is refused like a null texture.
  EXPECT_FALSE(save(CapturedTexture(), "SavedPhoto6")) << "no capture, no file";
  // A capture may refer to any engine object, so one that is not a texture is refused with an
  // error and no file is created.
  EXPECT_FALSE(save(CapturedTexture(rt().CreateObject("not a picture")), "SavedPhoto6"));
  EXPECT_TRUE(log().Contains(eng::LogLevel::Error, "is not a 2D texture; SavedPhoto6.png is not written"));
  EXPECT_FALSE(files->Exists(data / "SavedPhoto6.png"));
}

TEST_F(PngFiles, ANameThatWouldLeaveTheDataFolderHasNoPath) {
  // These names climb out directly, start at the file system's root, or climb after entering a
  // folder: in the last one the first ".." cancels Album and the second leaves the data folder.
  for (const char* name : {"../SavedPhoto0", "/tmp/SavedPhoto0", "Album/../../x"}) {
    SCOPED_TRACE(name);
    // Each name has to log its own refusal, so records of the previous round are removed.
    log().Clear();
    EXPECT_EQ(persistent_files::PathOf(name, ".png", "test"), std::nullopt);
    EXPECT_TRUE(log().Contains(eng::LogLevel::Error, "Refused the path"));
  }
  // Subfolders are allowed, and the given extension is appended to the name.
  EXPECT_EQ(persistent_files::PathOf("Photos/SavedPhoto0", ".xml", "test"), (data / "Photos/SavedPhoto0.xml").string());
}

TEST(PngFilesWithoutFileService, PathsAreNoneAndLogged) {
  // The plain harness is used in place of the data folder fixture, so no file service is
  // installed. The caller's name from the last argument then opens the log record.
  eng::testing::EngineHarness h;
  EXPECT_FALSE(persistent_files::PathOf("SavedPhoto0", ".png", "GameUtils.GetTextureFrom").has_value());
  EXPECT_TRUE(h.log().Contains(eng::LogLevel::Error, "GameUtils.GetTextureFrom: the run has no file service"));
}

}  // namespace
