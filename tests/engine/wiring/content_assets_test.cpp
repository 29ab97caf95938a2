// Atlases from content: a sprite naming an atlas resource draws the pixels of the atlas's
// texture in its sprite's rectangle; an atlas that is not there, or whose picture does not
// decode, is a fault of the file that names it.

#include "engine/wiring/content_assets.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/render/render_system.h"
#include "engine/render/texture.h"
#include "engine/res/instantiate.h"
#include "engine/res/resources.h"
#include "engine/testing/temp_folder.h"
#include "engine/ui/ui_sprite.h"
#include "engine/ui/ui_types.h"
#include "engine/wiring/engine_modules.h"
#include "tests/engine/ui/ui_fixture.h"

namespace eng {
namespace {

const Color kRed(1, 0, 0, 1);
const Color kGreen(0, 1, 0, 1);

class ContentAtlases : public UiTest {
 protected:
  ContentAtlases() {
    RegisterUiTypes(rt().Types());
    Resources::Of(rt()).SetRoot(content.Path());
    ConnectEngineModules(rt());
    // 16 x 8: the left half red, the right half green.
    Texture2D* picture = Texture2D::Create(rt(), 16, 8, PixelFormat::RGBA8, false, "picture");
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 16; ++x) picture->SetPixel(x, y, x < 8 ? kRed : kGreen);
    auto png = picture->EncodeToPng();
    Write("UI/Pics.png", std::string(png->begin(), png->end()));
    rt().DestroyImmediate(picture);
    Write("UI/Pics.atlas.json", R"({"texture": "UI/Pics", "sprites": [
        {"name": "red", "width": 8, "height": 8}, {"name": "green", "width": 8, "height": 8, "x": 8}]})");
  }
  void Write(const std::string& file, const std::string& bytes) {
    std::filesystem::create_directories((content / file).parent_path());
    std::ofstream(content / file, std::ios::binary) << bytes;
  }
  // A template of one 100 x 100 sprite at root-local (x, 0).
  void Badge(const std::string& name, const std::string& atlas, const std::string& sprite, int x) {
    Write("UI/" + name + ".template.json", R"({"name": ")" + name + R"(", "layer": "UI", "position": [)" +
                                               std::to_string(x) + R"(, 0, 0], "components": [{"type": "UiSprite",
        "atlas": ")" + atlas + R"(", "spriteName": ")" + sprite + R"(", "width": 100, "height": 100}]})");
  }

  testing::TempFolder content;
};

TEST_F(ContentAtlases, ASpriteDrawsThePixelsOfItsRectangleInTheAtlasPicture) {
  Badge("Red", "UI/Pics", "red", -200);
  Badge("Green", "UI/Pics", "green", 200);
  Badge("Lost", "UI/Pics", "missing", 0);
  ASSERT_NE(Instantiate(rt(), "UI/Red", &root_object()), nullptr);
  ASSERT_NE(Instantiate(rt(), "UI/Green", &root_object()), nullptr);
  Object* lost = Instantiate(rt(), "UI/Lost", &root_object());
  ASSERT_NE(lost, nullptr);
  auto* sprite = lost->GetComponent<UiSprite>();
  ASSERT_NE(sprite->GetAtlas(), nullptr);
  EXPECT_EQ(sprite->GetAtlas()->texture.width, 16);
  Frames(1);

  const Image screen = RenderSystem::Of(rt()).CaptureScreen();
  EXPECT_EQ(screen.GetPixel(512 - 200, 384), kRed);
  EXPECT_EQ(screen.GetPixel(512 + 200, 384), kGreen);
  // A sprite name the atlas lacks shows neither half of the picture.
  EXPECT_NE(screen.GetPixel(512 - 45, 384), kRed);
  EXPECT_NE(screen.GetPixel(512 + 45, 384), kGreen);

  // One atlas for every sprite that names it, its picture kept through a release of unused assets.
  EXPECT_EQ(sprite->GetAtlas(), Instantiate(rt(), "UI/Red")->GetComponent<UiSprite>()->GetAtlas());
  Resources::Of(rt()).UnloadUnused();
  EXPECT_NE(sprite->GetAtlas()->texture.asset.Get(), nullptr);
}

TEST_F(ContentAtlases, AnAtlasThatIsNotThereOrWhosePictureIsBrokenIsAFaultOfTheFileNamingIt) {
  Write("UI/Broken.png", "not a picture");
  Write("UI/Broken.atlas.json", R"({"texture": "UI/Broken", "sprites": [{"name": "red", "width": 8, "height": 8}]})");
  Badge("Nowhere", "UI/Nowhere", "red", 0);
  Badge("Cracked", "UI/Broken", "red", 0);
  const struct {
    const char* tmpl;
    std::vector<std::string> errors;
  } cases[] = {
      {"UI/Nowhere", {"UI/Nowhere.template.json#/components/0/atlas: no atlas at \"UI/Nowhere\""}},
      {"UI/Cracked", {"UI/Broken.png: ", "UI/Cracked.template.json#/components/0/atlas: no atlas at \"UI/Broken\""}},
  };
  for (const auto& c : cases) {
    log().Clear();
    EXPECT_EQ(Instantiate(rt(), c.tmpl, &root_object()), nullptr) << c.tmpl;
    for (const std::string& error : c.errors) EXPECT_TRUE(log().Contains(LogLevel::Error, error)) << error;
  }
}

}  // namespace
}  // namespace eng
