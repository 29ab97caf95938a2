/*
 * Checks textures from creation to destruction: pixel access by whole image and by block, loading
 * and encoding of PNG data, and copying from a render target or the screen. Most checks compare
 * the texture's image with a generated pattern, so a shifted or flipped copy shows up as a
 * difference. The failing calls are checked for what they leave behind as well as for their
 * result: a null pointer, an unchanged image, or a message that names the texture or file.
 */
#include "engine/render/texture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/render/render_system.h"
#include "engine/render/render_texture.h"
#include "engine/render/screen.h"
#include "engine/render/texture_file.h"
#include "engine/testing/engine_test.h"
#include "engine/testing/temp_folder.h"
#include "image_fixtures.h"

namespace eng {
namespace {

using testing::PatternImage;

// Dereferences the encoder's result without a check, so the image passed in must be one that can
// be encoded.
std::vector<std::uint8_t> PngOf(const Image& image) { return *EncodePng(image); }

class Textures : public testing::EngineTest {};

TEST_F(Textures, AreAssetsWithHandlesThatDestructionClears) {
  Texture2D* t = Texture2D::Create(rt(), 4, 2, PixelFormat::RGB8, false, "t");
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->Width(), 4);
  EXPECT_EQ(t->Format(), PixelFormat::RGB8);
  EXPECT_EQ(t->MipmapCount(), 1);
  // The handle does not keep the texture alive: it tests false once the texture is destroyed.
  Ref<Texture2D> handle(t);
  rt().DestroyImmediate(t);
  EXPECT_FALSE(handle);
  // Invalid sizes give no texture and say why.
  for (auto [w, h] : {std::pair{0, 4}, {4, -1}, {Image::kMaxDimension + 1, 1}}) {
    EXPECT_EQ(Texture2D::Create(rt(), w, h), nullptr);
    EXPECT_TRUE(log().Contains(LogLevel::Error, "invalid size"));
  }
  // The longer side decides the count: 256, 128, 64 and so on down to 1 makes nine levels.
  EXPECT_EQ(Texture2D::Create(rt(), 256, 16)->MipmapCount(), 9);
}

TEST_F(Textures, PixelsGoInAndOutWholeAndByBlockRowsBottomUp) {
  Texture2D* t = Texture2D::Create(rt(), 3, 2);
  const Image pattern = PatternImage(3, 2);
  ASSERT_TRUE(t->SetPixels32(pattern.GetPixels32()));
  t->Apply();
  EXPECT_EQ(t->GetImage(), pattern);
  EXPECT_EQ(t->ApplyCount(), 1);
  const std::vector<Color> block{Color(1, 0, 0, 1), Color(0, 1, 0, 1)};
  // The arguments are x, y, width and height, so the block covers (1, 1) and (2, 1) and its second
  // colour lands at x = 2.
  ASSERT_TRUE(t->SetPixels(1, 1, 2, 1, block));
  EXPECT_EQ(t->GetPixel(2, 1), Color(0, 1, 0, 1));
  EXPECT_EQ(t->GetPixels(1, 1, 2, 1), block);
  // A block reaching outside, or a span of the wrong length, writes nothing.
  EXPECT_FALSE(t->SetPixels(2, 1, 2, 1, block));
  // A 3 by 2 texture needs six pixels, so five are refused.
  EXPECT_FALSE(t->SetPixels32(std::vector<Color32>(5)));
  EXPECT_EQ(t->GetPixel(2, 1), Color(0, 1, 0, 1));
}

TEST_F(Textures, AnUnreadableTextureRefusesPixelAccessButStillHoldsItsPixels) {
  Texture2D* t = Texture2D::Create(rt(), 2, 2, PixelFormat::RGBA8, false, "locked");
  t->SetPixel(0, 0, Color(1, 0, 0, 1));
  // The second argument gives up pixel access. The pixel has to be set before this call, as later
  // writes are refused.
  t->Apply(false, true);
  EXPECT_FALSE(t->IsReadable());
  EXPECT_TRUE(t->GetPixels().empty());
  EXPECT_FALSE(t->SetPixels32(std::vector<Color32>(4)));
  EXPECT_FALSE(t->EncodeToPng());
  EXPECT_TRUE(log().Contains(LogLevel::Error, "\"locked\" is not readable"));
  // GetImage does not go through the readable check that stops GetPixels and EncodeToPng.
  EXPECT_EQ(t->GetImage().GetPixel(0, 0), Color(1, 0, 0, 1));
}

TEST_F(Textures, LoadImageResizesAndAFailedDecodeLeavesTheTextureAsItWas) {
  Texture2D* t = Texture2D::Create(rt(), 2, 2, PixelFormat::RGB8, false, "photo");
  t->SetPixel(1, 1, Color(0, 0, 1, 1));
  const Image before = t->GetImage();
  std::vector<std::uint8_t> png = PngOf(PatternImage(5, 3));
  std::vector<std::uint8_t> truncated(png.begin(), png.begin() + static_cast<long>(png.size() / 2));
  DecodeLimits small;
  // The 5 by 3 picture has 15 pixels, so a limit of 10 refuses a file that is otherwise valid.
  small.max_pixels = 10;
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    DecodeLimits limits;
  } bad[] = {{"empty", {}, {}},
             {"not an image", {'h', 'e', 'l', 'l', 'o'}, {}},
             {"truncated", truncated, {}},
             {"over the pixel limit", png, small}};
  for (const Case& c : bad) {
    // Emptied for each case, so that an earlier case's message cannot satisfy the check below.
    log().Clear();
    EXPECT_FALSE(t->LoadImage(c.bytes, false, c.limits)) << c.what;
    EXPECT_EQ(t->GetImage(), before) << c.what;
    EXPECT_EQ(t->Format(), PixelFormat::RGB8) << c.what;
    EXPECT_TRUE(log().Contains(LogLevel::Error, "texture \"photo\"")) << c.what;
  }
  // A successful load replaces size and format together: 2 by 2 RGB8 becomes 5 by 3 RGBA8.
  ASSERT_TRUE(t->LoadImage(png));
  EXPECT_EQ(t->Width(), 5);
  EXPECT_EQ(t->Format(), PixelFormat::RGBA8);
  EXPECT_EQ(t->GetImage(), PatternImage(5, 3));
  // And back out again.
  const auto encoded = t->EncodeToPng();
  ASSERT_TRUE(encoded);
  EXPECT_EQ(*DecodeImage(*encoded), PatternImage(5, 3));
}

TEST_F(Textures, DecodeAndTheFileLoaderGiveATextureOrAReasonNeverAHalfMadeOne) {
  std::string error;
  auto made = Texture2D::Decode(rt(), PngOf(PatternImage(2, 2)), "ok", error);
  ASSERT_TRUE(made);
  EXPECT_EQ(made->GetName(), "ok");
  EXPECT_EQ(Texture2D::Decode(rt(), std::vector<std::uint8_t>{1, 2, 3}, "junk", error), nullptr);
  EXPECT_NE(error.find("junk"), std::string::npos);

  testing::TempFolder folder;
  const auto file = folder.Path() / "pic.png";
  {
    // The inner scope closes the stream, so the whole file is on disk before the loader opens it.
    std::ofstream out(file, std::ios::binary);
    const auto png = PngOf(PatternImage(3, 3));
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<long>(png.size()));
  }
  auto loaded = LoadTextureFile(rt(), file, "UI/pic", error);
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->GetImage(), PatternImage(3, 3));
  DecodeLimits tiny;
  tiny.max_bytes = 10;
  EXPECT_EQ(LoadTextureFile(rt(), file, "UI/pic", error, tiny), nullptr);
  EXPECT_NE(error.find("limit"), std::string::npos);
  EXPECT_EQ(LoadTextureFile(rt(), folder.Path() / "missing.png", "x", error), nullptr);
  EXPECT_NE(error.find("missing.png"), std::string::npos);
}

TEST_F(Textures, ReadPixelsCopiesFromTheActiveTargetOrTheScreen) {
  RenderTexture* target = RenderTexture::Create(rt(), 4, 4, 0);
  target->Target() = PatternImage(4, 4);
  RenderTexture::SetActive(rt(), target);
  Texture2D* t = Texture2D::Create(rt(), 4, 4, PixelFormat::RGB8);
  ASSERT_TRUE(t->ReadPixels(Rect(0, 0, 4, 4), 0, 0));
  // Built as RGB8 because the texture read into has that format, while the target's pattern does
  // not ask for it.
  Image expected = PatternImage(4, 4, PixelFormat::RGB8);
  EXPECT_EQ(t->GetImage(), expected);

  // A block placed partly outside copies the part inside and says so.
  Texture2D* small = Texture2D::Create(rt(), 2, 2);
  // The 4 by 4 block starts at (1, 1), so it runs past the target's edge and is also larger than
  // the texture. Texture pixel (x, y) comes from target pixel (x + 1, y + 1).
  EXPECT_FALSE(small->ReadPixels(Rect(1, 1, 4, 4), 0, 0));
  EXPECT_TRUE(log().Contains(LogLevel::Error, "reaches outside"));
  EXPECT_EQ(small->GetImage().GetPixel32(0, 0), PatternImage(4, 4).GetPixel32(1, 1));
  EXPECT_EQ(small->GetImage().GetPixel32(1, 1), PatternImage(4, 4).GetPixel32(2, 2));
  // An extreme destination must be refused without its arithmetic overflowing; an empty source
  // rectangle, next, counts as a failure too.
  EXPECT_FALSE(small->ReadPixels(Rect(0, 0, 2, 2), std::numeric_limits<int>::min(), 0));
  EXPECT_FALSE(small->ReadPixels(Rect(0, 0, 0, 2), 0, 0));

  // No active target: the screen's picture.
  RenderTexture::SetActive(rt(), nullptr);
  // The size comes first, so that the picture filled below is 8 by 8 and holds the block from 4 to
  // 8.
  rt().Service<Screen>().SetSize(8, 8);
  RenderSystem::Of(rt()).ScreenImage().Fill(Color(0, 1, 0, 1));
  ASSERT_TRUE(t->ReadPixels(Rect(4, 4, 4, 4), 0, 0));
  EXPECT_EQ(t->GetPixel(3, 3), Color(0, 1, 0, 1));
}

}  // namespace
}  // namespace eng
