// The toolkit's widgets handed to the renderer: a label's font size follows the scale of
// its hierarchy, as its rectangle does (a UI root shrinks pixels to world units), and
// clipping panels hide what lies outside their regions on the picture.

#include "engine/wiring/ui_widget_draws.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/render/camera.h"
#include "engine/render/capture.h"
#include "engine/testing/engine_test.h"
#include "engine/ui/ui_label.h"
#include "engine/ui/ui_panel.h"
#include "engine/ui/ui_root.h"
#include "engine/ui/ui_sprite.h"
#include "engine/ui/ui_tools.h"
#include "engine/ui/ui_types.h"
#include "engine/wiring/engine_modules.h"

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

// The widget toolkit drawn to the screen: a pixel-perfect UI root over a camera that shows
// only its background colour.
UiRoot* RootOverBackground(testing::EngineHarness& h, Color background) {
  RegisterUiTypes(h.rt().Types());
  ConnectEngineModules(h.rt());
  auto* scene = h.rt().CreateObject("Main Camera")->AddComponent<Camera>();
  scene->clear_flags = CameraClear::SolidColor;
  scene->background_color = background;
  scene->culling_mask = 0;
  return CreateUiRoot(h.rt());
}

// A widget and its panel at half alpha each show a quarter of the widget's colour, whether
// it is a sprite or a label.
TEST(WidgetDrawing, AWidgetsAlphaAndItsPanelsAreAppliedOnce) {
  testing::EngineHarness h;
  UiRoot* root = RootOverBackground(h, Color(0, 0, 0, 1));
  Object* group = AddChild(h.rt(), &root->GetObject(), "Group");
  auto* panel = group->AddComponent<UiPanel>();
  auto* sprite = AddWidget<UiSprite>(group, 1, "Block");
  sprite->SetDimensions(100, 100);
  sprite->SetColor(Color(1, 1, 1, 1));
  auto* label = AddWidget<UiLabel>(group, 2, "Caption");
  label->SetDimensions(600, 80);
  label->GetTransform().SetLocalPosition(Vec3(0, 200, 0));
  label->SetText("WWWWWWWW");
  label->font_size = 60;
  struct Case { float widget, panel, shown; } cases[] = {{1, 1, 1}, {0.5f, 1, 0.5f}, {0.5f, 0.5f, 0.25f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.widget << " x " << c.panel);
    sprite->SetColor(Color(1, 1, 1, c.widget));
    label->SetColor(Color(1, 1, 1, c.widget));
    panel->SetAlpha(c.panel);
    h.Frames(1);
    const Image shot = CaptureScreen(h.rt());
    EXPECT_NEAR(shot.GetPixel(512, 384).r, c.shown, 0.01f);
    float brightest = 0;  // the text's fully covered pixels
    for (int x = 312; x < 712; ++x) brightest = std::max(brightest, shot.GetPixel(x, 584).r);
    EXPECT_NEAR(brightest, c.shown, 0.01f);
  }
}

// A 400 x 400 red sprite round the centre of a 1024 x 768 pixel-perfect root, in a panel
// that clips to 200 x 100 (and, nested, in one that clips further): only the part inside
// every region reaches the picture, labels included.
TEST(WidgetDrawing, ClippingPanelsHideWhatLiesOutsideTheirRegions) {
  testing::EngineHarness h;
  UiRoot* root = RootOverBackground(h, Color(0, 0, 1, 1));
  Object* outer = AddChild(h.rt(), &root->GetObject(), "Outer");
  Object* inner = AddChild(h.rt(), outer, "Inner");
  auto* panel = inner->AddComponent<UiPanel>();
  panel->clipping = UiClipping::Clip;
  panel->base_clip_region = Vec4(0, 0, 200, 100);
  auto* sprite = AddWidget<UiSprite>(inner, 1, "Block");
  sprite->SetDimensions(400, 400);
  sprite->SetColor(Color(1, 0, 0, 1));
  auto* label = AddWidget<UiLabel>(inner, 2, "Caption");
  label->SetDimensions(400, 40);
  label->GetTransform().SetLocalPosition(Vec3(0, -30, 0));
  label->SetText("WWWWWWWWWWWWWWWWWWWWWWWW");
  label->font_size = 40;
  label->SetColor(Color(1, 1, 1, 1));
  h.Frames(1);
  const auto red = [](const Image& shot, int x, int y) { return shot.GetPixel(512 + x, 384 + y) == Color(1, 0, 0, 1); };
  const auto white_in_row = [](const Image& shot, int x0, int x1, int y) {
    for (int x = x0; x < x1; ++x)
      if (shot.GetPixel(512 + x, 384 + y).g > 0.5f) return true;
    return false;
  };

  Image shot = CaptureScreen(h.rt());
  EXPECT_TRUE(red(shot, 0, 40));
  EXPECT_TRUE(red(shot, -95, 45));
  for (auto [x, y] : {std::pair{105, 0}, {-105, 0}, {0, 55}, {0, -55}, {150, 150}}) {
    EXPECT_FALSE(red(shot, x, y)) << x << ", " << y;
    EXPECT_EQ(shot.GetPixel(512 + x, 384 + y), Color(0, 0, 1, 1)) << x << ", " << y;
  }
  EXPECT_TRUE(white_in_row(shot, -100, 100, -30));
  EXPECT_FALSE(white_in_row(shot, -200, -101, -30)) << "the label is clipped too";
  EXPECT_FALSE(white_in_row(shot, 101, 200, -30));

  // A clipping panel above keeps only the shared part; moving the clip offset moves the view.
  auto* above = outer->AddComponent<UiPanel>();
  above->clipping = UiClipping::SoftClip;
  above->base_clip_region = Vec4(80, 0, 200, 400);
  h.Frames(1);
  shot = CaptureScreen(h.rt());
  EXPECT_FALSE(red(shot, -50, 0));
  EXPECT_TRUE(red(shot, 90, 0));
  panel->clip_offset = Vec2(0, 100);
  h.Frames(1);
  shot = CaptureScreen(h.rt());
  EXPECT_FALSE(red(shot, 50, 0));
  EXPECT_TRUE(red(shot, 50, 120));
  // Regions that do not meet show nothing of the panel.
  panel->clip_offset = Vec2(-300, 0);
  h.Frames(1);
  shot = CaptureScreen(h.rt());
  for (int x = -200; x <= 200; x += 20) EXPECT_FALSE(red(shot, x, 0)) << x;
}

}  // namespace
}  // namespace eng
