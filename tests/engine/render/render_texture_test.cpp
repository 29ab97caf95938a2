/*
 * Checks how render textures come and go: their pixels, the active target, and the pool of
 * temporaries. A texture is only a description until its target is first asked for, and its shape
 * can change only while it has no pixels. The active target is kept for each runtime, and drawing
 * falls back to the screen when there is none. Temporaries have to be given back once each; the
 * pool then lends them out again or destroys them after enough idle frames.
 */
#include "engine/render/render_texture.h"

#include <gtest/gtest.h>

#include "engine/render/render_system.h"
#include "engine/testing/engine_test.h"

namespace eng {
namespace {

class RenderTextures : public testing::EngineTest {};

TEST_F(RenderTextures, AreMadeOnUseAndReleasedToNothing) {
  RenderTexture* t = RenderTexture::Create(rt(), 8, 4, 16, PixelFormat::ARGB32, "mask");
  ASSERT_NE(t, nullptr);
  EXPECT_FALSE(t->IsCreated());
  EXPECT_TRUE(t->GetImage().Empty());
  // This call makes the pixels. GetImage above only looks, so it gives an empty image for a
  // texture not yet made.
  Image& pixels = t->Target();
  EXPECT_TRUE(t->IsCreated());
  EXPECT_EQ(pixels.Width(), 8);
  EXPECT_EQ(pixels.Format(), PixelFormat::RGBA8);
  EXPECT_EQ(pixels.GetPixel(3, 3), Color());
  // One depth value for each pixel: 8 x 4.
  EXPECT_EQ(t->DepthBuffer().size(), 32u);
  EXPECT_FALSE(t->SetSize(2, 2));  // not while created
  t->Release();
  EXPECT_FALSE(t->IsCreated());
  EXPECT_TRUE(t->DepthBuffer().empty());
  EXPECT_TRUE(t->SetSize(2, 2));
  EXPECT_EQ(t->Target().Width(), 2);
  EXPECT_TRUE(RenderTexture::Create(rt(), 2, 2, 0)->DepthBuffer().empty());
  // A zero width, an unsupported depth and a negative height, each wrong in one value only.
  for (auto [w, h, depth] : {std::tuple{0, 2, 0}, {2, 2, 8}, {2, -5, 24}}) {
    EXPECT_EQ(RenderTexture::Create(rt(), w, h, depth), nullptr);
  }
  EXPECT_EQ(log().Count(LogLevel::Error), 4u);  // three refusals and the resize
}

TEST_F(RenderTextures, TheActiveTargetIsPerRuntimeRestoredByScopesAndGoneWithItsTexture) {
  RenderTexture* a = RenderTexture::Create(rt(), 2, 2, 0);
  RenderTexture* b = RenderTexture::Create(rt(), 2, 2, 0);
  EXPECT_EQ(RenderTexture::Active(rt()), nullptr);
  RenderTexture::SetActive(rt(), a);
  {
    ActiveTargetScope scope(rt(), b);
    EXPECT_EQ(RenderTexture::Active(rt()), b);
  }
  EXPECT_EQ(RenderTexture::Active(rt()), a);
  // Destroying the active texture clears the active target, so later drawing goes to the screen
  // and not to a dead image.
  rt().DestroyImmediate(a);
  EXPECT_EQ(RenderTexture::Active(rt()), nullptr);
  EXPECT_EQ(&RenderSystem::Of(rt()).ActiveImage(), &RenderSystem::Of(rt()).ScreenImage());
}

TEST_F(RenderTextures, TemporariesAreReusedByShapeAndDestroyedWhenIdleForLong) {
  RenderTexture* first = RenderTexture::GetTemporary(rt(), 16, 16);
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->IsTemporary());
  EXPECT_TRUE(first->IsCreated());
  RenderTexture* second = RenderTexture::GetTemporary(rt(), 16, 16);
  EXPECT_NE(first, second);  // the first is in use
  RenderTexture::ReleaseTemporary(first);
  EXPECT_NE(RenderTexture::GetTemporary(rt(), 16, 16, 24), first);  // another depth, another shape
  RenderTexture* again = RenderTexture::GetTemporary(rt(), 16, 16);
  EXPECT_EQ(again, first);
  RenderTexture::ReleaseTemporary(again);
  RenderTexture::ReleaseTemporary(again);
  EXPECT_TRUE(log().Contains(LogLevel::Warning, "already given back"));
  RenderTexture::ReleaseTemporary(RenderTexture::Create(rt(), 2, 2, 0, PixelFormat::ARGB32, "own"));
  EXPECT_TRUE(log().Contains(LogLevel::Error, "\"own\" is not a temporary"));

  // Both plain 16 x 16 textures are now idle from the same moment. The second release of `first`
  // above must not have entered it twice.
  RenderTexture::ReleaseTemporary(second);
  TemporaryTexturePool& pool = RenderSystem::Of(rt()).Temporaries();
  // Turns empty when the pool destroys the texture, where the plain pointer would dangle.
  Ref<RenderTexture> idle(first);
  Frames(static_cast<int>(TemporaryTexturePool::kIdleFrames));
  EXPECT_TRUE(idle);
  Frames(2);
  EXPECT_FALSE(idle);
  EXPECT_EQ(pool.IdleCount(), 0);
  EXPECT_EQ(pool.InUseCount(), 1);  // the 24-bit one, never given back
}

}  // namespace
}  // namespace eng
