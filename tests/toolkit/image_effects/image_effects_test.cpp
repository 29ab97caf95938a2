// Mirror and blur: the reflection camera's matrices against a known floor plane, the
// reflection objects per camera, the reflected picture, and the blur's passes and temporaries.

#include <gtest/gtest.h>

#include "engine/math/matrix.h"
#include "engine/math/vector.h"
#include "engine/render/builtin_shaders.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/render_texture.h"
#include "engine/render/renderer.h"
#include "engine/testing/engine_test.h"
#include "toolkit/image_effects/mirror.h"
#include "toolkit/image_effects/rapid_blur_effect.h"
#include "toolkit/toolkit_types.h"

namespace {

// Renders small scenes through a mirror and a blur and checks the matrices, textures and pixels
// that come out. The fixture supplies one camera looking at the origin and a shader that declares
// the _Ref slot but returns the source colour, so a floor made with it can receive the reflection
// texture. The mirror tests render a camera first and then ask the mirror for the reflection
// camera and texture which that render left behind. The blur tests run a frame after adding the
// effect, then either render the camera or pass hand-made pictures straight to OnRenderImage.
constexpr const char* kMirrorShader = "Test/Mirror";

class ImageEffectsTest : public eng::testing::EngineTest {
 protected:
  // Registration comes first: the tests add toolkit components afterwards, and Floor creates its
  // material from the shader's name.
  ImageEffectsTest() {
    RegisterToolkitTypes(rt().Types());
    eng::Shaders(rt()).Register(eng::Shader2D(
        kMirrorShader, {{"_Ref", eng::ShaderPropertyKind::Texture, {}}},
        {[](const eng::PropertyReader&) { return eng::PerPixel([](const eng::ShaderPixel& p) { return p.source; }); }}));
    camera = MakeCamera("eye", {0, 2, -5});
  }

  // The position is set before LookAt because the direction to the origin depends on it. The pure
  // blue background matters to the pixel counts, which tell boxes from empty space by their lack
  // of blue.
  eng::Camera* MakeCamera(const char* name, eng::Vec3 at) {
    eng::Object* o = rt().CreateObject(name);
    o->GetTransform().SetPosition(at);
    o->GetTransform().LookAt({0, 0, 0});
    auto* c = o->AddComponent<eng::Camera>();
    c->clear_flags = eng::CameraClear::SolidColor;
    c->background_color = eng::Color(0, 0, 1, 1);
    return c;
  }

  eng::Object* Shape(const char* name, eng::PrimitiveType type, eng::Material* material, eng::Vec3 at) {
    eng::Object* o = rt().CreateObject(name);
    o->GetTransform().SetPosition(at);
    o->AddComponent<eng::MeshFilter>()->SetSharedMesh(eng::Mesh::CreatePrimitive(rt(), type));
    o->AddComponent<eng::MeshRenderer>()->SetSharedMaterial(material);
    return o;
  }

  // A floor mirror at the origin whose normal is +y.
  Mirror* Floor() {
    // Each call replaces floor_material, so the member refers to the floor made last.
    floor_material = eng::Material::Create(rt(), kMirrorShader, "floor");
    eng::Object* o = Shape("floor", eng::PrimitiveType::Quad, floor_material, {0, 0, 0});
    return o->AddComponent<Mirror>();
  }

  // Carries a world point through a combined projection and view matrix and does the perspective
  // divide. A point whose w comes out as 0 has no result, so callers pass points off the camera's
  // own plane.
  static eng::Vec3 Ndc(const eng::Mat4& m, eng::Vec3 p) {
    const eng::Vec4 c = m * eng::Vec4(p, 1.0f);
    return eng::Vec3(c) / c.w;
  }

  eng::Camera* camera = nullptr;
  eng::Material* floor_material = nullptr;
};

TEST_F(ImageEffectsTest, TheReflectionCameraMirrorsTheViewInTheFloorAndClipsAtIt) {
  Mirror* mirror = Floor();
  camera->Render();
  eng::Camera* reflection = mirror->ReflectionCameraFor(*camera);
  ASSERT_NE(reflection, nullptr);
  EXPECT_FALSE(reflection->Enabled());

  // The plane sits m_ClipPlaneOffset along the normal: y = 0.07 mirrors y to 0.14 - y.
  const eng::Vec3 q(1, 3, 4);
  // The point (1, 3, 4) in the reflection camera must land where its mirror image (1, -2.86, 4)
  // lands in the real camera, as 0.14 - 3 = -2.86.
  const eng::Vec3 seen = eng::MultiplyPoint3x4(reflection->WorldToCameraMatrix(), q);
  const eng::Vec3 expected = eng::MultiplyPoint3x4(camera->WorldToCameraMatrix(), {1, 0.14f - 3, 4});
  EXPECT_TRUE(eng::ApproxEqual(seen, expected, 1e-4f));

  // The near plane is the mirror: on it depth is -1, above it visible, below it clipped.
  const eng::Mat4 clip = reflection->ProjectionMatrix() * reflection->WorldToCameraMatrix();
  // Two points far apart in x and z are tried on the plane, because a near plane that only crosses
  // the mirror at one spot would pass with a single point.
  EXPECT_NEAR(Ndc(clip, {0.3f, 0.07f, 3}).z, -1.0f, 1e-4f);
  EXPECT_NEAR(Ndc(clip, {-2, 0.07f, -1}).z, -1.0f, 1e-4f);
  EXPECT_GT(Ndc(clip, {0.3f, 1, 3}).z, -1.0f);
  EXPECT_LT(Ndc(clip, {0.3f, 1, 3}).z, 1.0f);
  EXPECT_LT(Ndc(clip, {0.3f, -1, 3}).z, -1.0f);
  // Bit 4 of the mask is layer 4, which the reflection leaves out whatever the source camera
  // draws.
  EXPECT_EQ(reflection->culling_mask & (1 << 4), 0);
  EXPECT_EQ(floor_material->GetTexture("_Ref"), mirror->ReflectionTexture());
}

TEST_F(ImageEffectsTest, EachCameraHasItsReflectionCameraAndTheyShareOneTexture) {
  Mirror* mirror = Floor();
  eng::Camera* second = MakeCamera("second", {3, 4, -3});
  camera->Render();
  second->Render();
  // The first camera renders a second time to show that its reflection camera is reused: the count
  // stays at 2, not 3.
  camera->Render();
  EXPECT_EQ(mirror->ReflectionCameraCount(), 2);
  eng::Camera* r1 = mirror->ReflectionCameraFor(*camera);
  eng::Camera* r2 = mirror->ReflectionCameraFor(*second);
  ASSERT_TRUE(r1 && r2);
  EXPECT_NE(r1, r2);
  EXPECT_EQ(r1->GetName(), "Mirror Refl Camera id" + std::to_string(mirror->InstanceId()) + " for " +
                               std::to_string(camera->InstanceId()));
  EXPECT_EQ(r1->TargetTexture(), r2->TargetTexture());
  eng::Ref<eng::RenderTexture> texture = mirror->ReflectionTexture();
  EXPECT_EQ(texture->GetName(), "__MirrorReflection" + std::to_string(mirror->InstanceId()));
  EXPECT_EQ(texture->TargetWidth(), 256);
  EXPECT_EQ(texture->DepthBits(), 16);

  // A changed size takes effect at the next render, which destroys the old texture and makes a new
  // one. The Ref to the old texture then reads null, and the second reflection camera is left
  // without a target until its own source camera renders.
  mirror->m_TextureSize = 128;
  camera->Render();
  EXPECT_EQ(texture.Get(), nullptr);
  EXPECT_EQ(mirror->ReflectionTexture()->TargetWidth(), 128);
  EXPECT_EQ(r2->TargetTexture(), nullptr);  // set again when it renders next

  // Held through a Ref because disabling the mirror destroys the reflection camera, after which r1
  // must not be dereferenced.
  eng::Ref<eng::Camera> kept = r1;
  mirror->SetEnabled(false);
  EXPECT_EQ(kept.Get(), nullptr);
  EXPECT_EQ(mirror->ReflectionTexture(), nullptr);
  EXPECT_EQ(mirror->ReflectionCameraCount(), 0);
}

TEST_F(ImageEffectsTest, TheReflectionShowsWhatStandsAboveTheMirrorButNotBelowItOrOnLayerFour) {
  Mirror* mirror = Floor();
  const auto solid = [&](const char* name, eng::Color c) {
    eng::Material* m = eng::Material::Create(rt(), eng::kUnlitShader, name);
    m->SetMainColor(c);
    return m;
  };
  eng::Object* above = Shape("above", eng::PrimitiveType::Box, solid("red", {1, 0, 0, 1}), {0, 1, 0});
  Shape("below", eng::PrimitiveType::Box, solid("green", {0, 1, 0, 1}), {0, -1.5f, 0});
  // Counts strongly red (channel 0) or strongly green (any other value) pixels in the reflection.
  // The low blue bound rejects the background, whose blue is 1.
  const auto pixels = [&](int channel) {
    int n = 0;
    const eng::Image& image = mirror->ReflectionTexture()->GetImage();
    for (int y = 0; y < image.Height(); ++y)
      for (int x = 0; x < image.Width(); ++x) {
        const eng::Color c = image.GetPixel(x, y);
        n += (channel == 0 ? c.r : c.g) > 0.9f && c.b < 0.1f;
      }
    return n;
  };
  // The mirrored eye sits at y = 0.14 - 2 = -1.86, under the floor, so the green box stands
  // between it and the mirror. Only the near plane laid along the mirror keeps that box out of the
  // picture.
  camera->Render();
  EXPECT_GT(pixels(0), 100);
  EXPECT_EQ(pixels(1), 0);
  // Nothing but the layer changes, so the red pixels can vanish only through the culling mask.
  above->SetLayer(4);
  camera->Render();
  EXPECT_EQ(pixels(0), 0);
}

class BlurTest : public ImageEffectsTest {
 protected:
  // A picture whose left half is white and right half black.
  eng::RenderTexture* Halves(int w, int h) {
    // The split is at w / 2 in whole pixels: for a width of 64, columns 0 to 31 are white and 32
    // to 63 black. With an odd width the middle column is black.
    eng::RenderTexture* t = eng::RenderTexture::Create(rt(), w, h, 0, eng::PixelFormat::RGBA8, "halves");
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) t->Target().SetPixel(x, y, x < w / 2 ? eng::Color(1, 1, 1, 1) : eng::Color(0, 0, 0, 1));
    return t;
  }
};

TEST_F(BlurTest, TheCameraPictureIsBlurredAtAQuarterOfItsSize) {
  auto* blur = camera->GetObject().AddComponent<RapidBlurEffect>();
  Frames(1);
  camera->Render();
  // Four times 256 by 192 is 1024 by 768, the size of the picture the camera makes when it has no
  // target texture.
  EXPECT_EQ(blur->LastBlurWidth(), 256);
  EXPECT_EQ(blur->LastBlurHeight(), 192);
}

TEST_F(BlurTest, AnEdgeIsSmoothedWhileFlatPartsKeepTheirColour) {
  auto* blur = camera->GetObject().AddComponent<RapidBlurEffect>();
  Frames(1);
  // These are set after the frame, since each frame copies the shared values over the effect's
  // settings. No further frame runs before the blur, so they hold.
  blur->DownSampleNum = 1;
  blur->BlurIterations = 1;
  eng::RenderTexture* source = Halves(64, 16);
  eng::RenderTexture* destination = eng::RenderTexture::Create(rt(), 64, 16, 0, eng::PixelFormat::RGBA8, "out");
  blur->OnRenderImage(*source, *destination);
  EXPECT_EQ(blur->LastBlurWidth(), 32);
  const eng::Image& out = destination->Target();
  // Columns 2 and 61 lie far from the edge between 31 and 32, out of the blur's reach, so they
  // keep pure white and black.
  EXPECT_NEAR(out.GetPixel(2, 8).r, 1.0f, 0.02f);
  EXPECT_NEAR(out.GetPixel(61, 8).r, 0.0f, 0.02f);
  for (int x : {29, 30, 33, 34}) {
    SCOPED_TRACE(x);
    EXPECT_GT(out.GetPixel(x, 8).r, 0.05f);
    EXPECT_LT(out.GetPixel(x, 8).r, 0.95f);
  }
  EXPECT_GT(out.GetPixel(29, 8).r, out.GetPixel(34, 8).r);
  EXPECT_EQ(rt().FindComponents<RapidBlurEffect>().size(), 1u);
}

TEST_F(BlurTest, WithoutItsShaderThePictureIsCopiedAndTheMissingShaderNamed) {
  auto* blur = camera->GetObject().AddComponent<RapidBlurEffect>();
  blur->ShaderName = "Hidden/NoSuchBlur";
  Frames(1);
  eng::RenderTexture* source = Halves(16, 4);
  eng::RenderTexture* destination = eng::RenderTexture::Create(rt(), 16, 4, 0, eng::PixelFormat::RGBA8, "out");
  blur->OnRenderImage(*source, *destination);
  EXPECT_TRUE(log().Contains(eng::LogLevel::Warning, "\"Hidden/NoSuchBlur\""));
  // An exact step at column 8 shows a plain copy; any filtering would leave values between 0 and 1
  // beside it.
  for (int x = 0; x < 16; ++x) EXPECT_FLOAT_EQ(destination->Target().GetPixel(x, 1).r, x < 8 ? 1.0f : 0.0f);
}

TEST_F(BlurTest, SettingsFollowTheSharedValuesEveryFrameAndTheMaterialGoesWhenDisabled) {
  auto* blur = camera->GetObject().AddComponent<RapidBlurEffect>();
  blur->BlurIterations = 5;
  Frames(1);
  // The first frame carries the component's own setting out to the static value. From then on the
  // flow reverses, and a static value written by hand reaches the component in the next frame.
  EXPECT_EQ(RapidBlurEffect::ChangeValue3, 5);
  RapidBlurEffect::ChangeValue = 1;
  Frames(1);
  EXPECT_EQ(blur->DownSampleNum, 1);
  // The Ref turns null once the material is destroyed, which lets the check after disabling see it
  // go without a further frame.
  eng::Ref<eng::Material> material = blur->CurMaterial();
  ASSERT_NE(material.Get(), nullptr);
  blur->SetEnabled(false);
  EXPECT_EQ(material.Get(), nullptr);
}

}  // namespace
