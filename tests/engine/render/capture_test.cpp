#include "engine/render/capture.h"

#include <gtest/gtest.h>

#include "engine/render/render_hooks.h"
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

// Reads a corner of the screen as its object is about to be drawn, and may destroy the camera
// drawing it.
class ScreenPeek : public Component, public WillRenderObjectHook {
  ENG_COMPONENT(ScreenPeek, Component)
 public:
  void OnWillRenderObject() override {
    if (reads) seen = RenderSystem::Of(GetRuntime()).ScreenImage().GetPixel(2, 2);
    if (Camera* c = destroy.Get()) GetRuntime().DestroyImmediate(&c->GetObject());
  }
  bool reads = false;
  Color seen;
  Ref<Camera> destroy;
};

// Every shot starts from a black screen of far depth, whatever the last one left: the last
// shot here is all blue, from a cover in front of the quad. The next one, with the cover gone
// and the scene camera changed, shows the quad (drawn only where the depth is far again), and
// in the corner black, or the scene camera's own clear (green) when it clears all the screen.
// A hook reading the screen before the camera draws sees it black.
TEST_F(Capture, EveryShotStartsFromABlackScreenOfFarDepth) {
  struct Case {
    const char* name;
    CameraClear clear;
    Rect rect;
    bool hook_reads;
    bool hook_destroys_the_camera;
    Color corner;
    Color centre;  // of the camera's view
    int centre_x;
  };
  const Case cases[] = {
      {"clears all the screen", CameraClear::SolidColor, Rect(0, 0, 1, 1), false, false, kOpaqueGreen, kOpaqueRed, 32},
      {"clears all, read first", CameraClear::SolidColor, Rect(0, 0, 1, 1), true, false, kOpaqueGreen, kOpaqueRed, 32},
      {"clears the depth alone", CameraClear::DepthOnly, Rect(0, 0, 1, 1), false, false, kOpaqueBlack, kOpaqueRed, 32},
      {"clears nothing", CameraClear::Nothing, Rect(0, 0, 1, 1), false, false, kOpaqueBlack, kOpaqueRed, 32},
      {"clears nothing, read first", CameraClear::Nothing, Rect(0, 0, 1, 1), true, false, kOpaqueBlack, kOpaqueRed, 32},
      {"clears the right half", CameraClear::SolidColor, Rect(0.5f, 0, 0.5f, 1), false, false, kOpaqueBlack, kOpaqueRed, 48},
      {"is gone before it draws", CameraClear::SolidColor, Rect(0, 0, 1, 1), false, true, kOpaqueBlack, kOpaqueBlack, 32},
  };
  for (const Case& c : cases) {
    Camera* scene = AddCamera("Main Camera");
    AddMesh("quad", Quad(), kOpaqueRed);
    MeshRenderer* cover = AddMesh("cover", Quad(4.0f, 2.0f), testing::kOpaqueBlue, {0, 0, -5});
    ASSERT_EQ(CaptureScreen(rt()).GetPixel(32, 16), testing::kOpaqueBlue) << c.name;
    rt().DestroyImmediate(&cover->GetObject());
    auto* peek = rt().Find("quad")->AddComponent<ScreenPeek>();
    peek->reads = c.hook_reads;
    if (c.hook_destroys_the_camera) peek->destroy = scene;
    scene->background_color = kOpaqueGreen;
    scene->clear_flags = c.clear;
    scene->rect = c.rect;
    const Image shot = CaptureScreen(rt());
    EXPECT_EQ(shot.GetPixel(2, 2), c.corner) << c.name;
    EXPECT_EQ(shot.GetPixel(c.centre_x, 16), c.centre) << c.name;
    if (c.hook_reads) {
      EXPECT_EQ(peek->seen, kOpaqueBlack) << c.name;
    }
    const std::vector<Object*> roots(rt().Roots().begin(), rt().Roots().end());
    for (Object* o : roots) rt().DestroyImmediate(o);
  }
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
