// The toolkit's widgets handed to the renderer: a label's font size follows the scale of
// its hierarchy, as its rectangle does (a UI root shrinks pixels to world units); a texture
// widget draws its texture's picture.

#include "engine/wiring/ui_widget_draws.h"

#include <gtest/gtest.h>

#include "engine/render/camera.h"
#include "engine/testing/engine_test.h"
#include "engine/render/texture.h"
#include "engine/ui/ui_label.h"
#include "engine/ui/ui_texture.h"

namespace eng {
namespace {

TEST(WidgetDrawing, ALabelsFontSizeIsScaledLikeItsRectangle) {
  testing::EngineHarness h;
  Camera* camera = h.rt().CreateObject("Camera")->AddComponent<Camera>();
  Object* root = h.rt().CreateObject("Root");
  const float scale = 2.0f / 768.0f;
  root->GetTransform().SetLocalScale(Vec3(scale));
  Object* text = h.rt().CreateObject("Title");
  text->SetParent(root, false);
  auto* label = text->AddComponent<UiLabel>();
  label->SetText("P001");
  label->font_size = 32;
  label->SetDimensions(600, 60);
  h.Frames(1);

  std::vector<WidgetDrawItem> items;
  UiWidgetDraws(h.rt()).CollectWidgetDraws(*camera, items);
  ASSERT_EQ(items.size(), 1u);
  const float rect_height = glm::length(items[0].text_corners[1] - items[0].text_corners[0]);
  EXPECT_NEAR(rect_height, 60.0f * scale, 1e-5f);
  EXPECT_NEAR(items[0].font_size, 32.0f * scale, 1e-5f) << "the same units as the corners";
}

TEST(WidgetDrawing, ATextureWidgetDrawsItsPictureAndWithoutOneItsColour) {
  testing::EngineHarness h;
  Camera* camera = h.rt().CreateObject("Camera")->AddComponent<Camera>();
  Texture2D* picture = Texture2D::Create(h.rt(), 4, 2, PixelFormat::RGB8, false, "Photo");
  auto* shown = h.rt().CreateObject("Shown")->AddComponent<UiTexture>();
  shown->SetTexture(TextureRef{picture, 4, 2});
  shown->SetDimensions(40, 20);
  auto* bare = h.rt().CreateObject("Bare")->AddComponent<UiTexture>();
  bare->SetDimensions(40, 20);
  h.Frames(1);

  std::vector<WidgetDrawItem> items;
  UiWidgetDraws(h.rt()).CollectWidgetDraws(*camera, items);
  ASSERT_EQ(items.size(), 2u);
  int with_picture = 0;
  for (const WidgetDrawItem& item : items)
    if (item.image) {
      ++with_picture;
      EXPECT_EQ(item.image, &picture->GetImage());
    }
  EXPECT_EQ(with_picture, 1);
}

}  // namespace
}  // namespace eng
