// The advanced image's meshes: mirrored halves and quarters, border strips, the sprite's
// own mesh, mirrored nine-slices, the empty mesh, rebuilds only on a change, the native
// size with mirrors, and visibility without disabling.

#include "widgets/canvas_images/advanced_image.h"

#include "engine/canvas/canvas_system.h"
#include "tests/widgets/canvas_images/canvas_image_fixture.h"

namespace {

// Builds an image over a whole 64 x 64 sprite, switches its options and compares vertex positions,
// measured from the rectangle's centre, with the texture coordinates found there. Make stores the
// image in the fixture, so it runs before anything else uses that pointer; the visibility test
// needs a parent and fills the pointer itself. MeshNow forces a rebuild at once, while the tests
// of rebuild counts and visibility run frames, because there the image's own dirty marking is
// under test. Each mesh is checked before the next rebuild, since MeshNow returns a reference and
// not a copy.
class AdvancedImageTest : public canvas_image_test::CanvasImageTest {
 protected:
  AdvancedImage* Make(eng::Vec2 size) {
    image = Add<AdvancedImage>("advanced", size);
    image->SetSprite(WholeSprite());
    return image;
  }
  AdvancedImage* image = nullptr;
};

TEST_F(AdvancedImageTest, AHorizontalMirrorDrawsThePictureLeftAndItsMirrorImageRight) {
  Make(eng::Vec2(200, 100))->set_horizontalMirror(true);
  const eng::UiMesh& mesh = MeshNow(*image);
  // Three columns of two vertices: both halves share the middle line, so two quads need 6 vertices
  // and not 8.
  ASSERT_EQ(mesh.VertexCount(), 6);
  EXPECT_EQ(mesh.TriangleCount(), 4);
  EXPECT_TRUE(UvIs(mesh, eng::Vec2(-100, -50), eng::Vec2(0, 0)));
  EXPECT_TRUE(UvIs(mesh, eng::Vec2(0, 50), eng::Vec2(1, 1))) << "the picture's right edge on the middle line";
  EXPECT_TRUE(UvIs(mesh, eng::Vec2(100, 50), eng::Vec2(0, 1))) << "and its left edge again at the right";
  EXPECT_TRUE(UvIs(mesh, eng::Vec2(100, -50), eng::Vec2(0, 0)));
  EXPECT_FLOAT_EQ(mesh.Area(), 200 * 100);
  EXPECT_TRUE(AllClockwise(mesh));
}

TEST_F(AdvancedImageTest, AVerticalMirrorDrawsTheTopHalfAndBothMirrorsDrawFourQuarters) {
  Make(eng::Vec2(200, 100))->set_verticalMirror(true);
  const eng::UiMesh& v = MeshNow(*image);
  ASSERT_EQ(v.VertexCount(), 6);
  // The picture fills only y 0 to 50, so its bottom edge (v 0) lies on the middle line, and v
  // climbs back to 1 at the rectangle's bottom.
  EXPECT_TRUE(UvIs(v, eng::Vec2(-100, 0), eng::Vec2(0, 0)));
  EXPECT_TRUE(UvIs(v, eng::Vec2(100, 50), eng::Vec2(1, 1)));
  EXPECT_TRUE(UvIs(v, eng::Vec2(-100, -50), eng::Vec2(0, 1)));
  EXPECT_TRUE(AllClockwise(v));

  image->set_horizontalMirror(true);
  const eng::UiMesh& both = MeshNow(*image);
  // A 3 x 3 grid whose inner vertices are shared by four quads, hence 8 triangles.
  ASSERT_EQ(both.VertexCount(), 9);
  EXPECT_EQ(both.TriangleCount(), 8);
  EXPECT_TRUE(UvIs(both, eng::Vec2(0, 0), eng::Vec2(1, 0))) << "the bottom-right corner in the middle";
  for (eng::Vec2 corner : {eng::Vec2(-100, -50), eng::Vec2(-100, 50), eng::Vec2(100, 50), eng::Vec2(100, -50)})
    EXPECT_TRUE(UvIs(both, corner, eng::Vec2(0, 1))) << "every corner shows the top-left";
  EXPECT_TRUE(UvIs(both, eng::Vec2(0, 50), eng::Vec2(1, 1)));
  EXPECT_TRUE(UvIs(both, eng::Vec2(-100, 0), eng::Vec2(0, 0)));
  EXPECT_FLOAT_EQ(both.Area(), 200 * 100);
  EXPECT_TRUE(AllClockwise(both));
}

TEST_F(AdvancedImageTest, WithoutTheCentreOnlyTheAskedBorderStripsAreDrawn) {
  Make(eng::Vec2(200, 100))->SetFillCenter(false);
  EXPECT_EQ(MeshNow(*image).VertexCount(), 0) << "no borders asked: nothing";
  // The fractions are in the order left, bottom, right, top, each of the rectangle's own side: 0.1
  // of 200 gives strips 20 wide, whose inner edges are at x -80 and 80.
  image->set_fillBorders(eng::Vec4(0.1f, 0, 0.1f, 0));
  const eng::UiMesh& lr = MeshNow(*image);
  ASSERT_EQ(lr.VertexCount(), 8);
  EXPECT_FLOAT_EQ(lr.Area(), 2 * 20 * 100);
  EXPECT_TRUE(UvIs(lr, eng::Vec2(-80, 50), eng::Vec2(0.1f, 1)));
  EXPECT_TRUE(UvIs(lr, eng::Vec2(80, -50), eng::Vec2(0.9f, 0)));

  // Bottom and top take the full width, and left and right only fill the height between them, 100
  // - 20 - 40 = 40. The corners are therefore drawn once, and the areas can simply be added.
  image->set_fillBorders(eng::Vec4(0.1f, 0.2f, 0.3f, 0.4f));
  const eng::UiMesh& all = MeshNow(*image);
  EXPECT_EQ(all.TriangleCount(), 8);
  // Bottom 200 x 20, top 200 x 40, left 20 x 40, right 60 x 40.
  EXPECT_FLOAT_EQ(all.Area(), 4000 + 8000 + 800 + 2400);
  // x is 100 - 0.3 * 200 = 40 and y is -50 + 0.2 * 100 = -30; the same fractions give u 1 - 0.3
  // and v 0.2.
  EXPECT_TRUE(UvIs(all, eng::Vec2(40, -30), eng::Vec2(0.7f, 0.2f))) << "the inner corner of the right strip";

  image->set_fillBorders(eng::Vec4(-1, 0, 3, 0));
  EXPECT_EQ(image->fillBorders(), eng::Vec4(0, 0, 1, 0)) << "fractions stay within 0 .. 1";
}

TEST_F(AdvancedImageTest, TheSpritesOwnMeshIsScaledIntoTheRectangle) {
  Make(eng::Vec2(128, 64));
  eng::CanvasSprite* s = image->GetSprite();
  // At 100 pixels per unit, 0.32 units is 32 pixels, half the sprite's side. It maps to half the
  // rectangle's side, so x -0.32 becomes -64 and y 0.32 becomes 32.
  s->vertices = {{-0.32f, -0.32f}, {0, 0.32f}, {0.32f, -0.32f}};  // a triangle in units
  s->uvs = {{0, 0}, {0.5f, 1}, {1, 0}};
  s->triangles = {0, 1, 2};
  image->set_IsUseSpriteMesh(true);
  const eng::UiMesh& mesh = MeshNow(*image);
  ASSERT_EQ(mesh.VertexCount(), 3);
  EXPECT_EQ(mesh.indices, (std::vector<std::uint32_t>{0, 1, 2}));
  EXPECT_TRUE(UvIs(mesh, eng::Vec2(0, 32), eng::Vec2(0.5f, 1)));
  EXPECT_TRUE(UvIs(mesh, eng::Vec2(-64, -32), eng::Vec2(0, 0)));

  // The square sprite is limited by the height of 64, which leaves 32 free on either side.
  image->SetPreserveAspect(true);  // fitted 64 x 64
  EXPECT_TRUE(ExtentIs(MeshNow(*image), eng::Rect(-32, -32, 64, 64)));

  s->triangles = {0, 1, 7};  // a broken triangle is left out, never read past the end
  EXPECT_EQ(MeshNow(*image).TriangleCount(), 0);
}

TEST_F(AdvancedImageTest, AMirroredNineSliceNeedsItsBorderOnlyOnTheLeftAndTop) {
  Make(eng::Vec2(200, 100));
  // 16 of the sprite's 64 pixels is a quarter, so the inner border lines are at u 0.25 and v 0.75.
  image->GetSprite()->border = eng::Vec4(16, 0, 0, 16);  // left and top
  image->SetType(eng::ImageType::Sliced);
  image->set_horizontalMirror(true);
  const eng::UiMesh& h = MeshNow(*image);
  // Columns -100, -84, 84, 100: the right border repeats the left one's 16.
  EXPECT_TRUE(UvIs(h, eng::Vec2(-84, 50), eng::Vec2(0.25f, 1)));
  EXPECT_TRUE(UvIs(h, eng::Vec2(84, 50), eng::Vec2(0.25f, 1)));
  EXPECT_TRUE(UvIs(h, eng::Vec2(100, 50), eng::Vec2(0, 1))) << "the right column is the left one reversed";
  // The middle column runs from x -84 to 84 and holds u 0.25 to 1 and back again, so the picture's
  // right edge falls on x 0.
  EXPECT_TRUE(UvIs(h, eng::Vec2(0, 50), eng::Vec2(1, 1))) << "the middle column mirrored about its centre";
  EXPECT_TRUE(UvIs(h, eng::Vec2(0, 34), eng::Vec2(1, 0.75f)));
  EXPECT_FLOAT_EQ(h.Area(), 200 * 100);
  EXPECT_TRUE(AllClockwise(h));

  image->set_horizontalMirror(false);
  image->set_verticalMirror(true);
  const eng::UiMesh& v = MeshNow(*image);
  // Rows -50, -34, 34, 50: the bottom border repeats the top one's 16, reversed.
  EXPECT_TRUE(UvIs(v, eng::Vec2(-100, -50), eng::Vec2(0, 1)));
  EXPECT_TRUE(UvIs(v, eng::Vec2(-100, -34), eng::Vec2(0, 0.75f)));
  // From y 34 down to 0 v falls from 0.75 to 0, then rises to 0.75 again at y -34, where the
  // repeated top border begins.
  EXPECT_TRUE(UvIs(v, eng::Vec2(-100, 0), eng::Vec2(0, 0))) << "the middle row mirrored about its centre";
  EXPECT_TRUE(UvIs(v, eng::Vec2(100, 50), eng::Vec2(1, 1)));
  EXPECT_FLOAT_EQ(v.Area(), 200 * 100);

  // The type is still Sliced and the vertical mirror still on; only the missing border makes the
  // image fall back to two quads with a shared middle line.
  image->GetSprite()->border = eng::Vec4(0);
  EXPECT_EQ(MeshNow(*image).VertexCount(), 6) << "without a border: the simple mirrored picture";
}

TEST_F(AdvancedImageTest, AnUnmirroredNineSliceIsTheStandardGridAndItsBordersCanStandAlone) {
  Make(eng::Vec2(200, 100));
  // Left 16, bottom 8, right 32, top 16: the columns are at x -100, -84, 68, 100 and the rows at y
  // -50, -42, 34, 50. In the texture the inner lines are at u 16/64 and 1 - 32/64, and v 8/64 and
  // 1 - 16/64.
  image->GetSprite()->border = eng::Vec4(16, 8, 32, 16);
  image->SetType(eng::ImageType::Sliced);
  const eng::UiMesh& grid = MeshNow(*image);
  // Nine cells of two triangles each.
  EXPECT_EQ(grid.TriangleCount(), 18);
  EXPECT_TRUE(UvIs(grid, eng::Vec2(-84, -42), eng::Vec2(0.25f, 0.125f)));
  EXPECT_TRUE(UvIs(grid, eng::Vec2(68, 34), eng::Vec2(0.5f, 0.75f)));
  EXPECT_TRUE(UvIs(grid, eng::Vec2(100, 50), eng::Vec2(1, 1)));
  EXPECT_FLOAT_EQ(grid.Area(), 200 * 100);

  image->SetFillCenter(false);
  // The centre cell runs from -84 to 68 and from -42 to 34, so it is 152 x 76.
  EXPECT_FLOAT_EQ(MeshNow(*image).Area(), 200 * 100 - 152 * 76) << "the centre cell is left out";
  // Asking for a border strip replaces the nine-slice frame: 0.5 of the height of 100 gives one
  // quad 50 high.
  image->set_fillBorders(eng::Vec4(0, 0.5f, 0, 0));
  const eng::UiMesh& strip = MeshNow(*image);
  ASSERT_EQ(strip.VertexCount(), 4) << "only the asked strip, over the whole rectangle";
  EXPECT_TRUE(ExtentIs(strip, eng::Rect(-100, -50, 200, 50)));
  EXPECT_TRUE(UvIs(strip, eng::Vec2(100, 0), eng::Vec2(1, 0.5f)));
}

TEST_F(AdvancedImageTest, NativeSizeDoublesAlongEachMirroredAxis) {
  // The sprite is 64 x 64 at one pixel per canvas unit, so a horizontal mirror needs 128 x 64 to
  // show both halves unscaled.
  Make(eng::Vec2(10, 10))->set_horizontalMirror(true);
  image->SetNativeSize();
  EXPECT_EQ(image->GetRectTransform()->GetRect().Size(), eng::Vec2(128, 64));
  image->set_verticalMirror(true);
  image->SetNativeSize();
  EXPECT_EQ(image->GetRectTransform()->GetRect().Size(), eng::Vec2(128, 128));
  // Both mirrors are still on here, so the plain 64 x 64 comes from the type alone.
  image->SetType(eng::ImageType::Tiled);
  image->SetNativeSize();
  EXPECT_EQ(image->GetRectTransform()->GetRect().Size(), eng::Vec2(64, 64)) << "other types ignore the mirrors";
  image->SetType(eng::ImageType::Sliced);
  image->set_verticalMirror(false);
  image->SetNativeSize();
  EXPECT_EQ(image->GetRectTransform()->GetRect().Size(), eng::Vec2(128, 64));
  image->set_horizontalMirror(false);
  image->SetNativeSize();
  EXPECT_EQ(image->GetRectTransform()->GetRect().Size(), eng::Vec2(64, 64));
}

TEST_F(AdvancedImageTest, TheMeshIsRebuiltOnlyWhenASetterChangesItsValue) {
  Make(eng::Vec2(200, 100));
  // Uses up the rebuild that creating the image asked for, which would otherwise be counted for
  // the first setter.
  Frames(1);
  // In each setter true means a value other than the starting one. Filling the mesh is on by
  // default, so that setter gets the negated flag.
  const std::function<void(bool)> setters[] = {
      [this](bool on) { image->set_verticalMirror(on); },
      [this](bool on) { image->set_horizontalMirror(on); },
      [this](bool on) { image->set_IsUseSpriteMesh(on); },
      [this](bool on) { image->set_enabledPopulateMesh(!on); },
      [this](bool on) { image->set_fillBorders(on ? eng::Vec4(0.1f) : eng::Vec4(0)); },
  };
  for (const auto& set : setters) {
    const int before = image->RebuildCount();
    set(true);
    // The setter only asks for a rebuild and the frame does it, so the count is read after a
    // frame.
    Frames(1);
    EXPECT_EQ(image->RebuildCount(), before + 1);
    set(true);
    Frames(1);
    EXPECT_EQ(image->RebuildCount(), before + 1) << "the same value again";
    set(false);
    // Going back to the starting value asks for a rebuild too; it has to run here, or the next
    // setter would start with one pending and its count would be wrong.
    Frames(1);
  }
}

TEST_F(AdvancedImageTest, ItsMeshCanBeEmptyAndWithoutASpriteItIsThePlainImage) {
  Make(eng::Vec2(200, 100))->set_enabledPopulateMesh(false);
  EXPECT_EQ(MeshNow(*image).VertexCount(), 0);
  image->set_enabledPopulateMesh(true);
  // With no sprite the mirror is ignored and the image is one plain quad of 4 vertices.
  image->SetSprite(nullptr);
  image->set_horizontalMirror(true);
  EXPECT_EQ(MeshNow(*image).VertexCount(), 4);
  image->SetSprite(WholeSprite());
  image->GetRectTransform()->SetSizeDelta(eng::Vec2(0, 100));
  EXPECT_EQ(MeshNow(*image).VertexCount(), 0) << "an empty rectangle mirrors nothing";
}

TEST_F(AdvancedImageTest, AnInvisibleImageIsCulledButStaysEnabledAndKeepsItsLayout) {
  eng::RectTransform* parent = AddRect("parent", eng::Vec2(0), eng::Vec2(400, 200));
  // With no size of its own and anchors stretched from 0 to 1, the image takes its parent's size,
  // so resizing the parent shows whether layout still reaches it.
  image = AddRect("advanced", eng::Vec2(0), eng::Vec2(0), &parent->GetObject())->GetObject().AddComponent<AdvancedImage>();
  image->GetRectTransform()->SetAnchorMin(eng::Vec2(0));
  image->GetRectTransform()->SetAnchorMax(eng::Vec2(1));
  Frames(1);
  image->set_visible(false);
  Frames(1);
  // Looks for the image in the canvas system's draw order, which can leave it out while the
  // component stays enabled.
  auto drawn = [&] {
    for (eng::Graphic* g : canvases().DrawOrder())
      if (g == image) return true;
    return false;
  };
  EXPECT_TRUE(image->Culled());
  EXPECT_TRUE(image->Enabled());
  EXPECT_FALSE(drawn());
  // Resized while the image is culled, so the extent checked at the end can only come from a mesh
  // built after it is shown again.
  parent->SetSizeDelta(eng::Vec2(300, 100));
  Frames(1);
  EXPECT_EQ(image->GetRectTransform()->GetRect().Size(), eng::Vec2(300, 100)) << "layout goes on";
  image->set_visible(true);
  EXPECT_TRUE(image->VerticesDirty()) << "registered for a rebuild";
  Frames(1);
  EXPECT_TRUE(drawn());
  EXPECT_TRUE(ExtentIs(image->Mesh(), eng::Rect(-150, -50, 300, 100)));
}

}  // namespace
