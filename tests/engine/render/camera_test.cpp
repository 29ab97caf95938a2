/*
 * Checks how a camera converts between world, viewport and screen, how the main camera is chosen,
 * and whether the matrices a camera keeps between calls ever go stale. The heavier tests compare
 * two routes to one answer: a camera questioned throughout against a twin questioned once, and the
 * runtime's camera queries against a scan of its components. The scene test adds a component that
 * rearranges cameras from its creation hook, while a load is still under way, and leaves its
 * findings in a vector owned by the fixture.
 */
#include "engine/render/camera.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/math/matrix.h"
#include "engine/math/rotation.h"
#include "engine/render/render_texture.h"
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
  // The object belongs to the runtime, so the caller gets a borrowed pointer and does not delete
  // it.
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
      // The z of a screen point is its depth in front of the camera, and ScreenToWorldPoint needs
      // it to find the way back; x and y alone would describe a whole ray.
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
  // Depth is measured along the camera's forward, not as a straight line: after the move the point
  // is about 11.18 away, yet z is still 10.
  EXPECT_NEAR(c->WorldToScreenPoint(p).z, 10.0f, 1e-4f);
}

TEST_F(Cameras, TheMainCameraIsTheActiveOneTaggedMain) {
  Camera* ui = Make("ui", true);
  ui->depth = 5;
  Camera* a = Make("a", false);
  a->GetObject().SetTag("MainCamera");
  Camera* b = Make("b", false);
  b->GetObject().SetTag("MainCamera");
  // Both "a" and "b" carry the tag, and the first made wins. Once its object is inactive, "a" is
  // passed over and "b" takes its place.
  EXPECT_EQ(Camera::Main(rt()), a);
  a->GetObject().SetActive(false);
  EXPECT_EQ(Camera::Main(rt()), b);
  auto all = Camera::AllCameras(rt());
  ASSERT_EQ(all.size(), 2u);
  // The list is sorted by depth, lowest first, so "ui" comes last although it was made first. The
  // inactive "a" is not in it.
  EXPECT_EQ(all.back(), ui);
}

TEST_F(Cameras, AViewportRectangleAndATargetSetThePixelSize) {
  rt().Service<Screen>().SetSize(1000, 500);
  Camera* c = Make("cam", true);
  c->rect = Rect(0.5f, 0, 0.5f, 1);
  // Half of the 1000 pixel width. The rectangle also starts halfway across, so viewport x 0 falls
  // on screen x 500.
  EXPECT_EQ(c->PixelWidth(), 500);
  ExpectNear(c->ViewportToScreenPoint({0, 0, 0}), {500, 0, 0});
  // A target size takes the place of the screen's 1000 by 500: with the full rectangle the width
  // is 256 and the aspect 256 / 128 = 2.
  c->SetTargetSize(std::make_pair(256, 128));
  c->rect = Rect(0, 0, 1, 1);
  EXPECT_EQ(c->PixelWidth(), 256);
  EXPECT_FLOAT_EQ(c->Aspect(), 2.0f);
}

// What a camera answers, bit for bit, to every kind of conversion.
struct Answers {
  Mat4 view, projection;
  Ray ray;
  Vec3 world, screen, viewport_world;
  int width;
};

Answers AskEverything(const Camera& c) {
  // The values are matched to the members by position, so this order must follow the one in
  // Answers.
  return {c.WorldToCameraMatrix(),
          c.ProjectionMatrix(),
          c.ScreenPointToRay({130, 70}),
          c.ScreenToWorldPoint({200, 90, 12}),
          c.WorldToScreenPoint({1, -2, 15}),
          c.ViewportToWorldPoint({0.3f, 0.8f, 7}),
          c.PixelWidth()};
}

bool SameBits(const Answers& a, const Answers& b) {
  // Compares bytes, not numbers, so even 0 and -0 differ and a result that is merely close fails.
  // It is applied member by member so that padding between the members of Answers plays no part.
  auto same = [](const auto& x, const auto& y) { return std::memcmp(&x, &y, sizeof(x)) == 0; };
  return same(a.view, b.view) && same(a.projection, b.projection) && same(a.ray.origin, b.ray.origin) &&
         same(a.ray.direction, b.ray.direction) && same(a.world, b.world) && same(a.screen, b.screen) &&
         same(a.viewport_world, b.viewport_world) && a.width == b.width;
}

// A camera keeps its matrices between calls. After each change of what they are made from, a
// camera that was asked before the change must answer as a twin that never was, and its pose
// serial must move; setting the same values again must not move it.
TEST_F(Cameras, ACameraAskedBeforeAChangeAnswersAfterItAsOneNeverAskedBefore) {
  rt().Service<Screen>().SetSize(800, 600);
  RenderTexture* texture = RenderTexture::Create(rt(), 320, 200);
  ASSERT_NE(texture, nullptr);
  struct Change {
    const char* what;
    std::function<void(Camera&)> apply;
    // The two flags are checked separately. "Moved under a set view" has both false: the answers
    // must stay the same, but nothing is asked of the serial, which may move or not.
    bool moves = true;       // whether the answers change
    bool same_bits = false;  // the same values set again
  };
  auto parent = [](Camera& c) -> Transform& { return c.GetObject().Parent()->GetTransform(); };
  auto grandparent = [](Camera& c) -> Transform& { return c.GetObject().Parent()->Parent()->GetTransform(); };
  // The changes build on one another, so their order matters. The field of view is changed while
  // the camera is still perspective and the orthographic size after the switch, because each has
  // no effect on the other kind of projection. The set matrices come last and are then reset one
  // at a time.
  const Change changes[] = {
      {"its own position", [](Camera& c) { c.GetTransform().SetLocalPosition({1, 2, -10}); }},
      {"the same position again", [](Camera& c) { c.GetTransform().SetLocalPosition({1, 2, -10}); }, false, true},
      {"its own rotation", [](Camera& c) { c.GetTransform().SetLocalEulerAngles({10, 20, 0}); }},
      {"its parent moved", [&](Camera& c) { parent(c).SetLocalPosition({3, 0, 1}); }},
      {"its grandparent turned", [&](Camera& c) { grandparent(c).SetLocalEulerAngles({0, -15, 5}); }},
      {"its grandparent scaled", [&](Camera& c) { grandparent(c).SetLocalScale(Vec3(2.0f)); }},
      {"another field of view", [](Camera& c) { c.field_of_view = 40; }},
      {"the near plane", [](Camera& c) { c.near_clip = 1; }},
      {"the far plane", [](Camera& c) { c.far_clip = 50; }},
      {"a viewport rectangle", [](Camera& c) { c.rect = Rect(0.25f, 0.0f, 0.5f, 1.0f); }},
      {"orthographic", [](Camera& c) { c.orthographic = true; }},
      {"another orthographic size", [](Camera& c) { c.orthographic_size = 3; }},
      {"the same size again", [](Camera& c) { c.orthographic_size = 3; }, false, true},
      {"a bigger screen", [&](Camera&) { rt().Service<Screen>().SetSize(1000, 500); }},
      {"a target size", [](Camera& c) { c.SetTargetSize(std::make_pair(256, 128)); }},
      {"a target texture", [&](Camera& c) { c.SetTargetTexture(texture); }},
      {"the texture resized", [&](Camera&) { texture->SetSize(640, 200); }},
      {"back to perspective", [](Camera& c) { c.orthographic = false; }},
      {"a view matrix set",
       [](Camera& c) { c.SetWorldToCameraMatrix(InverseTRS(Vec3(0, 5, -3), QuatFromEuler({30, 0, 0}), Vec3(1))); }},
      {"moved under a set view", [](Camera& c) { c.GetTransform().SetLocalPosition({9, 9, 9}); }, false},
      {"a projection set", [](Camera& c) { c.SetProjectionMatrix(Orthographic(-4, 4, -2, 2, 0.5f, 30)); }},
      {"the view matrix reset", [](Camera& c) { c.ResetWorldToCameraMatrix(); }},
      {"the projection reset", [](Camera& c) { c.ResetProjectionMatrix(); }},
  };
  // A camera two levels down, so that changes above it reach it only through its parents.
  auto make = [&](const char* name) {
    Object* top = rt().CreateObject(std::string(name) + " top");
    Object* middle = rt().CreateObject(std::string(name) + " middle", top);
    Object* o = rt().CreateObject(name, middle);
    return o->AddComponent<Camera>();
  };
  Camera* asked = make("asked");
  // Asked before the first change, so that matrices are already kept when that change arrives;
  // without this the first pass could not reveal a stale one.
  Answers before = AskEverything(*asked);
  std::uint64_t serial = asked->PoseSerial();
  for (std::size_t i = 0; i < std::size(changes); ++i) {
    const Change& change = changes[i];
    change.apply(*asked);
    const Answers after = AskEverything(*asked);
    Camera* twin = make("twin");
    // Replays everything up to this change on a camera that has not been asked yet. The screen and
    // the texture are shared with `asked`, but replaying sets them to the values they already
    // have, so the comparison stays fair.
    for (std::size_t j = 0; j <= i; ++j) changes[j].apply(*twin);
    EXPECT_TRUE(SameBits(after, AskEverything(*twin))) << change.what;
    EXPECT_EQ(!SameBits(after, before), change.moves) << change.what;
    if (change.same_bits) {
      EXPECT_EQ(asked->PoseSerial(), serial) << change.what;
    }
    if (change.moves) {
      EXPECT_NE(asked->PoseSerial(), serial) << change.what;
    }
    // Both cameras now give the same answers, yet their serials must differ, so a serial can stand
    // for one camera in one pose.
    EXPECT_NE(twin->PoseSerial(), asked->PoseSerial()) << "serials are never shared: " << change.what;
    before = after;
    serial = asked->PoseSerial();
    // The grandparent is the twin's own top object, so each pass starts without the twins of
    // earlier ones.
    rt().DestroyImmediate(twin->GetObject().Parent()->Parent());
  }
}

// What the camera queries answer, checked against a look at every component (the runtime keeps
// cameras in a list of their own): the main camera's name, or "-".
std::string MainByBothWays(Runtime& rt) {
  std::vector<Camera*> scanned;
  // Looks at components of all types and picks out the cameras. The result is comparable because
  // this search, like the camera queries, leaves out disabled components.
  for (Component* c : rt.FindComponents<Component>())
    if (auto* camera = dynamic_cast<Camera*>(c)) scanned.push_back(camera);
  Camera* main = nullptr;
  for (Camera* c : scanned)
    if (c->GetObject().CompareTag("MainCamera")) {
      // The first tagged camera in the scan's order wins; depth has no say.
      main = c;
      break;
    }
  EXPECT_EQ(Camera::Main(rt), main);
  // A stable sort, so cameras of equal depth keep the order of the scan. AllCameras must agree on
  // that order too, not just on the set.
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
  // Static because the runtime creates the component from its type name in the scene, which leaves
  // the test no chance to hand over the vector. It must be set before the load.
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
    // Tagged and with the lowest depth, yet "B" is still the answer after this step, since it
    // comes earlier in the list. "C" takes over once "B" is destroyed.
    c->AddComponent<Camera>()->depth = -1;
    answers->push_back(MainByBothWays(rt));
    rt.DestroyImmediate(b);
    answers->push_back(MainByBothWays(rt));
    a->GetComponent<Camera>()->SetEnabled(true);
    answers->push_back(MainByBothWays(rt));
    // Destroy takes effect later, so the last question still finds "A"; DestroyImmediate above
    // removed "B" at once.
    rt.Destroy(a);  // there until the flush
    answers->push_back(MainByBothWays(rt));
  }
};

class CameraQueries : public ContentTest {
 protected:
  void SetUp() override {
    ContentTest::SetUp();
    // A scene file names its components by type, so both types have to be registered before the
    // load.
    rt().Types().Add<Camera>();
    rt().Types().Add<CameraShuffler>();
    CameraShuffler::answers = &answers;
  }
  void TearDown() override {
    // The vector belongs to this fixture and dies with it, so the static pointer must not outlast
    // the test.
    CameraShuffler::answers = nullptr;
    ContentTest::TearDown();
  }
  std::vector<std::string> answers;
};

TEST_F(CameraQueries, TheMainCameraIsFoundDuringALoadAndAfterTheComponentListIsSqueezed) {
  testing::TempFolder root;
  std::filesystem::create_directories(root / "scenes");
  // "B" gives no depth while "A" has 1, and "A" is still the first answer: place in the scene
  // decides, not depth.
  std::ofstream(root / "scenes/Cams.scene.json") << R"({"objects": [
    {"name": "Shuffler", "components": [{"type": "CameraShuffler"}]},
    {"name": "Side", "components": [{"type": "Camera", "depth": 3}]},
    {"name": "A", "tag": "MainCamera", "components": [{"type": "Camera", "depth": 1}]},
    {"name": "B", "tag": "MainCamera", "components": [{"type": "Camera"}]}]})";
  res().SetRoot(root.Path());
  ASSERT_TRUE(Scenes::Of(rt()).LoadScene("Cams"));
  Frames(2);  // the load, then the flush that takes A
  // One answer per step: "A" at the start, "B" with "A" disabled, "B" after "C" is made, "C" with
  // "B" gone, "A" enabled again, and "A" while it waits to be removed.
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
  // "C" is disabled and the other tagged cameras are gone. "Side" is still there but has no tag,
  // so there is no main camera.
  EXPECT_EQ(MainByBothWays(rt()), "-");
  Object* d = rt().CreateObject("D");
  d->SetTag("MainCamera");
  d->AddComponent<Camera>();
  rt().Find("C")->GetComponent<Camera>()->SetEnabled(true);
  // "D" was made while "C" was disabled, yet "C" is first again as soon as it is enabled: its
  // place comes from when it was made, and squeezing the list must not change that.
  EXPECT_EQ(MainByBothWays(rt()), "C");
  rt().DestroyImmediate(rt().Find("C"));
  EXPECT_EQ(MainByBothWays(rt()), "D");
}

}  // namespace
}  // namespace eng
