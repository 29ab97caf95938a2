// The nail-art scene on the real game: shapes that keep the polish and the sticker, rings put on,
// kept and taken off, a polish stroke that misses, the hand's reactions, the show-off and where
// it leads, and the nail files on every way out.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "catalogue/dressup_template.h"
#include "engine/anim/animator.h"
#include "engine/core/object.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/capture.h"
#include "engine/render/image.h"
#include "engine/render/material.h"
#include "engine/ui/ui_camera.h"
#include "framework/storage/game_progress_data.h"
#include "framework/utils/yx_utils.h"
#include "scenes/makeover/p003_scene.h"
#include "tests/app/game_fixture.h"
#include "toolkit/paint/zd_canvas.h"
#include "widgets/hearts/fly_heart.h"
#include "widgets/trays/scroll_item.h"

namespace {

using game_testing::GameTest;

// Plays the nail-art scene in the running game by calling the scene's own handlers for drags,
// touches and buttons, then reads the nail records, the saved progress, the hearts, the screen and
// the files. Tests start from Main, and most go through Enter, which waits until the scene is
// ready. The scene takes drag positions as points of the UI camera, so NailPoint converts a nail's
// world position first. A polish stroke has a fixed order, drag out, move, end, and its end bakes
// the five nails. Saved progress and files outlive a scene, so tests that leave it set or remove
// them first.
class NailArtTest : public GameTest {
 protected:
  void SetUp() override { StartToMain(); }
  // The result is null when the scene is not a P003Scene, so callers assert it before use.
  P003Scene* Enter() {
    Goto("P003");
    EXPECT_TRUE(ReachScene("P003"));
    Wait(2.2f);  // the tray has slid in and the colliders are refreshed
    return dynamic_cast<P003Scene*>(PBase::Instance());
  }
  // Gives null when the tray has too few items of the type.
  ScrollItem* Item(P003Scene* scene, const std::string& type, int index = 0) {
    const auto& items = scene->Makeover()->Tray()->Items(type);
    return index < static_cast<int>(items.size()) ? items[index] : nullptr;
  }
  // Counts the hearts present now, so tests compare it with a count taken just before the action.
  int Hearts() { return static_cast<int>(rt().FindComponents<FlyHeart>().size()); }
  // Goes from the world to the screen through the main camera, then back to a world point through
  // the UI camera, so both points cover the same pixel.
  eng::Vec3 UiPointOver(eng::Vec3 world) {
    eng::Camera* main = eng::Camera::Main(rt());
    eng::Camera* ui = eng::UiCamera::Main(rt())->GetCamera();
    const eng::Vec3 screen = main->WorldToScreenPoint(world);
    return ui->ScreenToWorldPoint(eng::Vec3(screen.x, screen.y, 0.0f));
  }
  eng::Vec3 NailPoint(P003Scene* scene, int finger) {
    return UiPointOver(scene->Element(finger)->ShapeObject->GetTransform().Position());
  }
  // A slot is the item type followed by the finger number, such as "Ring2" for the ring of finger
  // 2.
  std::string Hands(const std::string& slot) { return GameProgressData::Instance().QueryHands("1001", slot); }
  // A polish tapped, then dragged over the nails of `fingers` and released.
  void Polish(P003Scene* scene, std::initializer_list<int> fingers, int index = 0) {
    ScrollItem* polish = Item(scene, "Polish", index);
    // Set on each call, so that a stroke starts from the same item state even if the item was used
    // before.
    polish->SetCurState(ScrollItem::State::New);
    scene->OnDragOutItem(polish);
    for (int f : fingers) scene->OnMovingItem(polish, NailPoint(scene, f));
    scene->OnMovingEnd(polish, eng::Vec3(0.0f));
    Wait(0.35f);
  }
  // A finger may have no record, so that is tested before its flag is read.
  bool AllBaked(P003Scene* scene) {
    for (int i = 0; i < 5; ++i)
      if (!scene->Element(i) || !scene->Element(i)->isSaved) return false;
    return true;
  }
};

TEST_F(NailArtTest, AtLoadTheHandEntersAndATouchWhileIdleReacts) {
  Goto("P003");
  ASSERT_TRUE(ReachScene("P003"));
  auto* scene = dynamic_cast<P003Scene*>(PBase::Instance());
  ASSERT_NE(scene, nullptr);
  eng::Animator* hand = scene->HandAnimator();
  ASSERT_NE(hand, nullptr);
  Frames(1);
  // Either is right after one frame: 3 asks for the entrance, and the value is cleared once
  // "aniEnter" begins.
  EXPECT_TRUE(hand->GetInteger("HandState") == 3 || hand->CurrentStateInfo(0).name == "aniEnter");
  Wait(2.5f);
  EXPECT_EQ(hand->CurrentStateInfo(0).name, "aniIdle");
  EXPECT_EQ(hand->GetInteger("HandState"), 0) << "reset as the enter state began";
  scene->OnTouchHandBegin(nullptr);
  // Read before another frame runs, because the animator clears the value when the reaction
  // starts. Both reactions are accepted, as the test does not fix which one is picked.
  const int state = hand->GetInteger("HandState");
  EXPECT_TRUE(state == 1 || state == 2) << state;
  Wait(0.5f);
  EXPECT_NE(hand->CurrentStateInfo(0).name, "aniIdle");
  EXPECT_EQ(hand->GetInteger("HandState"), 0);
  scene->OnTouchHandBegin(nullptr);  // not idle: no reaction
  EXPECT_EQ(hand->GetInteger("HandState"), 0);
}

TEST_F(NailArtTest, AShapeChangeKeepsTheBakeAndTheSticker) {
  auto* scene = Enter();
  ASSERT_NE(scene, nullptr);
  Polish(scene, {1});
  ASSERT_TRUE(AllBaked(scene));
  // A new shape comes with a new record, so the same pointer afterwards shows that the bake was
  // carried over and not made again.
  eng::Texture2D* bake = scene->Element(1)->saveTexture.Get();
  ScrollItem* sticker = Item(scene, "Chartlet", 2);
  scene->OnMovingItem(sticker, NailPoint(scene, 1));
  const std::string stickerPath = DressupTemplate::Tem(sticker->key)->ResName;
  EXPECT_EQ(Hands("Chartlet1"), stickerPath);
  eng::Texture* stickerTexture = scene->Element(1)->FingerChartlet->MainTexture();
  ASSERT_NE(stickerTexture, nullptr);

  // Taken after the polish and the sticker, so that only the shape's heart is counted.
  const int before = Hearts();
  ScrollItem* shape = Item(scene, "Shape", 3);
  const std::string shapeName = DressupTemplate::Tem(shape->key)->ResName;
  scene->OnMovingItem(shape, NailPoint(scene, 1));
  const auto& now = scene->Element(1);
  ASSERT_TRUE(now.has_value());
  EXPECT_EQ(now->ShapeObject->GetName(), shapeName);
  EXPECT_TRUE(now->isSaved);
  EXPECT_EQ(now->saveTexture.Get(), bake);
  EXPECT_EQ(now->CanvasMaterial()->MainTexture(), bake);
  EXPECT_EQ(now->FingerChartlet->MainTexture(), stickerTexture);
  EXPECT_EQ(Hearts() - before, 1);

  // The shape the nail already has: nothing changes, but a new item still counts.
  ScrollItem* same = nullptr;
  // Finger 0 still wears "shape_01"; its tray item is looked up by name, so the tray's order does
  // not matter.
  for (int i = 0; i < 5 && !same; ++i)
    if (DressupTemplate::Tem(Item(scene, "Shape", i)->key)->ResName == "shape_01") same = Item(scene, "Shape", i);
  ASSERT_NE(same, nullptr);
  const eng::Object* shown = scene->Element(0)->ShapeObject.Get();
  const int beforeSame = Hearts();
  scene->OnMovingItem(same, NailPoint(scene, 0));
  EXPECT_EQ(scene->Element(0)->ShapeObject.Get(), shown);
  EXPECT_EQ(Hearts() - beforeSame, 1);
}

TEST_F(NailArtTest, RingsArePutOnReplacedKeptAndTakenOff) {
  auto* scene = Enter();
  ASSERT_NE(scene, nullptr);
  eng::Object* bind = scene->Element(2)->RingBindObject.Get();
  ASSERT_NE(bind, nullptr);
  // The place may have children of its own, so rings are counted beyond this number and the first
  // ring is Child(own).
  const int own = bind->ChildCount();
  const std::string first = DressupTemplate::Tem(Item(scene, "Ring", 0)->key)->ResName;
  const std::string second = DressupTemplate::Tem(Item(scene, "Ring", 1)->key)->ResName;
  struct Step {
    std::string resName;
    int rings;         // rings on the place after it
    bool newRing;      // a new ring object
  };
  // Put on, the same again (the object is kept), replaced, taken off, and taken off when none is
  // there.
  const Step steps[] = {{first, 1, true}, {first, 1, false}, {second, 1, true}, {"", 0, false}, {"", 0, false}};
  eng::Object* last = nullptr;
  for (const Step& s : steps) {
    scene->ChangeFingernailDeco("Ring", 2, bind, s.resName);
    // The count is read only after a frame, so a ring on its way out has time to go.
    Frames(1);
    ASSERT_EQ(bind->ChildCount() - own, s.rings) << s.resName;
    eng::Object* ring = s.rings ? bind->Child(own) : nullptr;
    // After a removal there is no ring to compare, so only the count and the saved value are
    // checked.
    if (ring) {
      EXPECT_EQ(ring != last, s.newRing) << s.resName;
    }
    EXPECT_EQ(Hands("Ring2"), s.resName);
    last = ring;
  }
  // A path the catalogue does not list is ignored.
  scene->ChangeFingernailDeco("Ring", 2, bind, "Textures/none_texture");
  // The slot was emptied by the last step and must stay so: an unknown path is logged, not saved.
  EXPECT_EQ(Hands("Ring2"), "");
  EXPECT_TRUE(Logged("Textures/none_texture"));
}

// What the screen shows: a sticker over the nail's polish canvas, a ring on its finger, each
// large enough to see, and the show-off princess on the UI layer.
TEST_F(NailArtTest, AStickerARingAndTheShowOffPrincessAreDrawn) {
  auto* scene = Enter();
  ASSERT_NE(scene, nullptr);
  eng::Camera* main = eng::Camera::Main(rt());
  // Alpha is left out, since only the visible colour matters here.
  const auto same = [](eng::Color32 a, eng::Color32 b) { return a.r == b.r && a.g == b.g && a.b == b.b; };
  // The pixels of a 41 x 41 square around a world point that differ between two pictures.
  const auto changed = [&](const eng::Image& a, const eng::Image& b, eng::Vec3 world) {
    const eng::Vec3 p = main->WorldToScreenPoint(world);
    int n = 0;
    // The square has 41 * 41 = 1681 pixels, so the limit of 200 used below asks for about an
    // eighth of them to change.
    for (int y = static_cast<int>(p.y) - 20; y <= static_cast<int>(p.y) + 20; ++y)
      for (int x = static_cast<int>(p.x) - 20; x <= static_cast<int>(p.x) + 20; ++x)
        n += same(a.GetPixel32(x, y), b.GetPixel32(x, y)) ? 0 : 1;
    return n;
  };
  const eng::Vec3 nail = scene->Element(1)->ShapeObject->GetTransform().Position();
  eng::Object* bind = scene->Element(2)->RingBindObject.Get();
  ASSERT_NE(bind, nullptr);
  // Taken before either decoration, so that the sticker and the ring are both measured against the
  // same bare hand.
  const eng::Image bare = eng::CaptureScreen(rt());

  scene->ChangeFingernailDeco("Chartlet", 1, nullptr, "Entities/Character/Texture/chartlet_d_01");
  scene->ChangeFingernailDeco("Ring", 2, bind, "Entities/Character/Prefab/ring_01");
  const eng::Image decorated = eng::CaptureScreen(rt());
  EXPECT_GT(changed(bare, decorated, nail), 200) << "the sticker";
  EXPECT_GT(changed(bare, decorated, bind->GetTransform().Position()), 200) << "the ring";

  scene->OnClickNextBtn();
  Frames(1);
  eng::Object* show = YxUtils::FindGameObjectByNameInAllChildren(rt().Find("UI Root"), "ShowUI");
  eng::Object* body = YxUtils::FindGameObjectByNameInAllChildren(show, "princess_01");
  ASSERT_NE(body, nullptr);
  const eng::Image shown = eng::CaptureScreen(rt());
  // A point at the left edge, halfway up, stands for the background that the princess must differ
  // from.
  const eng::Color32 backdrop = shown.GetPixel32(2, shown.Height() / 2);
  // The princess is on the UI layer, so her pixel is found through the UI camera and not the main
  // one.
  const eng::Vec3 p = eng::UiCamera::Main(rt())->GetCamera()->WorldToScreenPoint(body->GetTransform().Position());
  EXPECT_FALSE(same(shown.GetPixel32(static_cast<int>(p.x), static_cast<int>(p.y)), backdrop)) << "the princess";
}

TEST_F(NailArtTest, APolishStrokeThatMissesGivesNoHeartYetBakesAllFive) {
  auto* scene = Enter();
  ASSERT_NE(scene, nullptr);
  const int before = Hearts();
  ScrollItem* polish = Item(scene, "Polish", 2);
  polish->SetCurState(ScrollItem::State::New);
  scene->OnDragOutItem(polish);
  // Far outside the hand, so the stroke touches no nail.
  scene->OnMovingItem(polish, UiPointOver(eng::Vec3(-30.0f, 30.0f, 0.0f)));
  scene->OnMovingEnd(polish, eng::Vec3(0.0f));
  EXPECT_EQ(Hearts(), before);
  // Checked before any wait: the bake is done by the time OnMovingEnd returns, even with nothing
  // painted.
  EXPECT_TRUE(AllBaked(scene));
  Wait(0.35f);
  // Two nails in one stroke earn one heart: the reward is per stroke, not per nail.
  Polish(scene, {0, 4}, 3);
  EXPECT_EQ(Hearts() - before, 1);
  EXPECT_TRUE(scene->Element(0)->isDirty);
  // Finger 2 was baked but not painted, so `isDirty` marks paint while `isSaved` marks the bake.
  EXPECT_FALSE(scene->Element(2)->isDirty);
}

TEST_F(NailArtTest, TheShowOffLastsItsTimeOnceAndLeadsByTheRewardHearts) {
  // Two reward hearts lead on to P005, three lead back to Main.
  for (const auto& [hearts, target] : {std::pair{2, "P005"}, std::pair{3, "Main"}}) {
    auto* scene = Enter();
    ASSERT_NE(scene, nullptr);
    Polish(scene, {2});
    // The call takes a change, not a total, so the difference is passed: with 5 hearts held and 2
    // wanted it is -3.
    GameProgressData::Instance().ChangeRewardHeart(hearts - GameProgressData::Instance().GetRewardHeart());
    // Removes what an earlier run or pass left, so that finding the file later proves it was
    // written this time.
    std::filesystem::remove(data() / "Fingernail2.png");
    scene->OnClickNextBtn();
    EXPECT_FALSE(FingernailManager::mFingerRoot->ActiveSelf());
    EXPECT_TRUE(YxUtils::FindGameObjectByNameInAllChildren(rt().Find("UI Root"), "ShowUI")->ActiveSelf());
    Wait(2.0f);
    scene->OnClickNextBtn();  // a second press changes nothing
    // Together with the 2 s above this makes 4.7 s, just before the show-off ends. The file must
    // not exist yet, as it is written on the way out.
    Wait(2.7f);
    EXPECT_EQ(ActiveScene(), "P003") << "4.7 s into the show-off";
    EXPECT_FALSE(std::filesystem::exists(data() / "Fingernail2.png"));
    EXPECT_TRUE(ReachScene(target)) << hearts;
    EXPECT_TRUE(std::filesystem::exists(data() / "Fingernail2.png"));
    // The next pass enters from Main again, so a pass that ended in P005 goes back first.
    if (ActiveScene() != "Main") {
      Goto("Main");
      ASSERT_TRUE(ReachScene("Main"));
    }
  }
}

TEST_F(NailArtTest, TheNailFilesAreWrittenOnEveryWayOut) {
  const struct {
    const char* way;
    // Gets the fixture as well as the scene, because the back key is pressed through the fixture
    // while the other ways call the scene.
    std::function<void(GameTest&, P003Scene*)> leave;
  } exits[] = {
      {"back button", [](GameTest&, P003Scene* s) { s->OnClickGoback(); }},
      {"back key", [](GameTest& t, P003Scene*) { t.TapKey(eng::key::kBack); }},
      {"heart tip link", [](GameTest&, P003Scene* s) { s->GotoScene("Main", "LoadingScene"); }},
  };
  for (const auto& exit : exits) {
    // Each way out must write its own files, so those of the previous one are removed first.
    for (int i = 0; i < 5; ++i) std::filesystem::remove(data() / ("Fingernail" + std::to_string(i) + ".png"));
    auto* scene = Enter();
    ASSERT_NE(scene, nullptr) << exit.way;
    // Only finger 3 is painted, yet files for the five nails are expected, since the end of a
    // stroke bakes them together.
    Polish(scene, {3});
    exit.leave(*this, scene);
    EXPECT_TRUE(ReachScene("Main")) << exit.way;
    for (int i = 0; i < 5; ++i)
      EXPECT_TRUE(std::filesystem::exists(data() / ("Fingernail" + std::to_string(i) + ".png"))) << exit.way << i;
  }
}

}  // namespace
