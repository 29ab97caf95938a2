#include "engine/render/camera.h"

#include <gtest/gtest.h>

#include "engine/math/rotation.h"
#include "engine/render/screen.h"
#include "engine/testing/engine_test.h"

namespace eng {
namespace {

void ExpectNear(Vec3 a, Vec3 b, float eps = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

class Cameras : public testing::EngineTest {
 protected:
  Camera* Make(const char* name, bool ortho) {
    Object* o = rt().CreateObject(name);
    auto* c = o->AddComponent<Camera>();
    c->orthographic = ortho;
    return c;
  }
};

TEST_F(Cameras, ScreenAndWorldConvertBothWaysForBothProjections) {
  rt().Service<Screen>().SetSize(800, 600);
  for (bool ortho : {false, true}) {
    Camera* c = Make("cam", ortho);
    c->GetTransform().SetPosition({1, 2, -10});
    c->GetTransform().SetEulerAngles({10, 20, 0});
    const Vec3 points[] = {{0, 0, 0}, {3, -1, 5}, {-2, 4, 20}};
    for (Vec3 p : points) {
      Vec3 s = c->WorldToScreenPoint(p);
      ExpectNear(c->ScreenToWorldPoint(s), p, 2e-3f);
    }
    // The centre of the screen looks along the camera's forward, from the near plane.
    Ray r = c->ScreenPointToRay({400, 300});
    ExpectNear(r.direction, c->GetTransform().Forward());
    ExpectNear(r.origin, c->GetTransform().Position() + c->GetTransform().Forward() * c->near_clip);
    rt().DestroyImmediate(&c->GetObject());
  }
}

TEST_F(Cameras, ConversionsFollowTheCameraAtTheMomentOfTheCall) {
  Camera* c = Make("cam", false);
  Vec3 p(0, 0, 10);
  EXPECT_NEAR(c->WorldToViewportPoint(p).x, 0.5f, 1e-5f);
  c->GetTransform().SetPosition({-5, 0, 0});
  EXPECT_GT(c->WorldToViewportPoint(p).x, 0.5f);  // the point is now to its right
  EXPECT_NEAR(c->WorldToScreenPoint(p).z, 10.0f, 1e-4f);
}

TEST_F(Cameras, TheMainCameraIsTheActiveOneTaggedMain) {
  Camera* ui = Make("ui", true);
  ui->depth = 5;
  Camera* a = Make("a", false);
  a->GetObject().SetTag("MainCamera");
  Camera* b = Make("b", false);
  b->GetObject().SetTag("MainCamera");
  EXPECT_EQ(Camera::Main(rt()), a);
  a->GetObject().SetActive(false);
  EXPECT_EQ(Camera::Main(rt()), b);
  auto all = Camera::AllCameras(rt());
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all.back(), ui);
}

TEST_F(Cameras, AViewportRectangleAndATargetSetThePixelSize) {
  rt().Service<Screen>().SetSize(1000, 500);
  Camera* c = Make("cam", true);
  c->rect = Rect(0.5f, 0, 0.5f, 1);
  EXPECT_EQ(c->PixelWidth(), 500);
  ExpectNear(c->ViewportToScreenPoint({0, 0, 0}), {500, 0, 0});
  c->SetTargetSize(std::make_pair(256, 128));
  c->rect = Rect(0, 0, 1, 1);
  EXPECT_EQ(c->PixelWidth(), 256);
  EXPECT_FLOAT_EQ(c->Aspect(), 2.0f);
}

}  // namespace
}  // namespace eng
