/*
 * Loads the default font and checks text measuring, rendering to a new image and drawing into an
 * existing one. Glyph shapes are not compared with stored pictures; the tests rely on relations
 * instead, such as larger text being wider, a rendered label having its measured size, or some
 * pixels carrying ink. Bad sizes and unreadable files must end in a logged error, not a crash.
 */
#include "engine/render/font.h"

#include <gtest/gtest.h>

#include "engine/testing/log_capture.h"
#include "image_fixtures.h"

namespace eng {
namespace {

// Ink is judged by alpha alone, so a faint edge pixel counts the same as a solid one.
int InkedPixels(const Image& image) {
  int inked = 0;
  for (const Color32& c : image.GetPixels32()) inked += c.a > 0 ? 1 : 0;
  return inked;
}

class FontTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    font_ = Font::Load(Font::kDefaultPath, &error);
    // A fatal failure in SetUp makes googletest skip the test body, which is why the tests can
    // dereference font_ without checking it.
    ASSERT_TRUE(font_) << error;
  }
  std::optional<Font> font_;
};

TEST_F(FontTest, MeasuresAndRendersText) {
  const TextExtent hello = font_->Measure("Hello", 24);
  EXPECT_GT(hello.width, 40);
  EXPECT_GE(hello.height, 24);
  EXPECT_GT(hello.ascent, 0);
  EXPECT_LT(font_->Measure("Hi", 24).width, hello.width);
  EXPECT_GT(font_->Measure("Hello", 48).width, hello.width);

  const Image label = font_->Render("Hello", 24, Color(1, 0, 0, 1));
  EXPECT_EQ(label.Width(), hello.width);
  EXPECT_EQ(label.Height(), hello.height);
  const int inked = InkedPixels(label);
  EXPECT_GT(inked, 50);
  EXPECT_LT(inked, label.Width() * label.Height() / 2);
  for (const Color32& c : label.GetPixels32()) {
    if (c.a > 0) {
      // Soft glyph edges live in alpha only; the colour is not darkened by it. A half-covered
      // pixel is (255, 0, 0, 128), not (128, 0, 0, 128).
      EXPECT_EQ(c, Color32(255, 0, 0, c.a));
    }
  }
}

TEST_F(FontTest, LinesStackAndEveryStringIsSafe) {
  const TextExtent one = font_->Measure("ab", 16);
  const TextExtent two = font_->Measure("ab\nabcd", 16);
  // Height counts lines, not ink: two lines are exactly two line heights, and the empty string has
  // none.
  EXPECT_EQ(two.height, 2 * one.line_height);
  EXPECT_GT(two.width, one.width);
  EXPECT_EQ(font_->Measure("", 16).width, 0);
  EXPECT_EQ(font_->Measure("", 16).height, 0);
  // Chinese, then malformed UTF-8 (a lone continuation byte, a cut sequence, an overlong '/').
  EXPECT_GT(font_->Measure("\xe5\xa4\xb4\xe5\x83\x8f", 16).width, 0);
  EXPECT_GT(font_->Measure("\x80 \xe5\xa4 \xc0\xaf", 16).width, 0);
}

TEST_F(FontTest, DrawingIsClippedAtTheTargetBorder) {
  Image target(20, 10);
  font_->Draw(target, -8, -6, "Wide text", 20, Color(1, 1, 1, 1));
  // The first draw starts beyond the left and top borders, this one runs over the right and
  // bottom.
  font_->Draw(target, 15, 5, "Wide text", 20, Color(1, 1, 1, 1));
  EXPECT_GT(InkedPixels(target), 0);

  // The top of the box is at y: text drawn at the top leaves the bottom rows bare.
  Image tall(64, 64);
  font_->Draw(tall, 2, 0, "T", 16, Color(1, 1, 1, 1));
  EXPECT_GT(InkedPixels(tall), 0);
  // Rows 0 to 31 are the lower half of the image, far from a 16 pixel text at the top. Treating y
  // as counted from the bottom would put ink here.
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 64; ++x) EXPECT_EQ(tall.GetPixel32(x, y).a, 0) << x << ", " << y;
  }
}

TEST_F(FontTest, BadPixelSizesDrawNothing) {
  testing::LogCapture log;
  EXPECT_EQ(font_->Measure("x", 0).width, 0);
  Image target(8, 8);
  font_->Draw(target, 0, 0, "x", Font::kMaxPixelSize + 1, Color(1, 1, 1, 1));
  EXPECT_EQ(target, Image(8, 8));
  // Measuring and drawing each report their bad size once.
  EXPECT_EQ(log.Count(LogLevel::Error), 2u);
  EXPECT_TRUE(log.Contains("pixel size 0 is outside 1..1024"));
}

TEST(Font, AMissingOrBrokenFileIsAnError) {
  testing::LogCapture log;
  std::string error;
  EXPECT_FALSE(Font::Load("/no/such/folder/Missing.ttf", &error));
  EXPECT_EQ(error, "no such file");
  EXPECT_TRUE(log.Contains(LogLevel::Error,
                           "Cannot load font \"/no/such/folder/Missing.ttf\": no such file"));

  // Cleared so that the text checked below can only come from the second load.
  error.clear();
  EXPECT_FALSE(Font::Load("/etc/hostname", &error));
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(log.Count(LogLevel::Error), 2u);
}

}  // namespace
}  // namespace eng
