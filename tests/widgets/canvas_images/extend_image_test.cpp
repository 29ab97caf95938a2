// The extended images: the picture shrinks about the pivot inside the larger rectangle,
// and the native size adds the extend.

#include "widgets/canvas_images/extend_image.h"

#include "tests/widgets/canvas_images/canvas_image_fixture.h"

namespace {

using ExtendImageTest = canvas_image_test::CanvasImageTest;

TEST_F(ExtendImageTest, ThePictureShrinksByTheExtendAboutThePivotUnlessTheExtendIsTooLarge) {
  auto* image = Add<ExtendImage>("extend", eng::Vec2(100, 100));
  image->SetSprite(WholeSprite());
  // The extend is taken off the whole side, not off each edge: 100 - 20 = 80 and 100 - 40 = 60,
  // centred because the pivot is in the middle.
  image->set_extend(eng::Vec2(20, 40));
  EXPECT_TRUE(ExtentIs(MeshNow(*image), eng::Rect(-40, -30, 80, 60)));

  image->GetRectTransform()->SetPivot(eng::Vec2(0, 0));  // the rectangle spans 0..100
  EXPECT_TRUE(ExtentIs(MeshNow(*image), eng::Rect(0, 0, 80, 60))) << "towards the pivot";

  // Taking 120 from a width of 100 would leave a negative size, so the picture fills the rectangle
  // as if there were no extend.
  image->set_extend(eng::Vec2(120, 0));
  EXPECT_TRUE(ExtentIs(MeshNow(*image), eng::Rect(0, 0, 100, 100)));

  auto* raw = Add<ExtendRawImage>("raw", eng::Vec2(100, 50));
  raw->SetTexture(texture);
  // The raw image follows the same rule: 100 - 50 = 50 and 50 - 10 = 40.
  raw->set_extend(eng::Vec2(50, 10));
  EXPECT_TRUE(ExtentIs(MeshNow(*raw), eng::Rect(-25, -20, 50, 40)));
  raw->GetRectTransform()->SetSizeDelta(eng::Vec2(0, 0));
  EXPECT_TRUE(ExtentIs(MeshNow(*raw), eng::Rect(0, 0, 0, 0))) << "an empty rectangle stays a point, no division by zero";
}

TEST_F(ExtendImageTest, NativeSizeIsThePictureAndTheExtendWithTheAnchorsCollapsed) {
  auto* raw = Add<ExtendRawImage>("raw", eng::Vec2(10, 10));
  // Moves the anchors apart, so that the size delta alone no longer gives the size; the native
  // size has to bring them together again.
  raw->GetRectTransform()->SetAnchorMax(eng::Vec2(0.9f));
  raw->SetNativeSize();
  EXPECT_EQ(raw->GetRectTransform()->SizeDelta(), eng::Vec2(10, 10)) << "nothing without a texture";
  raw->SetTexture(eng::TextureRef{{}, 64, 32});
  raw->set_extend(eng::Vec2(10, 10));
  raw->SetNativeSize();
  // The texture's 64 x 32 plus the extend of 10 on each axis.
  EXPECT_EQ(raw->GetRectTransform()->GetRect().Size(), eng::Vec2(74, 42));
  EXPECT_EQ(raw->GetRectTransform()->AnchorMax(), raw->GetRectTransform()->AnchorMin());

  auto* image = Add<ExtendImage>("image", eng::Vec2(10, 10));
  eng::CanvasSprite* sprite = WholeSprite();
  // 64 pixels at 200 per unit cover 32 canvas units, and the extend of 6 and 4 is added unscaled,
  // giving 38 x 36.
  sprite->pixels_per_unit = 200;  // two sprite pixels per canvas unit
  image->SetSprite(sprite);
  image->set_extend(eng::Vec2(6, 4));
  image->SetNativeSize();
  EXPECT_EQ(image->GetRectTransform()->GetRect().Size(), eng::Vec2(38, 36));
}

}  // namespace
