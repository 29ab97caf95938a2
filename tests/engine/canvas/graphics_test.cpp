// Graphics: dirty marks and rebuilds, image and raw image meshes and native sizes,
// drawing order across canvases.

#include <gtest/gtest.h>

#include "canvas_fixture.h"
#include "engine/canvas/canvas_image.h"

namespace eng {
namespace {

// Moves every vertex right by 1 after each rebuild.
class Nudge : public Component, public MeshModifier {
  ENG_COMPONENT(Nudge, Component)
 public:
  void ModifyMesh(UiMesh& mesh) override {
    for (UiVertex& v : mesh.vertices) v.position.x += 1;
  }
};

using Graphics = CanvasTest;

TEST_F(Graphics, AGraphicRebuildsInTheLayoutPassOnlyAfterAChange) {
  RectTransform* r = AddRect("g", Vec2(0), Vec2(10, 10));
  auto* g = r->GetObject().AddComponent<Graphic>();
  Frames(1);
  EXPECT_EQ(g->RebuildCount(), 1);
  g->SetColor(g->GetColor());
  Frames(1);
  EXPECT_EQ(g->RebuildCount(), 1) << "the same colour marks nothing";
  g->SetAlpha(0.5f);
  EXPECT_TRUE(g->VerticesDirty());
  Frames(1);
  EXPECT_EQ(g->RebuildCount(), 2);
  EXPECT_FLOAT_EQ(g->Mesh().vertices[0].color.a, 0.5f);
  r->GetObject().AddComponent<Nudge>();
  g->SetAllDirty();
  Frames(1);
  EXPECT_FLOAT_EQ(g->Mesh().vertices[0].position.x, -5 + 1) << "modifiers post-process the new mesh";
}

class Images : public CanvasTest {
 protected:
  Images() {
    sprite = CanvasSprite::Create(rt(), "icon", TextureRef{{}, 256, 256}, Rect(0, 0, 64, 32));
    rect = AddRect("image", Vec2(0), Vec2(100, 100));
    image = rect->GetObject().AddComponent<CanvasImage>();
    image->SetSprite(sprite);
  }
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
  EXPECT_NEAR(m.vertices[2].uv.x, 0.25f, 1e-6f);
  image->SetPreserveAspect(true);
  m = MeshNow();
  EXPECT_NEAR(m.Area(), 5000, 1e-2f);
  EXPECT_NEAR(m.vertices[0].position.y, -25, 1e-3f);
  rect->SetPivot(Vec2(0.5f, 0));  // the picture stays at the bottom
  m = MeshNow();
  EXPECT_NEAR(m.vertices[0].position.y, 0, 1e-3f);
  EXPECT_NEAR(m.vertices[1].position.y, 50, 1e-3f);
}

TEST_F(Images, NativeSizeCollapsesTheAnchorsAndCountsPixelsPerUnit) {
  rect->SetAnchorMin(Vec2(0));
  rect->SetAnchorMax(Vec2(1));
  image->SetNativeSize();
  EXPECT_EQ(rect->AnchorMax(), rect->AnchorMin());
  EXPECT_EQ(rect->GetRect().Size(), Vec2(64, 32));
  sprite->pixels_per_unit = 200;
  image->SetNativeSize();
  EXPECT_EQ(rect->GetRect().Size(), Vec2(32, 16));
  auto* raw = AddRect("raw", Vec2(0), Vec2(1, 1))->GetObject().AddComponent<CanvasRawImage>();
  raw->SetTexture(TextureRef{{}, 64, 32});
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
  EXPECT_EQ(m.VertexCount(), 36);
  EXPECT_FLOAT_EQ(m.vertices[4].position.x, -42) << "an 8-pixel border";
  image->SetFillCenter(false);
  EXPECT_EQ(MeshNow().VertexCount(), 32);
  image->SetType(ImageType::Tiled);
  EXPECT_EQ(MeshNow().VertexCount(), 2 * 4 * 4) << "64 x 32 tiles over 100 x 100";
  image->SetType(ImageType::Filled);
  image->SetFillMethod(FillDirection::Horizontal);
  image->SetFillAmount(0.3f);
  m = MeshNow();
  EXPECT_NEAR(m.Area(), 3000, 1e-1f);
  EXPECT_NEAR(m.vertices[2].uv.x, 0.25f * 0.3f, 1e-6f);
  image->SetFillMethod(FillDirection::Radial360);
  image->SetFillClockwise(false);
  image->SetFillAmount(0.25f);
  m = MeshNow();
  EXPECT_NEAR(m.Area(), 2500, 1e-1f);
}

TEST_F(Graphics, DrawOrderFollowsSortingOrderThenTheHierarchy) {
  auto add = [&](const char* name, Object* parent) {
    RectTransform* r = AddRect(name, Vec2(0), Vec2(10, 10), parent);
    return r->GetObject().AddComponent<Graphic>();
  };
  Graphic* back = add("back", nullptr);
  Graphic* front = add("front", nullptr);
  add("child of back", &back->GetObject());
  Object* top_object = rt().CreateObject("Top Canvas");
  top_object->AddComponent<RectTransform>();
  auto* top = top_object->AddComponent<Canvas>();
  top->sorting_order = 5;
  add("on top", top_object);
  Object* nested = &AddRect("nested", Vec2(0), Vec2(10, 10), &front->GetObject())->GetObject();
  auto* nested_canvas = nested->AddComponent<Canvas>();
  add("inside nested", nested);
  std::string order;
  for (Graphic* g : canvases().DrawOrder()) order += g->GetObject().GetName() + " | ";
  EXPECT_EQ(order, "back | child of back | front | inside nested | on top | ");
  nested_canvas->override_sorting = true;
  nested_canvas->sorting_order = -1;
  order.clear();
  for (Graphic* g : canvases().DrawOrder()) order += g->GetObject().GetName() + " | ";
  EXPECT_EQ(order, "inside nested | back | child of back | front | on top | ");
  front->SetCulled(true);
  top->SetEnabled(false);
  order.clear();
  for (Graphic* g : canvases().DrawOrder()) order += g->GetObject().GetName() + " | ";
  EXPECT_EQ(order, "inside nested | back | child of back | ") << "culled and disabled-canvas graphics are not drawn";
}

}  // namespace
}  // namespace eng
