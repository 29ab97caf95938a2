// The toolkit's widgets handed to the renderer: a label's font size follows the scale of
// its hierarchy, as its rectangle does (a UI root shrinks pixels to world units).

#include "engine/wiring/ui_widget_draws.h"

#include <gtest/gtest.h>

#include "engine/render/camera.h"
#include "engine/testing/engine_test.h"
#include "engine/ui/ui_label.h"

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

}  // namespace
}  // namespace eng
