// Graphics: dirty marks and rebuilds, image and raw image meshes and native sizes,
// drawing order across canvases.

#include <gtest/gtest.h>

#include "canvas_fixture.h"
#include "engine/canvas/canvas_image.h"
#include "engine/render/builtin_shaders.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/res/instantiate.h"

namespace eng {
namespace {

// Moves every vertex right by 1 after each rebuild.
class Nudge : public Component, public MeshModifier {
  ENG_COMPONENT(Nudge, Component)
 public:
  // Shifts the vertices in place. The shift does not add up over rebuilds, because the mesh handed
  // in is built anew each time.
  void ModifyMesh(UiMesh& mesh) override {
    for (UiVertex& v : mesh.vertices) v.position.x += 1;
  }
};

using Graphics = CanvasTest;

TEST_F(Graphics, AGraphicRebuildsInTheLayoutPassOnlyAfterAChange) {
  RectTransform* r = AddRect("g", Vec2(0), Vec2(10, 10));
  auto* g = r->GetObject().AddComponent<Graphic>();
  Frames(1);
  // A new graphic starts out dirty, so the first frame builds it once without a call to mark it.
  EXPECT_EQ(g->RebuildCount(), 1);
  g->SetColor(g->GetColor());
  Frames(1);
  EXPECT_EQ(g->RebuildCount(), 1) << "the same colour marks nothing";
  g->SetAlpha(0.5f);
  // The setter only leaves a mark; the mesh is built in the next frame, however many changes came
  // before it.
  EXPECT_TRUE(g->VerticesDirty());
  Frames(1);
  EXPECT_EQ(g->RebuildCount(), 2);
  EXPECT_FLOAT_EQ(g->Mesh().vertices[0].color.a, 0.5f);
  r->GetObject().AddComponent<Nudge>();
  // Marked by hand so that the mesh is built again with the modifier in place. The left edge of a
  // 10-wide centred rectangle is at -5, and the nudge moves it to -4.
  g->SetAllDirty();
  Frames(1);
  EXPECT_FLOAT_EQ(g->Mesh().vertices[0].position.x, -5 + 1) << "modifiers post-process the new mesh";
}

class Images : public CanvasTest {
 protected:
  // The sprite is a 64 x 32 cut from the corner of a 256 x 256 texture, so its uv range ends at
  // 0.25 and 0.125. The image is a 100 x 100 square, which makes stretching and keeping the 2:1
  // aspect easy to tell apart.
  Images() {
    sprite = CanvasSprite::Create(rt(), "icon", TextureRef{{}, 256, 256}, Rect(0, 0, 64, 32));
    rect = AddRect("image", Vec2(0), Vec2(100, 100));
    image = rect->GetObject().AddComponent<CanvasImage>();
    image->SetSprite(sprite);
  }
  // Rebuilds on the spot instead of waiting for a frame. Everything is marked dirty first, so
  // changes written straight into the sprite's fields are picked up too. The mesh is returned by
  // value, so a later rebuild leaves a kept one alone.
  UiMesh MeshNow() {
    image->SetAllDirty();
    image->Rebuild();
    return image->Mesh();
  }
  CanvasSprite* sprite;
  RectTransform* rect;
  CanvasImage* image;
};

TEST_F(Images, ASimpleImageStretchesOrKeepsTheSpritesAspectAboutItsPivot) {
  UiMesh m = MeshNow();
  EXPECT_NEAR(m.Area(), 10000, 1e-2f);
  // Vertices of a quad run bottom left, top left, top right, so vertex 2 carries the largest uv
  // and vertices 0 and 1 give the lower and upper edge.
  EXPECT_NEAR(m.vertices[2].uv.x, 0.25f, 1e-6f);
  image->SetPreserveAspect(true);
  m = MeshNow();
  // At 2:1 the picture is 100 x 50 inside the square, centred by the middle pivot from -25 to 25.
  EXPECT_NEAR(m.Area(), 5000, 1e-2f);
  EXPECT_NEAR(m.vertices[0].position.y, -25, 1e-3f);
  // Moving the pivot also moves the rectangle's own coordinates: its bottom is now y = 0, and the
  // picture fills 0 to 50 rather than floating from 25 to 75.
  rect->SetPivot(Vec2(0.5f, 0));  // the picture stays at the bottom
  m = MeshNow();
  EXPECT_NEAR(m.vertices[0].position.y, 0, 1e-3f);
  EXPECT_NEAR(m.vertices[1].position.y, 50, 1e-3f);
}

TEST_F(Images, NativeSizeCollapsesTheAnchorsAndCountsPixelsPerUnit) {
  // Starts with stretched anchors, where the size would depend on the parent. The native size can
  // hold only if the anchors are brought together first.
  rect->SetAnchorMin(Vec2(0));
  rect->SetAnchorMax(Vec2(1));
  image->SetNativeSize();
  EXPECT_EQ(rect->AnchorMax(), rect->AnchorMin());
  EXPECT_EQ(rect->GetRect().Size(), Vec2(64, 32));
  // Twice the pixels per unit halves the size: 64 x 32 pixels become 32 x 16 units.
  sprite->pixels_per_unit = 200;
  image->SetNativeSize();
  EXPECT_EQ(rect->GetRect().Size(), Vec2(32, 16));
  auto* raw = AddRect("raw", Vec2(0), Vec2(1, 1))->GetObject().AddComponent<CanvasRawImage>();
  raw->SetTexture(TextureRef{{}, 64, 32});
  // Half the width of the 64-pixel texture is shown, so the native size is 32 x 32 and the right
  // edge samples u = 0.5.
  raw->SetUvRect(Rect(0, 0, 0.5f, 1));
  raw->SetNativeSize();
  EXPECT_EQ(raw->GetRectTransform()->GetRect().Size(), Vec2(32, 32));
  raw->Rebuild();
  EXPECT_FLOAT_EQ(raw->Mesh().vertices[2].uv.x, 0.5f);
}

TEST_F(Images, SlicedTiledAndFilledImagesBuildTheirMeshes) {
  sprite->border = Vec4(8, 8, 8, 8);
  image->SetType(ImageType::Sliced);
  UiMesh m = MeshNow();
  // Nine cells with 4 vertices of their own. Vertex 4 is therefore the first corner of the second
  // cell, at -50 + 8 = -42; without the centre cell 32 vertices remain.
  EXPECT_EQ(m.VertexCount(), 36);
  EXPECT_FLOAT_EQ(m.vertices[4].position.x, -42) << "an 8-pixel border";
  image->SetFillCenter(false);
  EXPECT_EQ(MeshNow().VertexCount(), 32);
  image->SetType(ImageType::Tiled);
  // Partial tiles count as whole ones: 100 / 64 rounds up to 2 columns and 100 / 32 to 4 rows.
  EXPECT_EQ(MeshNow().VertexCount(), 2 * 4 * 4) << "64 x 32 tiles over 100 x 100";
  image->SetType(ImageType::Filled);
  image->SetFillMethod(FillDirection::Horizontal);
  image->SetFillAmount(0.3f);
  m = MeshNow();
  EXPECT_NEAR(m.Area(), 3000, 1e-1f);
  // The fill cuts the uv along with the shape, 0.3 of the sprite's 0.25, so the picture is cropped
  // and not squeezed.
  EXPECT_NEAR(m.vertices[2].uv.x, 0.25f * 0.3f, 1e-6f);
  image->SetFillMethod(FillDirection::Radial360);
  image->SetFillClockwise(false);
  image->SetFillAmount(0.25f);
  m = MeshNow();
  // A quarter turn covers one quadrant of the square, 50 x 50 = 2500; the area is the same in
  // either direction.
  EXPECT_NEAR(m.Area(), 2500, 1e-1f);
}

TEST_F(Images, TheSliceGridTakesPaddingBordersAndShrinksBordersThatDoNotFit) {
  // The four values are left, bottom, right, top, for the border and the padding alike.
  sprite->border = Vec4(8, 4, 16, 12);   // pixels
  sprite->padding = Vec4(2, 0, 0, 6);
  sprite->pixels_per_unit = 200;         // 2 pixels per canvas unit
  CanvasImage::SliceGrid g = image->SlicedGrid();
  // Positions are in canvas units, so pixels are halved: the outer lines move in by the padding (2
  // / 2 = 1 at the left, 6 / 2 = 3 at the top) and the inner lines by the border (8 / 2 = 4 at the
  // left).
  EXPECT_EQ(g.position[0], Vec2(-50 + 1, -50 + 0));
  EXPECT_EQ(g.position[1], Vec2(-50 + 4, -50 + 2));
  EXPECT_EQ(g.position[2], Vec2(50 - 8, 50 - 6));
  EXPECT_EQ(g.position[3], Vec2(50 - 0, 50 - 3));
  // The uv lines stay in texture pixels over 256 and ignore pixels per unit.
  EXPECT_EQ(g.uv[0], Vec2(0, 0));
  EXPECT_EQ(g.uv[1], Vec2(8.0f / 256, 4.0f / 256));
  EXPECT_EQ(g.uv[2], Vec2((64.0f - 16) / 256, (32.0f - 12) / 256));
  EXPECT_EQ(g.uv[3], Vec2(64.0f / 256, 32.0f / 256));

  // The borders need 12 but have 6, so both are halved, to 2 and 4. The two inner lines then meet
  // at -1 and the middle column has no width.
  rect->SetSizeDelta(Vec2(6, 100));  // narrower than 4 + 8
  g = image->SlicedGrid();
  EXPECT_FLOAT_EQ(g.position[1].x, -3 + 2);
  EXPECT_FLOAT_EQ(g.position[2].x, 3 - 4);
  // The axes shrink separately: 10 + 30 is halved to fit 20, while the vertical 40 fits into 100
  // and stays as it is.
  EXPECT_EQ(CanvasImage::AdjustedBorders(Vec4(10, 10, 30, 30), Rect(0, 0, 20, 100)), Vec4(5, 10, 15, 30));
  EXPECT_EQ(CanvasImage::AdjustedBorders(Vec4(0), Rect(0, 0, 0, 0)), Vec4(0)) << "no division by zero";
}

TEST_F(Graphics, DrawOrderFollowsSortingOrderThenTheHierarchy) {
  auto add = [&](const char* name, Object* parent) {
    RectTransform* r = AddRect(name, Vec2(0), Vec2(10, 10), parent);
    return r->GetObject().AddComponent<Graphic>();
  };
  Graphic* back = add("back", nullptr);
  Graphic* front = add("front", nullptr);
  // Created after "front" but expected before it: a child is drawn right after its parent,
  // whatever the order of creation.
  add("child of back", &back->GetObject());
  Object* top_object = rt().CreateObject("Top Canvas");
  top_object->AddComponent<RectTransform>();
  auto* top = top_object->AddComponent<Canvas>();
  top->sorting_order = 5;
  add("on top", top_object);
  Object* nested = &AddRect("nested", Vec2(0), Vec2(10, 10), &front->GetObject())->GetObject();
  // Without override_sorting the nested canvas keeps its place in the hierarchy, so its graphic
  // follows "front".
  auto* nested_canvas = nested->AddComponent<Canvas>();
  add("inside nested", nested);
  std::string order;
  for (Graphic* g : canvases().DrawOrder()) order += g->GetObject().GetName() + " | ";
  EXPECT_EQ(order, "back | child of back | front | inside nested | on top | ");
  nested_canvas->override_sorting = true;
  // Now sorted on its own, and -1 puts it behind the main canvas.
  nested_canvas->sorting_order = -1;
  order.clear();
  for (Graphic* g : canvases().DrawOrder()) order += g->GetObject().GetName() + " | ";
  EXPECT_EQ(order, "inside nested | back | child of back | front | on top | ");
  // Culling reaches "front" alone; the graphic in the canvas nested under it is still drawn.
  front->SetCulled(true);
  top->SetEnabled(false);
  order.clear();
  for (Graphic* g : canvases().DrawOrder()) order += g->GetObject().GetName() + " | ";
  EXPECT_EQ(order, "inside nested | back | child of back | ") << "culled and disabled-canvas graphics are not drawn";
}

TEST_F(Graphics, AMaterialIsSetFromCodeOrContentMarksOnlyItsOwnChangeAndCopiesShareIt) {
  RectTransform* r = AddRect("icon", Vec2(0), Vec2(64, 64));
  auto* image = r->GetObject().AddComponent<CanvasRawImage>();
  EXPECT_EQ(image->GetMaterial(), nullptr) << "the canvas's default look";
  // Clears the marks left from creation, so that the checks below see just what SetMaterial marks.
  Frames(1);
  Material* blend = Material::Create(rt(), kDrawTextureShader, "blend");
  image->SetMaterial(blend);
  EXPECT_EQ(image->GetMaterial(), blend);
  EXPECT_TRUE(image->MaterialDirty());
  EXPECT_FALSE(image->VerticesDirty());
  Frames(1);
  EXPECT_FALSE(image->MaterialDirty());
  image->SetMaterial(blend);
  EXPECT_FALSE(image->MaterialDirty()) << "the same material marks nothing";

  Object* copy = CloneObject(r->GetObject(), &canvas_object());
  EXPECT_EQ(copy->GetComponent<CanvasRawImage>()->GetMaterial(), blend) << "copies share the material";

  Material* other = Material::Create(rt(), kDrawTextureShader, "other");
  // Content names materials by path. The lookup turns a path into a material and answers null for
  // one it does not know.
  SetMaterialPathLookup(rt(), [other](std::string_view path) { return path == "UI/other" ? other : nullptr; });
  const FieldInfo* field = rt().Types().Add<CanvasRawImage>().FindField("material");
  ASSERT_NE(field, nullptr);
  // Reading a field needs a context for references to objects. A material path is resolved by the
  // lookup, so the stub can ignore such requests.
  struct NoObjects : FieldContext {
    void DeferObject(const std::string&, std::function<void(Object*)>) override {}
  } ctx;
  std::string error;
  EXPECT_TRUE(field->read(*image, "UI/other", ctx, error)) << error;
  EXPECT_EQ(image->GetMaterial(), other);
  // An unknown path makes the read fail with a message that names it, so bad content can be
  // traced.
  EXPECT_FALSE(field->read(*image, "UI/none", ctx, error));
  EXPECT_NE(error.find("UI/none"), std::string::npos);

  rt().DestroyImmediate(other);
  EXPECT_EQ(image->GetMaterial(), nullptr) << "a destroyed material reads as none";
}

}  // namespace
}  // namespace eng
