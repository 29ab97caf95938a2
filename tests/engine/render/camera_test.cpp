#include "engine/render/camera.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "engine/math/rotation.h"
#include "engine/render/screen.h"
#include "engine/scene/scenes.h"
#include "engine/testing/engine_test.h"
#include "engine/testing/temp_folder.h"
#include "tests/engine/res/content_types.h"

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

// What the camera queries answer, checked against a look at every component (the runtime keeps
// cameras in a list of their own): the main camera's name, or "-".
std::string MainByBothWays(Runtime& rt) {
  std::vector<Camera*> scanned;
  for (Component* c : rt.FindComponents<Component>())
    if (auto* camera = dynamic_cast<Camera*>(c)) scanned.push_back(camera);
  Camera* main = nullptr;
  for (Camera* c : scanned)
    if (c->GetObject().CompareTag("MainCamera")) {
      main = c;
      break;
    }
  EXPECT_EQ(Camera::Main(rt), main);
  std::stable_sort(scanned.begin(), scanned.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
  EXPECT_EQ(Camera::AllCameras(rt), scanned);
  return main ? main->GetObject().GetName() : "-";
}

// From its creation hook, which a scene load holds back until the whole scene exists (the
// cameras' own hooks have not run yet): switches, makes and destroys cameras, asking for the
// main one after each step.
class CameraShuffler : public Component {
  ENG_COMPONENT(CameraShuffler, Component)
 public:
  static inline std::vector<std::string>* answers = nullptr;

 protected:
  void OnCreate() override {
    Runtime& rt = GetRuntime();
    Object* a = rt.Find("A");
    Object* b = rt.Find("B");
    answers->push_back(MainByBothWays(rt));
    a->GetComponent<Camera>()->SetEnabled(false);
    answers->push_back(MainByBothWays(rt));
    Object* c = rt.CreateObject("C");
    c->SetTag("MainCamera");
    c->AddComponent<Camera>()->depth = -1;
    answers->push_back(MainByBothWays(rt));
    rt.DestroyImmediate(b);
    answers->push_back(MainByBothWays(rt));
    a->GetComponent<Camera>()->SetEnabled(true);
    answers->push_back(MainByBothWays(rt));
    rt.Destroy(a);  // there until the flush
    answers->push_back(MainByBothWays(rt));
  }
};

class CameraQueries : public ContentTest {
 protected:
  void SetUp() override {
    ContentTest::SetUp();
    rt().Types().Add<Camera>();
    rt().Types().Add<CameraShuffler>();
    CameraShuffler::answers = &answers;
  }
  void TearDown() override {
    CameraShuffler::answers = nullptr;
    ContentTest::TearDown();
  }
  std::vector<std::string> answers;
};

TEST_F(CameraQueries, TheMainCameraIsFoundDuringALoadAndAfterTheComponentListIsSqueezed) {
  testing::TempFolder root;
  std::filesystem::create_directories(root / "scenes");
  std::ofstream(root / "scenes/Cams.scene.json") << R"({"objects": [
    {"name": "Shuffler", "components": [{"type": "CameraShuffler"}]},
    {"name": "Side", "components": [{"type": "Camera", "depth": 3}]},
    {"name": "A", "tag": "MainCamera", "components": [{"type": "Camera", "depth": 1}]},
    {"name": "B", "tag": "MainCamera", "components": [{"type": "Camera"}]}]})";
  res().SetRoot(root.Path());
  ASSERT_TRUE(Scenes::Of(rt()).LoadScene("Cams"));
  Frames(2);  // the load, then the flush that takes A
  EXPECT_EQ(answers, (std::vector<std::string>{"A", "B", "B", "C", "A", "A"}));
  EXPECT_EQ(MainByBothWays(rt()), "C");

  // Enough destroyed that the runtime squeezes its list of components (their places move),
  // then a camera made after that.
  std::vector<Object*> filler;
  for (int i = 0; i < 40; ++i) {
    filler.push_back(rt().CreateObject("filler"));
    filler.back()->AddComponent<Mover>();
  }
  for (Object* o : filler) rt().Destroy(o);
  rt().Find("C")->GetComponent<Camera>()->SetEnabled(false);
  Frames(1);
  EXPECT_EQ(MainByBothWays(rt()), "-");
  Object* d = rt().CreateObject("D");
  d->SetTag("MainCamera");
  d->AddComponent<Camera>();
  rt().Find("C")->GetComponent<Camera>()->SetEnabled(true);
  EXPECT_EQ(MainByBothWays(rt()), "C");
  rt().DestroyImmediate(rt().Find("C"));
  EXPECT_EQ(MainByBothWays(rt()), "D");
}

}  // namespace
}  // namespace eng
