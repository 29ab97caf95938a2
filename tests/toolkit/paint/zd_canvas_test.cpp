// The paint canvas and the drawing board on a 2 x 2 quad at the origin facing the main camera
// (at (0, 0, -10)): the texture coordinate (u, v) sits at world (2u - 1, 2v - 1, 0).

#include <gtest/gtest.h>

#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics_types.h"
#include "engine/render/builtin_shaders.h"
#include "engine/render/draw2d.h"
#include "engine/render/shader2d.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/render_types.h"
#include "engine/render/renderer.h"
#include "engine/res/resources.h"
#include "tests/toolkit/toolkit_fixture.h"
#include "toolkit/paint/paint_drawing.h"
#include "toolkit/paint/vn_drawingboard.h"
#include "toolkit/paint/zd_canvas.h"

namespace {

using toolkit_test::kBlue;
using toolkit_test::kRed;

// Checks painting by rays on a canvas and a drawing board, through the pixels of their masks and
// the grid of tiles they count. The fixture builds a quad with a mesh, a material and a mesh
// collider, puts the component on it and runs a frame before a test draws. Test rays come from
// texture coordinates, so each expected pixel or tile can be worked out from the numbers passed
// in. Pixels and tiles are separate state: one clear wipes the mask alone, another resets the tile
// count as well.
class Paint : public toolkit_test::ToolkitTest {
 protected:
  Paint() {
    eng::RegisterPhysicsTypes(rt().Types());
    eng::RegisterMeshTypes(rt().Types());
    eng::RegisterRenderTypes(rt().Types());
  }
  eng::Object* Quad(const std::string& name, float z = 0, bool convex = false) {
    eng::Object* o = rt().CreateObject(name);
    o->GetTransform().SetPosition(eng::Vec3(0, 0, z));
    o->GetTransform().SetLocalScale(eng::Vec3(2, 2, 1));
    o->AddComponent<eng::MeshFilter>()->SetSharedMesh(eng::Resources::Of(rt()).Load<eng::Mesh>("Entities/Meshes/quad"));
    auto* renderer = o->AddComponent<eng::MeshRenderer>();
    renderer->SetSharedMaterial(eng::Material::Create(rt(), "Custom/CanvasCleanEffectSave"));
    o->AddComponent<eng::MeshCollider>()->SetConvex(convex);
    return o;
  }
  ZdCanvas* Canvas(float z = 0, bool convex = false) {
    auto* canvas = Quad("canvas", z, convex)->AddComponent<ZdCanvas>();
    canvas->SetDefaultCanvasMaterial();
    // The material is set before this frame runs, so tests receive a canvas that is ready to draw
    // on.
    Frames(1);
    return canvas;
  }
  // The ray starts level with the camera and runs straight along +z, so x and y reach the quad
  // unchanged. At(0.5, 0.5) hits the world origin; At(1.5, 0.5) passes at x = 2, beyond the quad's
  // edge at x = 1.
  static eng::Ray At(float u, float v) { return eng::Ray(eng::Vec3(2 * u - 1, 2 * v - 1, -10), eng::Vec3(0, 0, 1)); }
  static eng::Texture2D* Flat(eng::Runtime& rt, int size, eng::Color c) {
    eng::Texture2D* t = eng::Texture2D::Create(rt, size, size, eng::PixelFormat::RGBA8, false);
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x) t->SetPixel(x, y, c);
    return t;
  }
};

TEST_F(Paint, TheFinishTestCountsDistinctTiles) {
  ZdCanvas* canvas = Canvas();
  EXPECT_EQ(canvas->Tiles().Columns(), 5);
  // Aims at tile centres row by row: i = 13 gives (0.7, 0.5), column 3 of row 2. Fourteen of 25
  // tiles make 0.56, and the repeated first tile below must not raise that. The stamp at (0.9,
  // 0.5) is the fifteenth tile, and 15 / 25 just meets 0.6.
  for (int i = 0; i < 14; ++i) ASSERT_TRUE(canvas->DrawPoint(At(0.1f + 0.2f * (i % 5), 0.1f + 0.2f * (i / 5)), kRed, eng::Vec2(1)));
  canvas->DrawPoint(At(0.1f, 0.1f), kRed, eng::Vec2(1));
  EXPECT_FALSE(canvas->IsFinishDraw(0.6f));
  canvas->DrawPoint(At(0.9f, 0.5f), kRed, eng::Vec2(1));
  EXPECT_TRUE(canvas->IsFinishDraw(0.6f));
  EXPECT_TRUE(log().Contains(eng::LogLevel::Info, "Draw Rate:0.6"));
  EXPECT_FALSE(canvas->IsFinishDraw());
  // Wipes only the mask's pixels; the fifteen tiles stay counted until Clear.
  canvas->ClearDrawRender();
  EXPECT_EQ(canvas->CurFillCount(), 15);
  EXPECT_EQ(canvas->Mask()->Target().GetPixel(128, 128).a, 0.0f);
  canvas->Clear();
  EXPECT_EQ(canvas->CurFillCount(), 0);
}

// The rate reads as a stream writes a float: six significant digits, no trailing zeros.
TEST_F(Paint, TheDrawRateIsLoggedWithSixSignificantDigits) {
  eng::Object* quad = Quad("thirds");
  // The object stays inactive while the sizes are set, so the component first becomes active with
  // the 300 x 100 layout and not with its defaults.
  quad->SetActive(false);
  auto* canvas = quad->AddComponent<ZdCanvas>();
  canvas->TextureWith = 300;
  canvas->TextureHeigth = 100;
  canvas->FillTileSpace = 100;  // three tiles side by side
  quad->SetActive(true);
  canvas->SetDefaultCanvasMaterial();
  Frames(1);
  ASSERT_EQ(canvas->Tiles().Total(), 3);
  const char* expected[] = {"Draw Rate:0", "Draw Rate:0.333333", "Draw Rate:0.666667", "Draw Rate:1"};
  for (int painted = 0; painted <= 3; ++painted) {
    if (painted > 0) {
      // Hits the middle of each third in turn, u = 0.167, 0.5 and 0.833. One tile of three stays
      // under the 0.5 asked for below, two pass it.
      ASSERT_TRUE(canvas->DrawPoint(At((painted - 0.5f) / 3.0f, 0.5f), kRed, eng::Vec2(1)));
    }
    EXPECT_EQ(canvas->IsFinishDraw(0.5f), painted >= 2);
    // Reads the newest record, so nothing may log between the finish test and this line.
    EXPECT_EQ(log().Records().back().text, expected[painted]);
  }
}

// The clear is the fill of what a "VnShader/CoverDest" cover of the whole mask draws, byte
// for byte, on colours that round, clamp and carry alpha.
TEST_F(Paint, AClearWritesWhatACoverDrawOfTheWholeTargetWrites) {
  eng::ShaderRegistry registry;
  eng::RegisterBuiltinShaders(registry);
  eng::RenderTexture* mask = eng::RenderTexture::Create(rt(), 7, 5, 16, eng::PixelFormat::ARGB32, "mask");
  for (const eng::Color& c : {eng::Color(0.3f, 0.5f, 0.998f, 0.2f), eng::Color(-1, 2, 0.5f, 1), eng::Color(0, 0, 0, 0)}) {
    mask->Target().Fill(eng::Color(0.1f, 0.9f, 0.4f, 0.7f));
    // A copy taken before the clear, so both ways start from the same non-blank pixels and any
    // leftover of the old colour would show.
    eng::Image drawn = mask->Target();
    eng::ShaderProperties properties;
    properties.SetColor("_Color", c);
    eng::DrawImage(drawn, {0, 0, 7, 5}, nullptr, *registry.Find(eng::kCoverDestShader), properties);
    paint::ClearTexture(rt(), *mask, c);
    EXPECT_EQ(mask->Target(), drawn) << c.r << " " << c.g << " " << c.b << " " << c.a;
  }
  EXPECT_EQ(eng::RenderTexture::Active(rt()), nullptr) << "the active target comes back";
}

TEST_F(Paint, TileLookupInSinglePrecisionStaysInsideTheGrid) {
  PaintTiles tiles;
  // Integer division gives 5 x 5 tiles. Coordinate times five, rounded down, is the tile: 0.19
  // gives 0 and 0.21 gives 1. The cases 0.4 and 0.8 sit on tile borders, and 1.0 would give 5, so
  // it has to land in the last tile, 4.
  tiles.Reset(256 / 50, 256 / 50);
  const struct {
    float u, v;
    int column, row;
  } cases[] = {{0.0f, 0.0f, 0, 0}, {0.19f, 0.21f, 0, 1}, {0.4f, 0.8f, 2, 4}, {0.99f, 0.5f, 4, 2}, {1.0f, 1.0f, 4, 4}};
  for (const auto& c : cases) {
    tiles.Clear();
    EXPECT_TRUE(tiles.Mark(eng::Vec2(c.u, c.v)));
    EXPECT_TRUE(tiles.IsPainted(c.column, c.row)) << c.u << "," << c.v;
    EXPECT_EQ(tiles.Count(), 1);
  }
}

TEST_F(Paint, OnlyItsOwnConcaveMeshTakesPaintEvenBehindAnother) {
  // Stands at z = -1, between the ray's start and the canvas at z = 0, so the ray crosses this
  // quad first.
  Quad("in front", -1);
  ZdCanvas* canvas = Canvas();
  EXPECT_TRUE(canvas->DrawPoint(At(0.5f, 0.5f), kRed, eng::Vec2(1)));
  EXPECT_FALSE(canvas->DrawPoint(At(1.5f, 0.5f), kRed, eng::Vec2(1)));
  ZdCanvas* convex = Canvas(1, true);
  EXPECT_FALSE(convex->DrawPoint(At(0.5f, 0.5f), kRed, eng::Vec2(1)));
  EXPECT_EQ(convex->CurFillCount(), 0);
}

TEST_F(Paint, StampsAreTheBrushSizeTimesTheScale) {
  ZdCanvas* canvas = Canvas();
  ASSERT_EQ(canvas->PaintBrush->Width(), 16);
  // A 16 pixel brush reaches 8 pixels either side of its centre at 0.25 x 256 = 64, so 71 is
  // painted and 73 is not. At scale 3 the reach is 24 around 192: 215 is in, 217 is out.
  canvas->DrawPoint(At(0.25f, 0.5f), kRed, eng::Vec2(1));
  canvas->DrawPoint(At(0.75f, 0.5f), kRed, eng::Vec2(3));
  const eng::Image& mask = canvas->Mask()->Target();
  EXPECT_EQ(mask.GetPixel(64 + 7, 128).a, 1.0f);
  EXPECT_EQ(mask.GetPixel(64 + 9, 128).a, 0.0f);
  EXPECT_EQ(mask.GetPixel(192 + 23, 128).a, 1.0f);
  EXPECT_EQ(mask.GetPixel(192 + 25, 128).a, 0.0f);
  // Near the edge the stamp is clipped; its tile counts in full.
  EXPECT_TRUE(canvas->DrawPoint(At(0.999f, 0.999f), kRed, eng::Vec2(1)));
  EXPECT_TRUE(canvas->Tiles().IsPainted(4, 4));
}

TEST_F(Paint, BakesPileUpColoursAtTheSizeOfTheTextureWrittenInto) {
  ZdCanvas* canvas = Canvas();
  eng::Material* material = canvas->CanvasMaterial();
  material->SetMainTexture(Flat(rt(), 64, eng::Color(1, 1, 1, 1)));
  material->SetTexture("_TargetTex", Flat(rt(), 8, kRed));
  canvas->DrawPoint(At(0.25f, 0.5f), kRed, eng::Vec2(1));
  eng::Texture2D* saved = eng::Texture2D::Create(rt(), 32, 32, eng::PixelFormat::RGBA8, false);
  canvas->SaveResultToTexture(saved);
  material->SetMainTexture(saved);
  material->SetTexture("_TargetTex", Flat(rt(), 8, kBlue));
  // Without this the first stamp would still be in the mask, and the second bake would turn its
  // red spot blue.
  canvas->Clear();
  canvas->DrawPoint(At(0.75f, 0.5f), kRed, eng::Vec2(1));
  eng::Texture2D* second = eng::Texture2D::Create(rt(), 32, 32, eng::PixelFormat::RGBA8, false);
  canvas->SaveResultToTexture(second);
  // In the 32 pixel result u = 0.25 falls on x = 8 and u = 0.75 on x = 24. The red comes from the
  // first bake, now the main texture; the third pixel was under neither stamp.
  EXPECT_TRUE(Same(Pixel(second, 8, 16), kRed));
  EXPECT_TRUE(Same(Pixel(second, 24, 16), kBlue));
  EXPECT_TRUE(Same(Pixel(second, 16, 28), eng::Color(1, 1, 1, 1)));
}

TEST_F(Paint, TheDrawingBoardLimitsWrapsAndDrawsLines) {
  eng::Object* quad = Quad("board");
  auto* board = quad->AddComponent<VnDrawingboard>();
  Frames(1);
  // The first two rows pull corners in to a margin of 0.06 on each side; the third pulls a point
  // on to a circle of radius 0.25 around the centre (0.5, 0.5).
  const struct {
    bool circle;
    float radius;
    eng::Vec2 in, out;
  } limits[] = {{false, 1, {0, 0}, {0.06f, 0.06f}}, {false, 1, {1, 1}, {0.94f, 0.94f}}, {true, 0.25f, {1, 0.5f}, {0.75f, 0.5f}}};
  for (const auto& c : limits) {
    board->IsCircleLimit = c.circle;
    board->CircleLimitRadius = c.radius;
    const eng::Vec2 p = board->LimitPoint(c.in);
    EXPECT_NEAR(p.x, c.out.x, 1e-5f);
    EXPECT_NEAR(p.y, c.out.y, 1e-5f);
  }
  board->IsCircleLimit = false;
  board->DrawPoint(At(1, 1), kRed, eng::Vec2(1));
  EXPECT_TRUE(board->Tiles().IsPainted(9, 9));
  board->Clear();
  board->IsSeamless = true;
  // Widened before the draw at u = 0.99, a point the limits tested above would hold at 0.94.
  board->LimitRange = eng::Vec2(1, 1);
  board->DrawPoint(At(0.99f, 0.5f), kRed, eng::Vec2(3));
  EXPECT_GT(board->Board()->Target().GetPixel(2, 128).a, 0.5f);  // came back in over the left edge
  board->Clear();
  board->IsSeamless = false;
  eng::Camera* camera = eng::Camera::Main(rt());
  // DrawLine takes screen points, so the world ends are projected first. They lie at u = 0.1 and u
  // = 0.9, a line over eight tenths of the board.
  const eng::Vec3 from = camera->WorldToScreenPoint(eng::Vec3(-0.8f, 0, 0));
  const eng::Vec3 to = camera->WorldToScreenPoint(eng::Vec3(0.8f, 0, 0));
  board->DrawLine(from, to, kRed, eng::Vec2(0.1f));
  EXPECT_EQ(board->Tiles().Count(), 8);
  board->Clear();
  // With no gap between stamps a line could never advance; DrawLine must return without marking a
  // tile.
  board->Linegap = 0;
  board->DrawLine(from, to, kRed, eng::Vec2(0.1f));
  EXPECT_EQ(board->Tiles().Count(), 0);
  board->RenderToTexture(*board->Board(), board->PaintBrush.Get(), eng::Vec2(10, 10), eng::Vec2(200, 10), kBlue,
                         eng::Vec2(1));
  // The positions passed in count y from the top and GetPixel from the bottom: 255 - 10 = 245. The
  // gap is still 0 here, yet the start of the line is stamped.
  EXPECT_GT(board->Board()->Target().GetPixel(10, 245).a, 0.5f);
  EXPECT_EQ(board->Board()->Target().GetPixel(100, 245).a, 0.0f);  // one stamp only
}

}  // namespace
