// The start-up splash: which picture, how it covers the view, a packaged file behind an
// address, one splash at a time, and the fade-out.

#include <gtest/gtest.h>

#include <fstream>

#include "engine/platform/files.h"
#include "engine/platform/http_client.h"
#include "engine/platform/http_fake_transport.h"
#include "engine/render/camera.h"
#include "engine/render/image_codec.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/render/screen.h"
#include "engine/render/texture.h"
#include "framework/app/static_splash.h"
#include "tests/framework/basics_fixture.h"

namespace {

using VENKO::StaticSplash;

// The content of the image does not matter, as the tests recognise a picture by its size.
std::vector<std::uint8_t> Png(int width, int height) {
  eng::Image image(width, height);
  return *eng::EncodePng(image);
}

class SplashTest : public basics_test::BasicsTest {
 protected:
  SplashTest() { Packaged(assets.Path().string()); }
  // Installs a new Files service, so a test can call this again to move the packaged folder, even
  // to an address that is no real folder.
  void Packaged(std::string folder) {
    eng::Folders roots;
    roots.packaged_assets = std::move(folder);
    rt().GetServices().Install(std::make_unique<eng::Files>(roots));
  }
  // The temporary stream is closed at the end of its statement, so the file is completely written
  // before a splash reads it.
  void Picture(const std::string& name, int width, int height) {
    std::filesystem::create_directories(assets / "Splash");
    const auto bytes = Png(width, height);
    std::ofstream(assets / "Splash" / (name + ".png"), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  // Null means no splash, no quad, or a quad whose material has no texture. A test has to rule out
  // the first two itself if it wants to prove the third.
  eng::Texture* ShownPicture() {
    StaticSplash* splash = StaticSplash::sLastStaticSplash();
    if (!splash || !splash->SplashQuad()) return nullptr;
    return splash->SplashQuad()->GetComponent<eng::MeshRenderer>()->SharedMaterial()->MainTexture();
  }
  // The view's width and height one unit in front of the splash camera.
  eng::Vec2 View() {
    // Needs a splash to be showing, since the pointer is used unchecked.
    StaticSplash* splash = StaticSplash::sLastStaticSplash();
    const eng::Camera* camera = splash->GetObject().GetComponent<eng::Camera>();
    // The upper right corner of the view at distance 1, taken into the splash's own space, lies
    // half a width and half a height from the centre. Doubling it gives the full size, and the
    // far-off position of the splash drops out.
    const eng::Vec3 c = splash->GetTransform().InverseTransformPoint(camera->ViewportToWorldPoint({1, 1, 1}));
    return eng::Vec2(c) * 2.0f;
  }
  eng::testing::TempFolder assets;
};

TEST_F(SplashTest, TheScreensShapeChoosesThePicture) {
  Picture("Default-Landscape", 16, 9);
  Picture("Default-Portrait", 9, 16);
  struct Case {
    int width, height, picture_width;
  };
  // The widths 16 and 9 tell the two pictures apart. The square 800 x 800 screen gets the portrait
  // one, so landscape needs a width greater than the height.
  for (const Case& c : {Case{1920, 1080, 16}, Case{1080, 1920, 9}, Case{800, 800, 9}}) {
    rt().Service<eng::Screen>().SetSize(c.width, c.height);
    StaticSplash::Show("Splash");
    ASSERT_NE(ShownPicture(), nullptr) << c.width << " x " << c.height;
    EXPECT_EQ(ShownPicture()->Width(), c.picture_width) << c.width << " x " << c.height;
    // Without this the next round's Show would be refused, as a splash would still be up.
    StaticSplash::Hide();
  }
}

TEST_F(SplashTest, APictureCoversTheWholeViewAtItsOwnAspect) {
  rt().Service<eng::Screen>().SetSize(2000, 1000);
  Picture("Default-Landscape", 1024, 768);
  StaticSplash::Show("Splash");
  StaticSplash* splash = StaticSplash::sLastStaticSplash();
  ASSERT_NE(splash, nullptr);
  EXPECT_EQ(splash->GetObject().GetName(), "__StaticSplash__");
  EXPECT_TRUE(splash->GetObject().Persistent());
  EXPECT_EQ(splash->GetTransform().Position(), eng::Vec3(1000, 1000, 1000));
  const auto* camera = splash->GetObject().GetComponent<eng::Camera>();
  EXPECT_EQ(camera->clear_flags, eng::CameraClear::DepthOnly);
  EXPECT_EQ(camera->depth, 99);

  const eng::Vec2 view = View();
  EXPECT_NEAR(view.x / view.y, 2.0f, 1e-4f);
  const eng::Vec3 scale = splash->SplashQuad()->GetTransform().LocalScale();
  EXPECT_NEAR(scale.x, view.x, 1e-4f) << "scaled by w / 1024: the width fills the view";
  // One factor serves both sides. The view is twice as wide as high, so its height is 0.5 of its
  // width, while the picture's is 768 / 1024 = 0.75 of it and runs past the top and bottom.
  EXPECT_NEAR(scale.y, 768 * view.x / 1024, 1e-4f) << "and the height overflows";
  EXPECT_EQ(scale.z, 0.0f);
  EXPECT_EQ(splash->SplashQuad()->GetTransform().LocalPosition(), eng::Vec3(0, 0, 1));
}

TEST_F(SplashTest, WithoutAPictureAPlainQuadCoversTheView) {
  // No picture file was written, so the load fails with a warning and the quad takes the exact
  // size of the view instead of a picture's aspect.
  StaticSplash::Show("Splash");
  EXPECT_EQ(ShownPicture(), nullptr);
  const eng::Vec2 view = View();
  const eng::Vec3 scale = StaticSplash::sLastStaticSplash()->SplashQuad()->GetTransform().LocalScale();
  EXPECT_NEAR(scale.x, view.x, 1e-4f);
  EXPECT_NEAR(scale.y, view.y, 1e-4f);
  EXPECT_EQ(scale.z, 1.0f);
  EXPECT_TRUE(log().Contains(eng::LogLevel::Warning, "Default-Landscape.png"));
}

TEST_F(SplashTest, APackagedPictureBehindAnAddressIsWaitedForUpToThreeSeconds) {
  auto transport = std::make_unique<eng::FakeHttpTransport>();
  // The pointer is taken before the transport is moved into the client, which owns it from then
  // on.
  eng::FakeHttpTransport* fake = transport.get();
  rt().GetServices().Install(
      std::make_unique<eng::HttpClient>(std::move(transport), [fake] { return fake->PumpCount() * 0.5; }));
  const std::string base = "jar:file:///app.apk!/assets";
  Packaged(base);
  const auto png = Png(8, 4);
  // The reply comes after 4 pumps, which is 4 * 0.5 = 2 s and within the limit.
  fake->SetReply(eng::HttpMethod::Get, base + "/Slow/Default-Landscape.png",
                 {.body = std::string(png.begin(), png.end()), .delay_pumps = 4});
  fake->SetReply(eng::HttpMethod::Get, base + "/Stuck/Default-Landscape.png",
                 {.delay_pumps = eng::FakeHttpReply::kNever});

  StaticSplash::Show("Slow");
  ASSERT_NE(ShownPicture(), nullptr) << "2 s is in time";
  EXPECT_EQ(ShownPicture()->Width(), 8);
  StaticSplash::Hide();

  // The pumps of the first splash are already in the total, so the second wait is measured from
  // here.
  const long before = fake->PumpCount();
  StaticSplash::Show("Stuck");
  EXPECT_EQ(ShownPicture(), nullptr);
  // After 6 pumps exactly 3 s have passed, which is not yet more than 3; the seventh makes it 3.5
  // s and ends the wait.
  EXPECT_EQ((fake->PumpCount() - before) * 0.5, 3.5) << "given up once more than 3 s passed";
}

TEST_F(SplashTest, OneSplashAtATimeAndHideNeedsOne) {
  StaticSplash::Hide();
  EXPECT_TRUE(log().Contains(eng::LogLevel::Error, "需要先调用StaticSplash.Show"));
  StaticSplash::Show("Splash");
  StaticSplash* first = StaticSplash::sLastStaticSplash();
  StaticSplash::Show("Other");
  EXPECT_TRUE(log().Contains(eng::LogLevel::Error, "仅能存在一个静态Splash!"));
  // The refused Show changes neither the current splash nor the remembered path.
  EXPECT_EQ(StaticSplash::sLastStaticSplash(), first);
  EXPECT_EQ(StaticSplash::sLastSplashPath(), "Splash");
}

TEST_F(SplashTest, HideFadesOutWhileANewSplashMayAlreadyShow) {
  Picture("Default-Landscape", 4, 4);
  StaticSplash::Show("Splash");
  StaticSplash* old_splash = StaticSplash::sLastStaticSplash();
  // References are held because the object and its picture are destroyed during the test; they
  // turn false then, where a raw pointer would dangle.
  eng::Ref<eng::Object> old_object(&old_splash->GetObject());
  eng::Material* material = old_splash->SplashQuad()->GetComponent<eng::MeshRenderer>()->SharedMaterial();
  eng::Ref<eng::Texture> picture(material->MainTexture());
  StaticSplash::Hide();
  EXPECT_EQ(StaticSplash::sLastStaticSplash(), nullptr) << "forgotten at once";
  StaticSplash::Show("Splash");
  ASSERT_NE(StaticSplash::sLastStaticSplash(), nullptr);

  // At 0.3 s of the 0.45 s fade the object still exists and its colour is partly transparent.
  Advance(0.3f);
  EXPECT_TRUE(old_object);
  EXPECT_GT(material->GetMainColor().a, 0.0f);
  EXPECT_LT(material->GetMainColor().a, 1.0f);
  // This brings the total to 0.5 s, past the end of the fade. The splash shown in the meantime
  // must not be taken down with the old one.
  Advance(0.2f);
  EXPECT_FALSE(old_object) << "gone after 0.45 s";
  EXPECT_FALSE(picture) << "its picture with it";
  EXPECT_NE(StaticSplash::sLastStaticSplash(), nullptr);
}

}  // namespace
