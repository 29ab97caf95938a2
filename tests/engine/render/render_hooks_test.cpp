// The render hooks, the camera being rendered, nested renders and the render phase.

#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/render/draw2d.h"
#include "engine/render/render_hooks.h"
#include "engine/render/render_system.h"
#include "engine/render/screen.h"
#include "render_fixtures.h"

namespace eng {
namespace {

using testing::kOpaqueBlack;
using testing::kOpaqueBlue;
using testing::kOpaqueRed;
using testing::Quad;

// The hook components are added by type and take no arguments, so they reach the running test's
// log through this pointer. SetUp sets it before each test body, and the hooks write through it
// without checking it.
testing::CallLog* g_calls = nullptr;

std::string CurrentName(Runtime& rt) {
  Camera* c = Camera::Current(rt);
  return c != nullptr ? c->GetName() : "none";
}

class WillRender : public Component, public WillRenderObjectHook {
  ENG_COMPONENT(WillRender, Component)
 public:
  // The call is logged before anything else, so a hook that renders or throws still leaves its
  // entry. If the nested camera sees this same object, the method is entered again with `nested`
  // still set; nothing here stops that recursion, it ends because a camera refuses to render
  // inside its own render.
  void OnWillRenderObject() override {
    g_calls->Add(GetName() + " will " + CurrentName(GetRuntime()));
    if (nested) {
      nested->Render();
      g_calls->Add("back in " + CurrentName(GetRuntime()));
    }
    if (throws) throw std::runtime_error("broken mirror");
  }
  // Empty by default, which means the hook only logs and does not render another camera.
  Ref<Camera> nested;
  bool throws = false;
};

class PostRender : public Component, public PostRenderHook {
  ENG_COMPONENT(PostRender, Component)
 public:
  void OnPostRender() override {
    g_calls->Add("post " + CurrentName(GetRuntime()));
    // Drawing here lands in the camera's target.
    if (stamp) RenderSystem::Of(GetRuntime()).ActiveImage().SetPixel(0, 0, kOpaqueBlue);
  }
  bool stamp = false;
};

// Swaps red and blue of the picture.
class SwapEffect : public Component, public ImageEffectHook {
  ENG_COMPONENT(SwapEffect, Component)
 public:
  // Reads only the source and writes only the destination, and the loops follow the destination's
  // size, so the source has to be at least as large.
  void OnRenderImage(RenderTexture& source, RenderTexture& destination) override {
    g_calls->Add("effect " + std::to_string(source.TargetWidth()) + "x" +
                 std::to_string(source.TargetHeight()));
    Image& out = destination.Target();
    for (int y = 0; y < out.Height(); ++y)
      for (int x = 0; x < out.Width(); ++x) {
        const Color c = source.GetImage().GetPixel(x, y);
        out.SetPixel(x, y, Color(c.b, c.g, c.r, c.a));
      }
  }
};

class BrokenEffect : public Component, public ImageEffectHook {
  ENG_COMPONENT(BrokenEffect, Component)
 public:
  void OnRenderImage(RenderTexture&, RenderTexture&) override { throw std::runtime_error("no blur"); }
};

class RenderHooks : public testing::RenderScene {
 protected:
  void SetUp() override { g_calls = &calls; }
};

// The camera sees 2 x 2 units on 64 x 64 pixels, so the unit quad covers pixels 16 to 47 and (0,
// 0) is background. The quad's red centre leaves the effect blue, and the blue stamp at (0, 0)
// leaves it red, which can only happen if the post-render hook runs before the effect.
TEST_F(RenderHooks, RunInOrderWithTheCurrentCameraReadable) {
  RenderTexture* target = Target();
  Camera* cam = AddCamera("cam", target);
  MeshRenderer* quad = AddMesh("quad", Quad(), kOpaqueRed);
  quad->GetObject().AddComponent<WillRender>();
  WillRender* off = quad->GetObject().AddComponent<WillRender>();
  // The disabled component sits on the same object, so "quad will cam" appearing once shows that
  // disabled hooks are skipped.
  off->SetEnabled(false);
  cam->GetObject().AddComponent<PostRender>()->stamp = true;
  cam->GetObject().AddComponent<SwapEffect>();
  EXPECT_EQ(CurrentName(rt()), "none");
  cam->Render();
  EXPECT_EQ(calls.Joined(), "quad will cam post cam effect 64x64");
  EXPECT_EQ(CurrentName(rt()), "none");
  // The effect saw the view with the post-render stamp and its result is the picture.
  EXPECT_EQ(target->GetImage().GetPixel(32, 32), kOpaqueBlue);
  EXPECT_EQ(target->GetImage().GetPixel(0, 0), kOpaqueRed);
  EXPECT_EQ(RenderSystem::Of(rt()).Temporaries().InUseCount(), 0);
}

// The rectangle starts at half of 40 pixels and is half as wide, so the camera owns columns 20 to
// 39 and the effect gets a 20 x 20 picture. Column 30 is swapped from red to blue, while column 10
// has to keep the green that was filled in beforehand.
TEST_F(RenderHooks, AnImageEffectWritesIntoTheCamerasRectangleOnly) {
  rt().Service<Screen>().SetSize(40, 20);
  Camera* cam = AddCamera("cam");
  cam->rect = Rect(0.5f, 0, 0.5f, 1);
  cam->background_color = kOpaqueRed;
  cam->GetObject().AddComponent<SwapEffect>();
  Image& screen = RenderSystem::Of(rt()).ScreenImage();
  screen.Fill(Color(0, 1, 0, 1));
  cam->Render();
  EXPECT_EQ(calls.Joined(), "effect 20x20");
  EXPECT_EQ(screen.GetPixel(30, 10), kOpaqueBlue);
  EXPECT_EQ(screen.GetPixel(10, 10), Color(0, 1, 0, 1));
}

// The quad's hook runs for "cam" and renders "mirror", whose render calls the same hook again.
// That inner call asks for "mirror" once more and is refused with an error, so it logs "back in
// mirror" and the mirror finishes before control returns to "cam". Both pictures must come out
// whole: on the 16 pixel target the quad covers pixels 4 to 11, so (8, 8) is red and (0, 0) shows
// the background.
TEST_F(RenderHooks, AHookMayRenderAnotherCameraButNotItsOwn) {
  RenderTexture* main_target = Target();
  RenderTexture* mirror_target = Target(16);
  Camera* cam = AddCamera("cam", main_target);
  Camera* mirror = AddCamera("mirror", mirror_target);
  mirror->background_color = kOpaqueBlue;
  mirror->SetEnabled(false);  // rendered by hand only
  MeshRenderer* quad = AddMesh("quad", Quad(), kOpaqueRed);
  WillRender* hook = quad->GetObject().AddComponent<WillRender>();
  hook->nested = mirror;
  cam->Render();
  EXPECT_EQ(calls.Joined(), "quad will cam quad will mirror back in mirror back in cam");
  EXPECT_TRUE(log().Contains(LogLevel::Error, "\"mirror\" is asked to render inside its own render"));
  EXPECT_EQ(mirror_target->GetImage().GetPixel(8, 8), kOpaqueRed);
  EXPECT_EQ(mirror_target->GetImage().GetPixel(0, 0), kOpaqueBlue);
  EXPECT_EQ(main_target->GetImage().GetPixel(32, 32), kOpaqueRed);
  EXPECT_EQ(main_target->GetImage().GetPixel(0, 0), kOpaqueBlack);
}

TEST_F(RenderHooks, AHookThatThrowsIsLoggedAndTheRenderGoesOn) {
  RenderTexture* target = Target();
  Camera* cam = AddCamera("cam", target);
  MeshRenderer* quad = AddMesh("quad", Quad(), kOpaqueRed);
  // The throw happens before the quad is drawn, so a red centre pixel shows that the exception
  // cost neither the object nor the rest of the render.
  quad->GetObject().AddComponent<WillRender>()->throws = true;
  cam->Render();
  EXPECT_TRUE(log().Contains(LogLevel::Error, "broken mirror"));
  EXPECT_EQ(target->GetImage().GetPixel(32, 32), kOpaqueRed);
}

TEST_F(RenderHooks, AnEffectThatThrowsPassesThePictureOnAndLeaksNothing) {
  RenderTexture* target = Target();
  Camera* cam = AddCamera("cam", target);
  AddMesh("quad", Quad(), kOpaqueRed);
  // The broken effect comes first on purpose: the swap after it must receive the untouched red
  // picture, and so the final centre is blue. The zero count below shows that the pictures passed
  // between effects are given back even when one throws.
  cam->GetObject().AddComponent<BrokenEffect>();
  cam->GetObject().AddComponent<SwapEffect>();
  cam->Render();
  EXPECT_TRUE(log().Contains(LogLevel::Error, "no blur"));
  EXPECT_EQ(target->GetImage().GetPixel(32, 32), kOpaqueBlue);
  EXPECT_EQ(RenderSystem::Of(rt()).Temporaries().InUseCount(), 0);
}

TEST_F(RenderHooks, TheRenderPhaseDrawsWhatWasAskedForOnce) {
  rt().Service<Screen>().SetSize(32, 32);
  Camera* cam = AddCamera("cam");
  cam->GetObject().AddComponent<PostRender>();
  Frames(2);
  EXPECT_EQ(calls.Joined(), "");  // nothing asked, nothing drawn
  RenderSystem& system = RenderSystem::Of(rt());
  // Two requests for the same camera before a frame collapse into one render. The capture adds a
  // second render of its own, and its callback waits for the render phase, which is why `shot` is
  // still empty until the next frame.
  system.RequestRender(*cam);
  system.RequestRender(*cam);
  Image shot;
  system.RequestScreenCapture([&](const Image& picture) { shot = picture; });
  EXPECT_TRUE(shot.Empty());
  Frames(1);
  EXPECT_EQ(calls.Joined(), "post cam post cam");  // the request, then the capture
  EXPECT_EQ(shot.Width(), 32);
  EXPECT_EQ(shot.Format(), PixelFormat::RGB8);
  // The earlier entries have to go, or the count below would include them along with the three
  // frames.
  calls.Clear();
  system.SetRenderEveryFrame(true);
  Frames(3);
  EXPECT_EQ(calls.CountOf("post cam"), 3u);
}

}  // namespace
}  // namespace eng
