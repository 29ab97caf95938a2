/*
 * Checks the immediate drawing calls by reading pixels back: stamps, blits, raw triangles and
 * clears are drawn into small render targets, then single texels are compared. Most draws go to
 * whichever target an ActiveTargetScope has made active, so the drawing sits in an inner block and
 * the checks mostly come after it. Draw rectangles count rows from the top, while GetPixel counts
 * them from the bottom, so expected rows are flipped. Textures and targets are a few pixels wide,
 * which lets every expected texel be worked out by hand.
 */
#include "engine/render/graphics.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/render/builtin_shaders.h"
#include "engine/render/material.h"
#include "engine/render/render_system.h"
#include "engine/render/render_texture.h"
#include "engine/render/screen.h"
#include "engine/render/texture.h"
#include "engine/testing/engine_test.h"

namespace eng {
namespace {

// Channels of only 0 and 1 survive storage without rounding, so these colours can be compared with
// EXPECT_EQ; blended results need EXPECT_NEAR.
const Color kRed(1, 0, 0, 1);
const Color kBlue(0, 0, 1, 1);
const Color kClear(0, 0, 0, 0);

class Graphics : public testing::EngineTest {
 protected:
  // The fill is written straight into the texture's image with no Apply, and the draws in these
  // tests still sample it.
  Texture2D* Solid(int w, int h, const Color& c) {
    Texture2D* t = Texture2D::Create(rt(), w, h);
    t->MutableImage().Fill(c);
    return t;
  }
};

TEST_F(Graphics, BrushStampsLandWhereTheUvSaysAndAreClippedAtTheBorder) {
  RenderTexture* mask = RenderTexture::Create(rt(), 16, 16, 16, PixelFormat::ARGB32, "mask");
  Material* brush = Material::Create(rt(), kDrawTextureShader, "brush");
  brush->SetMainColor(kRed);
  // White, so that the red of a stamp can only come from the material's main colour.
  Texture2D* dot = Solid(2, 2, Color(1, 1, 1, 1));
  {
    ActiveTargetScope scope(rt(), mask);
    ClearRenderTarget(rt(), true, true, kClear);
    // (u, v) = (0.25, 0.75): pixel (4, 4) from the top, texel row 12 from the bottom.
    DrawTexture(rt(), PixelRect::Centred({4, 4}, 2, 2), dot, *brush);
    // Half outside the right border.
    DrawTexture(rt(), PixelRect::Centred({16, 8}, 2, 2), dot, *brush);
  }
  // The scope has put back the target that was active before it, here none.
  EXPECT_EQ(RenderTexture::Active(rt()), nullptr);
  const Image& m = mask->GetImage();
  // The first stamp covers columns 3 and 4 and rows 3 and 4 from the top. In a target 16 high
  // those are rows 15 - 3 = 12 and 15 - 4 = 11 from the bottom; column 5 is just past it.
  EXPECT_EQ(m.GetPixel(3, 12), kRed);
  EXPECT_EQ(m.GetPixel(4, 11), kRed);
  EXPECT_EQ(m.GetPixel(5, 12), kClear);
  // The second stamp spans columns 15 and 16, and only 15 exists. Its rows 7 and 8 from the top
  // are 8 and 7 from the bottom, and nothing wraps round or shifts inwards to column 14.
  EXPECT_EQ(m.GetPixel(15, 8), kRed);
  EXPECT_EQ(m.GetPixel(15, 7), kRed);
  EXPECT_EQ(m.GetPixel(14, 8), kClear);
}

TEST_F(Graphics, TheCanvasBakeMixesBaseAndTargetThroughThePaintMask) {
  Texture2D* base = Solid(8, 8, kBlue);
  Texture2D* target = Solid(8, 8, kRed);
  RenderTexture* mask = RenderTexture::Create(rt(), 8, 8, 16, PixelFormat::ARGB32, "mask");
  mask->Target().Fill(kClear);
  // Only the left half of the bottom row is painted. The checks can then tell a wrong column (6,
  // 0) and a flipped or ignored row (1, 5) from the painted texel (1, 0).
  for (int x = 0; x < 4; ++x) mask->Target().SetPixel(x, 0, Color(1, 1, 1, 1));
  Material* canvas = Material::Create(rt(), kCanvasCleanEffectSaveShader);
  canvas->SetTexture("_MainTex", base);
  canvas->SetTexture("_TargetTex", target);
  canvas->SetTexture("_DrawTex", mask);
  canvas->SetFloat("_BeginDraw", 1);
  Texture2D* saved = Texture2D::Create(rt(), 8, 8);
  {
    RenderTexture* temp = RenderTexture::GetTemporary(rt(), 8, 8);
    ActiveTargetScope scope(rt(), temp);
    DrawTexture(rt(), {0, 0, 8, 8}, canvas->MainTexture(), *canvas);
    // ReadPixels takes its pixels from the active target, so it has to run while the scope on temp
    // is still open.
    ASSERT_TRUE(saved->ReadPixels(Rect(0, 0, 8, 8), 0, 0));
    saved->Apply();
    RenderTexture::ReleaseTemporary(temp);
  }
  EXPECT_EQ(saved->GetPixel(1, 0), kRed);
  EXPECT_EQ(saved->GetPixel(6, 0), kBlue);
  EXPECT_EQ(saved->GetPixel(1, 5), kBlue);
}

TEST_F(Graphics, TheIconBlendMixesTowardsTheNextPictureByItsClampedProgress) {
  Texture2D* from = Solid(4, 4, kBlue);
  Texture2D* to = Solid(4, 4, kRed);
  Material* blend = Material::Create(rt(), kIconBlendShader);
  blend->SetTexture("_ToTex", to);
  struct Case {
    float progress;
    Color seen;
  };
  // At 0.25 the result is a quarter red and three quarters blue, (0.25, 0, 0.75). 1.6 must look
  // like 1 and -2 like 0, rather than overshooting either picture.
  for (const Case& c : {Case{0.0f, kBlue}, Case{0.25f, Color(0.25f, 0, 0.75f, 1)}, Case{1.0f, kRed},
                        Case{1.6f, kRed}, Case{-2.0f, kBlue}}) {
    blend->SetFloat("_Progress", c.progress);
    RenderTexture* out = RenderTexture::GetTemporary(rt(), 4, 4);
    {
      ActiveTargetScope scope(rt(), out);
      // A temporary may come back from the pool holding the previous case's picture, so it is
      // wiped before the blend is drawn.
      ClearRenderTarget(rt(), true, true, kClear);
      DrawTexture(rt(), {0, 0, 4, 4}, from, *blend);
    }
    const Color got = out->GetImage().GetPixel(1, 1);
    EXPECT_NEAR(got.r, c.seen.r, 0.01f) << c.progress;
    EXPECT_NEAR(got.b, c.seen.b, 0.01f) << c.progress;
    EXPECT_NEAR(got.a, 1.0f, 0.01f) << c.progress;
    RenderTexture::ReleaseTemporary(out);
  }
}

TEST_F(Graphics, BlitsCopyOrRunAMaterialPassIntoTheDestinationsSize) {
  Texture2D* photo = Solid(8, 4, kRed);
  // One blue texel in a red picture: it must survive the shrink to 4 x 2 in the corner, and gives
  // the blur something to spread.
  photo->MutableImage().SetPixel(0, 0, kBlue);
  RenderTexture* small = RenderTexture::GetTemporary(rt(), 4, 2);
  Blit(rt(), *photo, small);
  EXPECT_EQ(small->GetImage().GetPixel(2, 1), kRed);
  Material* blur = Material::Create(rt(), kBoxBlurShader);
  blur->SetFloat("_DownSampleValue", 1);
  RenderTexture* blurred = RenderTexture::GetTemporary(rt(), 4, 2);
  Blit(rt(), *small, blurred, *blur, 2);  // the horizontal pass
  // Blue has reached the neighbouring texel in the same row, but more weakly than at its source,
  // which a plain copy would not give.
  EXPECT_GT(blurred->GetImage().GetPixel(1, 0).b, 0.0f);
  EXPECT_LT(blurred->GetImage().GetPixel(1, 0).b, small->GetImage().GetPixel(0, 0).b);
  // No destination: the active target, here the screen.
  rt().Service<Screen>().SetSize(2, 2);
  Blit(rt(), *photo, nullptr);
  EXPECT_EQ(RenderSystem::Of(rt()).ScreenImage().GetPixel(1, 1), kRed);
}

TEST_F(Graphics, ImmediateTrianglesUseTheUnitProjectionAndTheMaterialsQueue) {
  RenderTexture* target = RenderTexture::Create(rt(), 10, 10, 0);
  target->Target().Fill(kBlue);
  Material* ribbon = Material::Create(rt(), kScratchShader);
  const ImmediateVertex tri[3] = {{{0, 0, 0}, {0, 0}, Color(1, 0, 0, 0.5f)},
                                  {{0, 1, 0}, {0, 1}, Color(1, 0, 0, 0.5f)},
                                  {{1, 1, 0}, {1, 1}, Color(1, 0, 0, 0.5f)}};
  ActiveTargetScope scope(rt(), target);
  DrawImmediateTriangles(rt(), *ribbon, 0, tri);
  // The triangle fills the half above the diagonal of the unit square. Pixel (1, 8) has its centre
  // at (0.15, 0.85), inside it, and half-transparent red over blue gives 0.5 of each; (8, 1) is
  // centred at (0.85, 0.15), outside, and stays blue.
  const Color blended = target->GetImage().GetPixel(1, 8);
  EXPECT_NEAR(blended.r, 0.5f, 0.01f);
  EXPECT_NEAR(blended.b, 0.5f, 0.01f);
  EXPECT_EQ(target->GetImage().GetPixel(8, 1), kBlue);
  // An index past the material's passes is reported in the log.
  DrawImmediateTriangles(rt(), *ribbon, 3, tri);
  EXPECT_TRUE(log().Contains(LogLevel::Error, "has no pass 3"));
}

// A clear to transparent black may leave a target alone only while nothing can have drawn into
// it since it was made blank: every way of drawing in between must make the clear write again.
TEST_F(Graphics, ATransparentClearWipesWhateverWasDrawnSinceTheTargetWasMade) {
  Material* brush = Material::Create(rt(), kDrawTextureShader, "brush");
  brush->SetMainColor(kRed);
  Texture2D* dot = Solid(2, 2, Color(1, 1, 1, 1));
  struct Case {
    const char* what;
    std::function<void(RenderTexture&)> draw;
  };
  const Case cases[] = {
      {"nothing", [](RenderTexture&) {}},
      {"a pixel set through Target", [](RenderTexture& t) { t.Target().SetPixel(1, 1, kRed); }},
      {"a stamp while active",
       [&](RenderTexture& t) {
         ActiveTargetScope scope(rt(), &t);
         DrawTexture(rt(), PixelRect::Centred({2, 2}, 2, 2), dot, *brush);
       }},
      {"a blit into it", [&](RenderTexture& t) { Blit(rt(), *dot, &t); }},
      {"a red clear", [&](RenderTexture& t) {
         ActiveTargetScope scope(rt(), &t);
         ClearRenderTarget(rt(), false, true, kRed);
       }},
  };
  for (const Case& c : cases) {
    RenderTexture* target = RenderTexture::Create(rt(), 4, 4, 0);
    // Allocated before the draw, so that each case starts from a target that already exists and is
    // blank.
    ASSERT_TRUE(target->Allocate());
    c.draw(*target);
    {
      ActiveTargetScope scope(rt(), target);
      ClearRenderTarget(rt(), false, true, kClear);
    }
    // Every texel is checked because a stamp or a single set pixel touches only part of the
    // target.
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 4; ++x)
        ASSERT_EQ(target->GetImage().GetPixel(x, y), kClear) << c.what << " at " << x << "," << y;
  }
  // A pooled target comes back with what it held: drawn into before, it is no longer blank.
  RenderTexture* pooled = RenderTexture::GetTemporary(rt(), 4, 4);
  pooled->Target().Fill(kBlue);
  RenderTexture::ReleaseTemporary(pooled);
  // Getting the same pointer back matters: with a different target, the clear below would prove
  // nothing about the blue fill.
  ASSERT_EQ(RenderTexture::GetTemporary(rt(), 4, 4), pooled);
  {
    ActiveTargetScope scope(rt(), pooled);
    ClearRenderTarget(rt(), false, true, kClear);
  }
  EXPECT_EQ(pooled->GetImage().GetPixel(3, 3), kClear);
  // Released and made again, a target is blank again, and a coloured clear still paints it.
  pooled->Release();
  ASSERT_TRUE(pooled->Allocate());
  // Blankness only excuses a clear to transparent black, so the red clear that follows must still
  // write.
  EXPECT_TRUE(pooled->StillBlank());
  {
    ActiveTargetScope scope(rt(), pooled);
    ClearRenderTarget(rt(), false, true, kRed);
  }
  EXPECT_EQ(pooled->GetImage().GetPixel(0, 0), kRed);
}

}  // namespace
}  // namespace eng
