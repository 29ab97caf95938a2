#include "engine/render/capture.h"

#include <gtest/gtest.h>

#include "engine/render/render_system.h"
#include "engine/render/screen.h"
#include "engine/render/texture.h"
#include "render_fixtures.h"

namespace eng {
namespace {

using testing::kOpaqueBlack;
using testing::kOpaqueGreen;
using testing::kOpaqueRed;
using testing::Quad;

constexpr int kUiLayer = 5;

class Capture : public testing::RenderScene {
 protected:
  void SetUp() override { rt().Service<Screen>().SetSize(64, 32); }
  // The scene camera sees a red quad; a UI camera above it (greater depth, depth-only clear,
  // the UI layer only) draws a green badge in the bottom-right corner.
  void BuildScene() {
    scene_ = AddCamera("Main Camera");
    scene_->GetObject().SetTag("MainCamera");
    scene_->culling_mask = ~(1 << kUiLayer);
    AddMesh("quad", Quad(), kOpaqueRed);
    ui_ = AddCamera("UI Camera");
    ui_->depth = 10;
    ui_->clear_flags = CameraClear::DepthOnly;
    ui_->culling_mask = 1 << kUiLayer;
    MeshRenderer* badge = AddMesh("badge", Quad(0.5f, 0.5f), kOpaqueGreen, {1.6f, -0.7f, 0});
    badge->GetObject().SetLayer(kUiLayer);
  }
  Camera* scene_ = nullptr;
  Camera* ui_ = nullptr;
};

TEST_F(Capture, TheScreenShowsEveryCameraByDepth) {
  BuildScene();
  const Image shot = CaptureScreen(rt());
  EXPECT_EQ(shot.Width(), 64);
  EXPECT_EQ(shot.Height(), 32);
  EXPECT_EQ(shot.Format(), PixelFormat::RGB8);
  EXPECT_EQ(shot.GetPixel(32, 16), kOpaqueRed);
  EXPECT_EQ(shot.GetPixel(57, 4), kOpaqueGreen);
  EXPECT_EQ(shot.GetPixel(2, 2), kOpaqueBlack);
  // Below the scene camera the UI camera would be painted over by the scene's clear.
  ui_->depth = -10;
  ui_->clear_flags = CameraClear::SolidColor;
  EXPECT_EQ(CaptureScreen(rt()).GetPixel(57, 4), kOpaqueBlack);
  // A disabled camera shows nothing; a camera drawing into a texture is not on the screen.
  scene_->SetEnabled(false);
  ui_->SetTargetTexture(Target(8));
  EXPECT_EQ(CaptureScreen(rt()).GetPixel(32, 16), kOpaqueBlack);
}

TEST_F(Capture, ACameraCaptureIsReadBackIntoAKeptTextureAndTheUiMayDrawOverIt) {
  BuildScene();
  const Screen& screen = rt().Service<Screen>();
  // The kept pair: an ARGB render target at the screen's size, and an RGB texture.
  RenderTexture* kept_target =
      RenderTexture::Create(rt(), screen.Width(), screen.Height(), 24, PixelFormat::ARGB32, "kept");
  Texture2D* kept = Texture2D::Create(rt(), screen.Width(), screen.Height(), PixelFormat::RGB8, false);
  RenderTexture* before = Target(4);
  scene_->SetTargetTexture(before);
  ASSERT_TRUE(CaptureCamera(*scene_, *kept_target, *kept));
  EXPECT_EQ(scene_->TargetTexture(), before);
  EXPECT_EQ(RenderTexture::Active(rt()), nullptr);
  EXPECT_EQ(kept->ApplyCount(), 1);
  EXPECT_EQ(kept->GetPixel(32, 16), kOpaqueRed);
  EXPECT_EQ(kept->GetPixel(57, 4), kOpaqueBlack);  // the UI is not in the scene camera's view
  // The watermark pass: the UI camera renders over the kept target's picture.
  ASSERT_TRUE(CaptureCamera(*ui_, *kept_target, *kept));
  EXPECT_EQ(kept->GetPixel(32, 16), kOpaqueRed);
  EXPECT_EQ(kept->GetPixel(57, 4), kOpaqueGreen);
  // A kept texture of another size only takes what fits, and says so.
  Texture2D* small = Texture2D::Create(rt(), 16, 16);
  EXPECT_FALSE(CaptureCamera(*scene_, *kept_target, *small));
  EXPECT_TRUE(log().Contains(LogLevel::Error, "reaches outside"));
  EXPECT_EQ(RenderSystem::Of(rt()).Temporaries().InUseCount(), 0);
}

}  // namespace
}  // namespace eng
