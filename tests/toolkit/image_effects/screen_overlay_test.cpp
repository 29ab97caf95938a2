// The screen overlay: each blend mode's formula, the intensity's weighting over a rendered
// picture, and its blend mode read from content by name.

#include <gtest/gtest.h>

#include "engine/core/type_registry.h"
#include "engine/render/camera.h"
#include "engine/render/render_texture.h"
#include "engine/testing/engine_test.h"
#include "toolkit/image_effects/screen_overlay.h"
#include "toolkit/toolkit_types.h"

namespace {

// Checks the overlay first as a bare blend function on single channels, then as an effect on an 8
// x 8 target read back after a render. The fixture's camera clears to (0.8, 0.4, 0.2) with no
// objects in the scene, so a pixel read back is that colour after the overlay has worked on it.
// Tests set the overlay's fields and render at once, without stepping frames. The last two tests
// put a second camera on the same target and read the blend mode through the type's field table.
TEST(ScreenOverlayBlend, EachModeBlendsAChannelByItsFormula) {
  struct Case {
    OverlayBlendMode mode;
    float dark, light;  // the blend of 0.25 and of 0.75 with 0.5
  };
  // With an overlay value of 0.5, a picture value of 0.25 gives 0.25 + 0.5 = 0.75 when added, 1 -
  // 0.75 * 0.5 = 0.625 when screened and 0.125 when multiplied. AlphaBlend returns the overlay
  // value itself, since the weighting happens outside Blend.
  const Case cases[] = {
      {OverlayBlendMode::Additive, 0.75f, 1.25f},   // clamped later
      {OverlayBlendMode::ScreenBlend, 0.625f, 0.875f},
      {OverlayBlendMode::Multiply, 0.125f, 0.375f},
      {OverlayBlendMode::Overlay, 0.25f, 0.75f},
      {OverlayBlendMode::AlphaBlend, 0.5f, 0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(OverlayBlendModeName(c.mode));
    EXPECT_FLOAT_EQ(ScreenOverlay::Blend(c.mode, 0.25f, 0.5f), c.dark);
    EXPECT_FLOAT_EQ(ScreenOverlay::Blend(c.mode, 0.75f, 0.5f), c.light);
  }
  // An overlay of 0.5 leaves the picture unchanged in Overlay mode, so 0.2 is used to tell its two
  // branches apart: 2 * 0.25 * 0.2 = 0.1 for the dark value and 1 - 2 * 0.25 * 0.8 = 0.6 for the
  // light one.
  EXPECT_FLOAT_EQ(ScreenOverlay::Blend(OverlayBlendMode::Overlay, 0.25f, 0.2f), 0.1f);
  EXPECT_FLOAT_EQ(ScreenOverlay::Blend(OverlayBlendMode::Overlay, 0.75f, 0.2f), 0.6f);
}

class ScreenOverlayTest : public eng::testing::EngineTest {
 protected:
  ScreenOverlayTest() {
    RegisterToolkitTypes(rt().Types());
    eng::Object* o = rt().CreateObject("CameraSwitcher");
    camera = o->AddComponent<eng::Camera>();
    camera->clear_flags = eng::CameraClear::SolidColor;
    camera->background_color = eng::Color(0.8f, 0.4f, 0.2f, 1);
    target = eng::RenderTexture::Create(rt(), 8, 8, 0);
    camera->SetTargetTexture(target);
    overlay = o->AddComponent<ScreenOverlay>();
  }
  // One pixel stands for the whole picture here, because both the clear colour and an untextured
  // overlay are uniform.
  eng::Color Rendered() {
    camera->Render();
    return target->Target().GetPixel(3, 4);
  }
  eng::Camera* camera = nullptr;
  eng::RenderTexture* target = nullptr;
  ScreenOverlay* overlay = nullptr;
};

TEST_F(ScreenOverlayTest, TheIntensityWeighsTheBlendOverThePicture) {
  struct Case {
    OverlayBlendMode mode;
    eng::Color color;
    float intensity;
    eng::Color expected;
  };
  const eng::Color grey(0.5f, 0.5f, 0.5f, 1);
  // The result is picture + (blend - picture) * weight. Multiply at 0.5 takes red from 0.8 halfway
  // to 0.4, giving 0.6. In the AlphaBlend case the colour's alpha of 0.5 acts as the weight, so
  // blue goes from 0.2 to 0.6. Additive red reaches 1.3 and is clamped to 1.
  const Case cases[] = {
      {OverlayBlendMode::Multiply, grey, 1, {0.4f, 0.2f, 0.1f, 1}},
      {OverlayBlendMode::Multiply, grey, 0.5f, {0.6f, 0.3f, 0.15f, 1}},
      {OverlayBlendMode::Multiply, {0, 0, 0, 1}, 0, {0.8f, 0.4f, 0.2f, 1}},
      {OverlayBlendMode::Multiply, {0, 0, 0, 1}, 3, {0, 0, 0, 1}},  // clamped to 1: black
      {OverlayBlendMode::AlphaBlend, {0, 0, 1, 0.5f}, 1, {0.4f, 0.2f, 0.6f, 1}},
      {OverlayBlendMode::Additive, grey, 1, {1, 0.9f, 0.7f, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(OverlayBlendModeName(c.mode)) + " at " + std::to_string(c.intensity));
    overlay->blendMode = c.mode;
    overlay->color = c.color;
    overlay->intensity = c.intensity;
    const eng::Color got = Rendered();
    // The tolerance is one and a half steps of an 8-bit channel, room for rounding on the way to
    // the target.
    EXPECT_NEAR(got.r, c.expected.r, 1.5f / 255);
    EXPECT_NEAR(got.g, c.expected.g, 1.5f / 255);
    EXPECT_NEAR(got.b, c.expected.b, 1.5f / 255);
    // The picture's alpha stays 1 even where the overlay colour has an alpha of 0.5.
    EXPECT_NEAR(got.a, 1, 1.0f / 255);
  }
}

TEST_F(ScreenOverlayTest, ATextureIsSampledAcrossThePictureAndTintedByTheColour) {
  // Black on the left, white on the right: across the 8 pixels the overlay grows from black
  // to white between the two texel centres (a quarter and three quarters of the way).
  eng::Texture2D* picture = eng::Texture2D::Create(rt(), 2, 1, eng::PixelFormat::RGBA8, false);
  picture->SetPixel(0, 0, eng::Color(0, 0, 0, 1));
  picture->SetPixel(1, 0, eng::Color(1, 1, 1, 1));
  picture->Apply();
  overlay->texture = picture;
  overlay->blendMode = OverlayBlendMode::Multiply;
  overlay->color = eng::Color(0.5f, 0.5f, 0.5f, 1);
  camera->Render();
  const eng::Image& out = target->Target();
  // Pixel 3 has its centre at 3.5 / 8 = 0.4375, which is 0.375 of the way between the texel
  // centres. The tint halves that to 0.1875, so red comes out as 0.8 * 0.1875 = 0.15.
  const float at3 = 0.5f * (3.5f / 8 - 0.25f) / 0.5f;  // the overlay at pixel 3
  EXPECT_NEAR(out.GetPixel(3, 0).r, 0.8f * at3, 1.5f / 255);
  EXPECT_NEAR(out.GetPixel(3, 0).g, 0.4f * at3, 1.5f / 255);
  // Pixels 0 and 7 have their centres outside the two texel centres, so they take the end colours
  // unmixed. Sampling that wrapped around would blend black with white there.
  EXPECT_NEAR(out.GetPixel(0, 0).r, 0, 1.0f / 255);
  EXPECT_NEAR(out.GetPixel(7, 7).r, 0.4f, 1.5f / 255);
  EXPECT_NEAR(out.GetPixel(7, 7).a, 1, 1.0f / 255);
}

TEST_F(ScreenOverlayTest, OnACameraThatClearsNothingItWorksOverWhatIsDrawnAlready) {
  // The first camera must leave its plain colour, or the multiply would be applied to an already
  // darkened picture.
  overlay->SetEnabled(false);
  eng::Object* o = rt().CreateObject("Overlay");
  auto* over = o->AddComponent<eng::Camera>();
  // The second camera draws no layer at all, which leaves its effect as the only thing that can
  // change the target.
  over->culling_mask = 0;
  over->SetTargetTexture(target);
  auto* effect = o->AddComponent<ScreenOverlay>();
  effect->blendMode = OverlayBlendMode::Multiply;
  effect->color = eng::Color(0.5f, 0.5f, 0.5f, 1);
  for (eng::CameraClear clear : {eng::CameraClear::DepthOnly, eng::CameraClear::Nothing}) {
    over->clear_flags = clear;
    // The base picture is repainted in each round. Without this the second round would multiply
    // 0.4 again and read 0.2.
    camera->Render();
    over->Render();
    const eng::Color got = target->Target().GetPixel(3, 4);
    EXPECT_NEAR(got.r, 0.4f, 1.5f / 255);
    EXPECT_NEAR(got.g, 0.2f, 1.5f / 255);
    EXPECT_NEAR(got.b, 0.1f, 1.5f / 255);
  }
}

TEST_F(ScreenOverlayTest, ContentNamesTheBlendMode) {
  const eng::FieldInfo* field = overlay->Type().FindField("blendMode");
  ASSERT_NE(field, nullptr);
  struct NoRefs : eng::FieldContext {
    // A blend mode refers to no object, so the callback can be dropped.
    void DeferObject(const std::string&, std::function<void(eng::Object*)>) override {}
  } ctx;
  std::string error;
  EXPECT_TRUE(field->read(*overlay, "Multiply", ctx, error));
  EXPECT_EQ(overlay->blendMode, OverlayBlendMode::Multiply);
  // Names are matched by case. A failed read lists the accepted names in the error and leaves the
  // field at its earlier value.
  EXPECT_FALSE(field->read(*overlay, "multiply", ctx, error));
  EXPECT_NE(error.find("Additive, ScreenBlend, Multiply, Overlay, AlphaBlend"), std::string::npos);
  EXPECT_EQ(overlay->blendMode, OverlayBlendMode::Multiply);
}

}  // namespace
