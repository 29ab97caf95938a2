#include "engine/render/widget_draw.h"

#include <gtest/gtest.h>

#include "engine/render/render_system.h"
#include "render_fixtures.h"

namespace eng {
namespace {

using testing::kOpaqueBlack;
using testing::kOpaqueBlue;
using testing::kOpaqueGreen;
using testing::kOpaqueRed;

// Stands in for the widget toolkit: hands over the items it holds.
class ItemSource : public WidgetDrawSource {
 public:
  // Appends to the list and leaves its own items in place, so a later render submits them again.
  // The camera's name is noted to show who asked.
  void CollectWidgetDraws(const Camera& camera, std::vector<WidgetDrawItem>& out) override {
    cameras.push_back(camera.GetName());
    out.insert(out.end(), items.begin(), items.end());
  }
  std::vector<WidgetDrawItem> items;
  std::vector<std::string> cameras;
};

// A screen-space rectangle x0..x1, y0..y1 (pixels, origin bottom left).
WidgetDrawItem Box(float x0, float y0, float x1, float y1, Color color, int depth = 0) {
  WidgetDrawItem item;
  item.space = WidgetSpace::Screen;
  item.widget_depth = depth;
  // Corners run bottom left, top left, top right, bottom right; the other quads and the text
  // corners below use the same order.
  const Vec3 corners[4] = {{x0, y0, 0}, {x0, y1, 0}, {x1, y1, 0}, {x1, y0, 0}};
  item.AddQuad(corners, Rect(0, 0, 1, 1), color);
  return item;
}

// Counts exact matches in x0..x1 and y0..y1 with the upper bounds left out, so blended pixels do
// not count.
int CountPixels(const Image& image, int x0, int y0, int x1, int y1, const Color& color) {
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) n += image.GetPixel(x, y) == color ? 1 : 0;
  return n;
}

class WidgetDraws : public testing::RenderScene {
 protected:
  void SetUp() override {
    target_ = Target();
    camera_ = AddCamera("UI Camera", target_);
    RenderSystem::Of(rt()).AddWidgetSource(&source_);
  }
  // The render system was given the address of a member, so it has to be taken out before the
  // fixture is destroyed.
  void TearDown() override { RenderSystem::Of(rt()).RemoveWidgetSource(&source_); }
  // Returns a reference to the target's image, not a copy: take what is needed from it before
  // drawing again.
  const Image& Draw() {
    camera_->Render();
    return target_->GetImage();
  }
  RenderTexture* target_ = nullptr;
  Camera* camera_ = nullptr;
  ItemSource source_;
};

TEST_F(WidgetDraws, DrawInPanelThenWidgetDepthOrderWhateverTheSubmissionOrder) {
  source_.items.push_back(Box(0, 0, 40, 40, kOpaqueBlue, 5));
  source_.items.push_back(Box(20, 20, 60, 60, kOpaqueRed, 1));
  // Lies where blue and red overlap. Its panel depth of 1 beats the others' 0 although its widget
  // depth is by far the lowest, so the panel is compared first.
  WidgetDrawItem top = Box(30, 30, 34, 34, kOpaqueGreen, -100);
  top.panel_depth = 1;
  source_.items.push_back(top);
  const Image& image = Draw();
  EXPECT_EQ(source_.cameras, std::vector<std::string>{"UI Camera"});
  // In the overlap, blue with depth 5 covers red with depth 1, although blue was submitted first.
  EXPECT_EQ(image.GetPixel(25, 25), kOpaqueBlue);
  EXPECT_EQ(image.GetPixel(50, 50), kOpaqueRed);
  EXPECT_EQ(image.GetPixel(32, 32), kOpaqueGreen);
  EXPECT_EQ(image.GetPixel(10, 50), kOpaqueBlack);
}

TEST_F(WidgetDraws, SpritesSampleTheirAtlasRectangleTintedAndClipped) {
  Image atlas(4, 4);
  atlas.Fill(kOpaqueRed);
  for (int y = 2; y < 4; ++y)
    for (int x = 2; x < 4; ++x) atlas.SetPixel(x, y, kOpaqueGreen);
  WidgetDrawItem sprite;
  sprite.space = WidgetSpace::Screen;
  sprite.image = &atlas;
  const Vec3 corners[4] = {{0, 0, 0}, {0, 64, 0}, {64, 64, 0}, {64, 0, 0}};
  sprite.AddQuad(corners, Rect(0.5f, 0.5f, 0.5f, 0.5f), Color(1, 1, 1, 1));  // the green quarter
  // Half alpha over the black background leaves green at 0.5. Red staying at 0 shows that nothing
  // is sampled from the rest of the atlas.
  sprite.tint = Color(1, 1, 1, 0.5f);
  sprite.clipped = true;
  sprite.clip_rect = Rect(0, 0, 32, 64);
  source_.items.push_back(sprite);
  const Image& image = Draw();
  EXPECT_NEAR(image.GetPixel(16, 32).g, 0.5f, 0.01f);
  EXPECT_NEAR(image.GetPixel(16, 32).r, 0.0f, 0.01f);
  // The clip ends at x = 32: the right half stays untouched, and the left half is covered
  // completely.
  EXPECT_EQ(CountPixels(image, 32, 0, 64, 64, kOpaqueBlack), 32 * 64);
  EXPECT_EQ(CountPixels(image, 0, 0, 32, 64, kOpaqueBlack), 0);
}

TEST_F(WidgetDraws, ASpriteWithoutItsPictureIsItsColourWithItsName) {
  WidgetDrawItem missing = Box(8, 24, 56, 40, kOpaqueBlue);
  missing.missing_name = "btn_play";
  source_.items.push_back(missing);
  const Image& image = Draw();
  // Mostly the colour, with light ink inside the rectangle and nothing outside it.
  const int blue = CountPixels(image, 8, 24, 56, 40, kOpaqueBlue);
  // The rectangle has 48 * 16 = 768 pixels: more than 384 stay blue, but fewer than 768, since the
  // name covers some.
  EXPECT_GT(blue, 48 * 16 / 2);
  EXPECT_LT(blue, 48 * 16);
  // Ink is recognised by its green channel, which tells light text from the blue behind it.
  int ink = 0;
  for (int y = 24; y < 40; ++y)
    for (int x = 8; x < 56; ++x) ink += image.GetPixel(x, y).g > 0.5f ? 1 : 0;
  EXPECT_GT(ink, 10);
  EXPECT_EQ(CountPixels(image, 0, 0, 64, 24, kOpaqueBlack), 64 * 24);
  EXPECT_EQ(CountPixels(image, 0, 40, 64, 64, kOpaqueBlack), 64 * 24);
}

TEST_F(WidgetDraws, LabelsSetTheirTextFromTheTopOfTheirRectangle) {
  auto label = [](DrawTextAlignment alignment) {
    WidgetDrawItem item;
    item.space = WidgetSpace::Screen;
    item.text = "Hi";
    item.font_size = 16;
    item.text_color = kOpaqueRed;
    item.alignment = alignment;
    const Vec3 corners[4] = {{0, 32, 0}, {0, 64, 0}, {64, 64, 0}, {64, 32, 0}};
    std::copy(std::begin(corners), std::end(corners), item.text_corners);
    return item;
  };
  // Gives the first and last column holding red, or -1 for both when no text was drawn, which is
  // why l0 is checked against 0.
  auto red_columns = [](const Image& image) {
    int first = -1, last = -1;
    for (int x = 0; x < 64; ++x)
      for (int y = 0; y < 64; ++y)
        if (image.GetPixel(x, y).r > 0.5f) {
          if (first < 0) first = x;
          last = x;
        }
    return std::pair{first, last};
  };
  source_.items = {label(DrawTextAlignment::Left)};
  const Image& left = Draw();
  // Measured now, because the next Draw renders into the same target.
  const auto [l0, l1] = red_columns(left);
  EXPECT_GE(l0, 0);
  EXPECT_LT(l0, 4);
  EXPECT_EQ(CountPixels(left, 0, 0, 64, 40, kOpaqueBlack), 64 * 40);  // it stays near the top
  source_.items = {label(DrawTextAlignment::Right)};
  const auto [r0, r1] = red_columns(Draw());
  EXPECT_GT(r1, 58);
  // Equal widths show that alignment moves the text without changing or cutting it.
  EXPECT_EQ(r1 - r0, l1 - l0);
}

TEST_F(WidgetDraws, WorldItemsGoThroughTheCamera) {
  WidgetDrawItem item;  // world space; the camera sees -1..1 on both axes
  const Vec3 corners[4] = {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}};
  item.AddQuad(corners, Rect(0, 0, 1, 1), kOpaqueGreen);
  source_.items.push_back(item);
  const Image& image = Draw();
  // World 0..1 falls on pixels 32 to 63 on both axes; the count over the whole image then shows
  // that no green lies elsewhere.
  EXPECT_EQ(CountPixels(image, 32, 32, 64, 64, kOpaqueGreen), 32 * 32);
  EXPECT_EQ(CountPixels(image, 0, 0, 64, 64, kOpaqueGreen), 32 * 32);
}

}  // namespace
}  // namespace eng
