// The tray makeovers (face make-up, dress-up, the prince's dress-up) on the real game: the
// choice table, the choice locks, hearts and the next button, the cameras, the turn, the eyes on
// the eyeshadow tab, the painted layers on every way out, and bad data that leaves them playable.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>

#include <nlohmann/json.hpp>

#include "catalogue/scroll_item_template.h"
#include "characters/animation/random_idle_controller.h"
#include "engine/anim/clip_player.h"
#include "engine/core/object.h"
#include "engine/fx/particle_system.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/ui/ui_camera.h"
#include "framework/storage/game_progress_data.h"
#include "framework/utils/yx_utils.h"
#include "scenes/makeover/p001_scene.h"
#include "scenes/makeover/p002_scene.h"
#include "scenes/makeover/p004_scene.h"
#include "engine/testing/temp_folder.h"
#include "tests/app/game_fixture.h"
#include "tests/source_tree.h"
#include "widgets/drag_object.h"
#include "widgets/hearts/fly_heart.h"
#include "widgets/hearts/heart_progress_bar.h"
#include "widgets/trays/scroll_item.h"

namespace {

using game_testing::GameTest;

// Fixture for the three makeover scenes. A test enters a scene from "Main", calls its handlers
// directly or raises an item's events, and then reads the outcome from the saved dress, the flying
// hearts, the materials or the animator.
class TrayMakeoverTest : public GameTest {
 protected:
  void SetUp() override { StartToMain(); }
  template <class Scene>
  Scene* Enter(const std::string& name) {
    Goto(name);
    // EXPECT is used because ASSERT cannot stand in a function that returns a value. A failed load
    // therefore runs on to the cast below, and the test itself has to stop on the pointer it gets.
    EXPECT_TRUE(ReachScene(name)) << name;
    Wait(1.2f);  // the tray has slid in
    // The cast gives null when the current page is of another type, so the result needs a check
    // before use.
    return dynamic_cast<Scene*>(PBase::Instance());
  }
  // An index past the end of the tab gives null instead of reading outside the list. A negative
  // index is not caught.
  ScrollItem* Item(TrayMakeover* makeover, const std::string& type, int index = 0) {
    const auto& items = makeover->Tray()->Items(type);
    return index < static_cast<int>(items.size()) ? items[index] : nullptr;
  }
  std::string Worn(const std::string& role, const std::string& slot) {
    return GameProgressData::Instance().QueryDress(role, slot);
  }
  int Hearts() { return static_cast<int>(rt().FindComponents<FlyHeart>().size()); }
  float Bar() {
    auto* bar = rt().FindComponent<HeartProgressBar>();
    // -1 cannot be mistaken for an empty bar, which reads 0, so a comparison with 0 also fails
    // when the bar itself is absent.
    return bar ? bar->GetCurProgressBarValue() : -1.0f;
  }
  bool NextShown() {
    eng::Object* next = YxUtils::FindGameObjectByNameInAllChildren(rt().Find("UI Root"), "NextSceneBtn");
    // Reads the button's own active flag. A button that is not found counts as not shown, so a
    // false here does not prove that the button exists.
    return next && next->ActiveSelf();
  }
  // The point of the UI world that the main camera shows over `target`.
  eng::Vec3 UiPointOver(eng::Object* target) {
    eng::Camera* main = eng::Camera::Main(rt());
    eng::Camera* ui = eng::UiCamera::Main(rt())->GetCamera();
    // The way goes from the main camera's world to a screen pixel and from there to the UI
    // camera's world. Only x and y are carried over, because the depth belongs to the main camera.
    const eng::Vec3 screen = main->WorldToScreenPoint(target->GetTransform().Position());
    return ui->ScreenToWorldPoint(eng::Vec3(screen.x, screen.y, 0.0f));
  }
  // One stroke of the first lipstick over her lips, as a drag of its icon would do it.
  void PaintLips(P001Scene* scene) {
    ScrollItem* lipstick = Item(scene->Makeover(), "Lipstick");
    scene->OnDragOutItem(lipstick);
    Wait(0.6f);  // the camera zoom
    eng::Object* lips = scene->Role()->GetObject().FindDescendant("lipstick");
    // The point is worked out after the zoom, not before it: the zoom moves the main camera, so
    // the lips' place on the screen changes and an earlier point would miss them.
    scene->OnMovingItem(lipstick, UiPointOver(lips));
    scene->OnMovingEnd(lipstick, UiPointOver(lips));
  }
};

// --- the choice table ---

TEST_F(TrayMakeoverTest, FaceMakeUpChoicesFollowTheItemState) {
  auto* scene = Enter<P001Scene>("P001");
  ASSERT_NE(scene, nullptr);
  TrayMakeover* m = scene->Makeover();
  struct Case {
    const char* type;
    ScrollItem::State state;
    const char* worn;  // the saved key after the choice
    int hearts;        // hearts launched by it
  };
  // The rows run in order within one visit and lean on each other. The first Brow row uses up the
  // key's heart, so the third, which puts the same brow on again, expects 0. Eyes gets a heart in
  // state Normal because its key has not been chosen in this visit. Moving a Brow row changes the
  // expected counts.
  const Case cases[] = {
      {"Brow", ScrollItem::State::New, "Brow_01", 1},
      {"Brow", ScrollItem::State::Selected, "", 0},        // a tap item is taken off
      {"Brow", ScrollItem::State::Normal, "Brow_01", 0},   // on again: counted once a visit
      {"Brow", ScrollItem::State::LevelLimit, "Brow_01", 0},
      {"Eyeline", ScrollItem::State::New, "Eyeline_01", 0},  // paint counts when it paints
      {"Eyeline", ScrollItem::State::Selected, "Eyeline_01", 0},
      {"Lipstick", ScrollItem::State::Selected, "Lipstick_01", 0},  // lip paint is put on again
      {"Lipgloss", ScrollItem::State::Selected, "Lipgloss_01", 0},
      {"Eyes", ScrollItem::State::Normal, "Eyes_01", 1},  // a worn-before key is new to the visit
  };
  for (const Case& c : cases) {
    ScrollItem* item = Item(m, c.type);
    ASSERT_NE(item, nullptr) << c.type;
    // The state is forced for each row, since the handler decides by it and the row before may
    // have left another one.
    item->SetCurState(c.state);
    // Hearts are compared as a difference because one from an earlier row can still be flying. No
    // frame runs between the two counts, so a landing heart cannot disturb them.
    const int before = Hearts();
    scene->OnSelectedItem(item);
    EXPECT_EQ(Worn("1001", c.type), c.worn) << c.type << " state " << static_cast<int>(c.state);
    EXPECT_EQ(Hearts() - before, c.hearts) << c.type << " state " << static_cast<int>(c.state);
    // Slightly longer than the 0.3 s for which a choice locks this scene's tray.
    Wait(0.35f);
  }
  // A selected paint item blinks its tip again.
  scene->OnTypeChange("Eyeline");
  ScrollItem* eyeline = Item(m, "Eyeline");
  eyeline->SetCurState(ScrollItem::State::Selected);
  scene->OnSelectedItem(eyeline);
  // The tip's first fade in takes 0.3 s and a pause follows it, so the tip is read here at about
  // its brightest.
  Wait(0.3f);
  EXPECT_GT(scene->TipMaterial("Eyeline")->GetMainColor().a, 0.9f);
}

// One crown goes through three choices: New puts it on, Selected takes it off, and Normal puts it
// on again without a second heart.
TEST_F(TrayMakeoverTest, DressUpTakesOffWhatSheWearsAndCountsOnce) {
  auto* scene = Enter<P002Scene>("P002");
  ASSERT_NE(scene, nullptr);
  ScrollItem* crown = Item(scene->Makeover(), "Crown", 2);
  crown->SetCurState(ScrollItem::State::New);
  scene->OnSelectedItem(crown);
  EXPECT_EQ(Worn("1001", "Crown"), crown->key);
  // Gives the animator a frame to enter the crown's reaction before its state is read.
  Frames(1);
  EXPECT_TRUE(scene->Role()->OldAnimatorEntity()->IsPlaying("aniCrown"))
      << scene->Role()->OldAnimatorEntity()->mAnimator->CurrentStateInfo(0).name;
  // The dress-up's lock lasts 0.4 s, so each further choice waits a little longer than that.
  Wait(0.45f);
  crown->SetCurState(ScrollItem::State::Selected);
  scene->OnSelectedItem(crown);
  EXPECT_EQ(Worn("1001", "Crown"), "");
  Wait(0.45f);
  crown->SetCurState(ScrollItem::State::Normal);
  // The first heart left about 0.9 s ago and needs 1.4 s to land, so it is still in the air. The
  // check has to compare with this count and not with zero.
  const int before = Hearts();
  scene->OnSelectedItem(crown);
  EXPECT_EQ(Worn("1001", "Crown"), crown->key);
  EXPECT_EQ(Hearts(), before) << "the second put-on of a key sends no heart";
}

// --- the choice locks ---

TEST_F(TrayMakeoverTest, TheIdleTimerRunsFromEntryAndInTheDressUpItsEndPlaysAnIdleAnimation) {
  // P002 comes last on purpose: the rest of the test works on the page that this loop leaves open.
  for (const char* name : {"P001", "P004", "P002"}) {
    Goto(name);
    ASSERT_TRUE(ReachScene(name)) << name;
    auto* idle = PBase::Instance()->GetObject().GetComponent<RandomIdleController>();
    ASSERT_NE(idle, nullptr) << name;
    EXPECT_TRUE(idle->isEnable()) << name;
  }
  auto* scene = dynamic_cast<P002Scene*>(PBase::Instance());
  ASSERT_NE(scene, nullptr);
  AnimatorEntity* entity = scene->Role()->OldAnimatorEntity();
  ASSERT_NE(entity, nullptr);
  auto* idle = scene->GetObject().GetComponent<RandomIdleController>();
  EXPECT_TRUE(entity->IsPlaying(P002Scene::kIdle));
  // The timer stops as it runs out; she plays one of her idle animations, and back in her idle
  // the timer runs again.
  ASSERT_TRUE(RunUntil([&] { return !idle->isEnable(); }, 11.0f));
  // Both conditions must hold in the same frame, which ties the restart of the timer to her being
  // back in the idle and not to the end of the animation alone.
  EXPECT_TRUE(RunUntil([&] { return idle->isEnable() && entity->IsPlaying(P002Scene::kIdle); }, 6.0f));
}

TEST_F(TrayMakeoverTest, AChoiceLocksTheTrayForItsCoolDown) {
  struct Case {
    const char* scene;
    float lock;
  };
  for (const Case c : {Case{"P001", 0.3f}, Case{"P002", 0.4f}, Case{"P004", 0.4f}}) {
    auto* base = Enter<PBase>(c.scene);
    TrayMakeover* m = base->GetObject().GetComponent<TrayMakeover>();
    ASSERT_NE(m, nullptr) << c.scene;
    // A last tab named "Facepaint" marks the face make-up, where the test takes Brow, a tap item.
    // The other scenes use their second tab. The tab's name is also the slot under which the
    // choice is saved, so it serves for Worn as well.
    const std::string type = m->Tray()->TypeKeys().back() == "Facepaint" ? "Brow" : m->Tray()->TypeKeys()[1];
    auto choose = [&](int index) {
      ScrollItem* item = Item(m, type, index);
      item->SetCurState(ScrollItem::State::New);
      // Raises the item's own click event instead of calling the scene's handler, so that the
      // choice takes the same way as a tap on the tray.
      item->OnClick.Invoke(item);
      return item->key;
    };
    const std::string role = std::string(c.scene) == "P004" ? "1002" : "1001";
    const std::string first = choose(0);
    // With a lock of 0.3 s the second choice falls at 0.2 s and the third at 0.35 s; with 0.4 s
    // they fall at 0.3 s and 0.45 s. The third can only pass if the ignored second one did not
    // start the lock again, since a lock renewed at 0.2 s would last until 0.5 s.
    Wait(c.lock - 0.1f);
    choose(1);
    EXPECT_EQ(Worn(role, type), first) << c.scene << ": a choice inside the lock is ignored";
    Wait(0.15f);
    const std::string third = choose(2);
    EXPECT_EQ(Worn(role, type), third) << c.scene << ": the lock is over after " << c.lock << " s";
  }
}

// --- hearts and the next button ---

TEST_F(TrayMakeoverTest, TenNewItemsShowTheNextButtonOnceAndEarnOneRewardHeart) {
  auto* scene = Enter<P002Scene>("P002");
  ASSERT_NE(scene, nullptr);
  TrayMakeover* m = scene->Makeover();
  // Keys are counted directly, without choosing items, so neither the tray's lock nor an item's
  // state plays a part here.
  m->CountItem("Dress_01");
  Wait(1.35f);
  EXPECT_NEAR(Bar(), 0.0f, 1e-4f) << "the heart lands after 1.4 s";
  // The clock now stands at 1.75 s, just past the 1.7 s that the flight of 1.4 s and the rise of
  // 0.3 s take together. One key is worth a tenth of the bar.
  Wait(0.4f);
  EXPECT_NEAR(Bar(), 0.1f, 1e-4f) << "and the bar takes 0.3 s to rise";
  // A repeated key must add nothing. If it did, this one and the eight new keys below would make
  // ten, and the button would already show at the check for nine keys.
  m->CountItem("Dress_01");
  for (int i = 2; i <= 9; ++i) m->CountItem("Dress_0" + std::to_string(i));
  Wait(2.0f);
  EXPECT_FALSE(NextShown()) << "nine keys";
  m->CountItem("Crown_01");
  Wait(2.0f);
  EXPECT_TRUE(NextShown());
  EXPECT_TRUE(m->IsOkBtnShowd());
  eng::Object* next = YxUtils::FindGameObjectByNameInAllChildren(rt().Find("UI Root"), "NextSceneBtn");
  EXPECT_NE(next->GetComponentInChildren<eng::ParticleSystem>(), nullptr) << "the burst under the next button";
  EXPECT_EQ(GameProgressData::Instance().GetRewardHeart(), 1);
  // An eleventh key arrives after the button is shown. The wait that follows outlasts a heart's
  // flight, so a late second reward would show up in the last check.
  m->CountItem("Crown_02");
  EXPECT_EQ(Hearts(), 0) << "no hearts once the next button shows";
  Wait(2.0f);
  EXPECT_EQ(GameProgressData::Instance().GetRewardHeart(), 1);
}

TEST_F(TrayMakeoverTest, ThePrincesNextButtonLeadsBackToTheFaceMakeUpUntilThreeRewardHearts) {
  for (int hearts : {0, 1, 2}) EXPECT_STREQ(P004Scene::NextSceneFor(hearts), "P001") << hearts;
  for (int hearts : {3, 4}) EXPECT_STREQ(P004Scene::NextSceneFor(hearts), "Main") << hearts;
  // Two and three lie on either side of the threshold. The count is saved before the scene is
  // entered, and the second run enters P004 anew because the first has left it for P001.
  GameProgressData::Instance().SaveRewardHeart(2);
  Enter<P004Scene>("P004")->OnClickNextBtn();
  EXPECT_TRUE(ReachScene("P001"));
  GameProgressData::Instance().SaveRewardHeart(3);
  Enter<P004Scene>("P004")->OnClickNextBtn();
  EXPECT_TRUE(ReachScene("Main"));
}

// --- the tray's entry and the hint finger ---

TEST_F(TrayMakeoverTest, TheTrayWaitsRightOfItsPlaceAndTheFingerRestsWhileAnItemIsHeld) {
  // Does not use Enter, which waits 1.2 s and would return only after the slide that this test
  // watches.
  Goto("P004");
  ASSERT_TRUE(ReachScene("P004"));
  auto* scene = dynamic_cast<P004Scene*>(PBase::Instance());
  TrayMakeover* m = scene->Makeover();
  eng::Object& tray = m->Tray()->GetObject();
  const float home = m->TrayEnterPos().x;
  EXPECT_FLOAT_EQ(tray.GetTransform().LocalPosition().x, home + 500.0f);
  Wait(0.3f);
  EXPECT_FLOAT_EQ(tray.GetTransform().LocalPosition().x, home + 500.0f) << "it waits 0.6 s after the load";
  // 1.1 s have passed since the load by now, so the pause of 0.6 s and the slide itself must both
  // be over.
  Wait(0.8f);
  EXPECT_FLOAT_EQ(tray.GetTransform().LocalPosition().x, home);
  ASSERT_NE(m->Finger(), nullptr);
  EXPECT_TRUE(m->Finger()->EnableTip()) << "on once the tray is in";
  ScrollItem* item = Item(m, "Shirt");
  item->OnTouchBegin.Invoke(item);
  EXPECT_FALSE(m->Finger()->EnableTip());
  item->OnTouchEnd.Invoke(item);
  EXPECT_TRUE(m->Finger()->EnableTip());
}

// --- cameras and the turn ---

TEST_F(TrayMakeoverTest, TheDressUpCameraFramesEachCategoryInArtsSpace) {
  auto* scene = Enter<P002Scene>("P002");
  ASSERT_NE(scene, nullptr);
  TrayMakeover* m = scene->Makeover();
  // "Art" moved, turned and scaled: the marks are reached where they are under it.
  eng::Object* art = rt().Find("Art");
  art->GetTransform().SetPosition(eng::Vec3(3.0f, -1.0f, 2.0f));
  art->GetTransform().SetLocalEulerAngles(eng::Vec3(0.0f, 30.0f, 0.0f));
  art->GetTransform().SetLocalScale(eng::Vec3(2.0f));
  const struct {
    const char* category;
    const char* mark;
  } cases[] = {{"Shoes", "Camera_02"}, {"Crown", "Camera_01"}, {"Earring", "Camera_01"},
               {"Necklace", "Camera_01"}, {"Dress", "Camera"}, {"Hair", "Camera"}};
  // The table's "Camera" stands for this mark. It is taken from the makeover because the scene
  // camera itself moves away with the first row.
  const eng::Vec3 home = m->CameraMarkPosition(TrayMakeover::CameraMark::Normal);
  for (const auto& c : cases) {
    scene->OnTypeChange(c.category);
    Wait(1.05f);
    const eng::Vec3 want = std::string(c.mark) == "Camera" ? home : rt().Find(std::string("Art/") + c.mark)->GetTransform().LocalPosition();
    // Local positions are compared, so the shift, turn and scale given to "Art" above do not enter
    // the figures. A camera sent to the marks' world positions would end elsewhere and fail. Only
    // height and depth are checked; x is left open.
    const eng::Vec3 got = m->SceneCamera()->GetTransform().LocalPosition();
    EXPECT_NEAR(got.y, want.y, 1e-3f) << c.category;
    EXPECT_NEAR(got.z, want.z, 1e-3f) << c.category;
  }
}

TEST_F(TrayMakeoverTest, ADragAcrossTheCharacterTurnsHerByAClampedStepAndATabChangeTurnsHerBack) {
  auto* scene = Enter<P002Scene>("P002");
  ASSERT_NE(scene, nullptr);
  RoleTurn* turn = scene->Role()->Turn();
  DragObject* drag = scene->Role()->GetObject().GetComponent<DragObject>();
  ASSERT_TRUE(turn && drag);
  const float start = turn->mOrginAngle;
  const struct {
    float dx;
    // A drag turns her by -0.25 degrees a pixel, held to 15 either way. 100 px would give -25 and
    // becomes -15, -20 px gives 5, -60 px reaches 15 exactly, and -500 px is cut to 15. The four
    // steps add up to 20 degrees from the start.
    float turned;  // degrees added
  } steps[] = {{100.0f, -15.0f}, {-20.0f, 5.0f}, {-60.0f, 15.0f}, {-500.0f, 15.0f}};
  float expected = start;
  for (const auto& s : steps) {
    drag->OnMoving.Invoke(drag, eng::Vec2(s.dx, 0.0f));
    expected += s.turned;
    EXPECT_FLOAT_EQ(turn->mRoleAngle, expected) << s.dx;
  }
  // mRoleAngle is the angle she is heading for and changes at once, while the model follows over a
  // short time. Adding 360 before fmod brings a negative sum into the range from 0 to 360 in which
  // the transform is read.
  Wait(0.2f);
  EXPECT_NEAR(scene->Role()->GetObject().GetTransform().LocalEulerAngles().y, std::fmod(expected + 360.0f, 360.0f), 0.1f);
  EXPECT_TRUE(drag->OnTouchEnd.Invoke(drag)) << "she stays where the finger left her";
  scene->OnTypeChange("Dress");
  // Halfway through the 0.6 s turn she must still be more than a degree off, which rules out a
  // jump straight back. At 0.65 s she has to be home.
  Wait(0.3f);
  EXPECT_GT(std::abs(scene->Role()->GetObject().GetTransform().LocalEulerAngles().y - start), 1.0f) << "0.6 s turn";
  Wait(0.35f);
  EXPECT_NEAR(scene->Role()->GetObject().GetTransform().LocalEulerAngles().y, start, 0.1f);
}

// --- the face make-up's camera and eyes ---

TEST_F(TrayMakeoverTest, EyeAndLipPaintZoomTheCameraAndATabChangeZoomsBack) {
  auto* scene = Enter<P001Scene>("P001");
  ASSERT_NE(scene, nullptr);
  eng::Object* camera = rt().Find("Art/Camera");
  const eng::Vec3 home = camera->GetTransform().LocalPosition();
  scene->OnTypeChange("Lipstick");
  Wait(0.4f);
  scene->OnDragOutItem(Item(scene->Makeover(), "Lipstick"));
  EXPECT_EQ(scene->CameraAniType(), P001Scene::E_CameraAniType::MouthPos);
  Wait(0.6f);
  const float mouthZ = camera->GetTransform().LocalPosition().z;
  EXPECT_GT(mouthZ, home.z + 1.0f);
  scene->OnTypeChange("Blusher");
  // The camera's mode changes at once with the tab, while the camera needs the following wait to
  // travel back.
  EXPECT_EQ(scene->CameraAniType(), P001Scene::E_CameraAniType::Origion);
  Wait(0.6f);
  EXPECT_NEAR(camera->GetTransform().LocalPosition().z, home.z, 1e-3f) << "the mouth clip played backwards";
  scene->OnDragOutItem(Item(scene->Makeover(), "Blusher"));
  EXPECT_EQ(scene->CameraAniType(), P001Scene::E_CameraAniType::Origion) << "blusher keeps the camera";
  Wait(0.4f);
  // The open tab is still Blusher, so this also shows that the zoom follows the type of the
  // dragged item and not the tab.
  scene->OnDragOutItem(Item(scene->Makeover(), "Eyeline"));
  EXPECT_EQ(scene->CameraAniType(), P001Scene::E_CameraAniType::EyesPos);
  Wait(0.6f);
  EXPECT_GT(camera->GetTransform().LocalPosition().z, home.z + 1.0f) << "the eyes clip played forwards";
}

TEST_F(TrayMakeoverTest, ATabSetsTheEyelashFadeAndWhetherTheIdleTimerRuns) {
  auto* scene = Enter<P001Scene>("P001");
  ASSERT_NE(scene, nullptr);
  eng::Material* lash = scene->Role()->GetEyelashMaterial();
  auto* idle = scene->GetObject().GetComponent<RandomIdleController>();
  AnimatorEntity* entity = scene->Role()->OldAnimatorEntity();
  ASSERT_TRUE(lash && idle && entity);
  // Paint tabs stop the idle timer and tap tabs let it run. The rows alternate between the two, so
  // each must undo what the one before it set; Brow, for example, has to bring the lashes back
  // from 0.3 to 1.
  const struct {
    const char* tab;
    float lash;  // the eyelashes' alpha
    bool idle;   // the idle timer runs
  } tabs[] = {{"Eyeline", 0.3f, false}, {"Brow", 1.0f, true}, {"Lipstick", 1.0f, false}, {"Eyes", 1.0f, true}};
  for (const auto& t : tabs) {
    scene->OnTypeChange(t.tab);
    Wait(0.25f);
    EXPECT_NEAR(lash->GetMainColor().a, t.lash, 0.01f) << t.tab;
    EXPECT_EQ(idle->isEnable(), t.idle) << t.tab;
  }
  // The timer rests while she reacts; back in her idle it runs again on a tap tab only.
  const struct {
    const char* tab;
    bool idleAfter;
  } reactions[] = {{"Brow", true}, {"Blusher", false}};
  for (const auto& r : reactions) {
    scene->OnTypeChange(r.tab);
    Wait(0.4f);
    ScrollItem* item = Item(scene->Makeover(), r.tab, 2);
    item->SetCurState(ScrollItem::State::New);
    scene->OnSelectedItem(item);
    // A tap item sets off her reaction when it is chosen, but a paint item only when it is
    // released, so the paint tab needs the end of a drag as well.
    if (P001Scene::IsPaintType(r.tab)) scene->OnMovingEnd(item, eng::Vec3(0.0f));
    Frames(1);
    EXPECT_TRUE(entity->IsPlaying(std::string("ani") + r.tab)) << r.tab;
    EXPECT_FALSE(idle->isEnable()) << r.tab << ": she reacts";
    Wait(2.2f);  // the reaction of 1.5 s and the blend back
    EXPECT_TRUE(entity->IsPlaying(P001Scene::kIdle)) << r.tab;
    EXPECT_EQ(idle->isEnable(), r.idleAfter) << r.tab;
  }
}

TEST_F(TrayMakeoverTest, TheEyeshadowTabClosesHerEyesOnceAndLeavingItOpensThem) {
  auto* scene = Enter<P001Scene>("P001");
  ASSERT_NE(scene, nullptr);
  AnimatorEntity* entity = scene->Role()->OldAnimatorEntity();
  // Her eyeline is the witness for the closed eyes: it fades to 0.2 on the eyeshadow tab and
  // returns to 1 when the tab is left.
  eng::Material* eyeline = scene->Role()->GetObject().FindDescendant("eyeline_R")->GetComponent<eng::Renderer>()->GetMaterial();
  scene->OnTypeChange("Eyeshadow");
  EXPECT_TRUE(entity->IsPlaying("aniClose_A"));
  Wait(0.25f);
  EXPECT_NEAR(eyeline->GetMainColor().a, 0.2f, 0.01f);
  Wait(0.5f);
  EXPECT_TRUE(entity->IsPlaying("aniClose")) << "closed and held";
  // No frame runs before the next check. The first closing was visible just as directly after its
  // call, so a second start of "aniClose_A" would be caught here.
  scene->OnTypeChange("Eyeshadow");
  EXPECT_TRUE(entity->IsPlaying("aniClose")) << "not closed a second time";
  scene->OnTypeChange("Brow");
  Frames(1);
  EXPECT_TRUE(entity->IsPlaying("aniClose_B")) << entity->mAnimator->CurrentStateInfo(0).name;
  Wait(0.25f);
  EXPECT_NEAR(eyeline->GetMainColor().a, 1.0f, 0.01f);
  // About 0.85 s after the tab change the opening animation must have ended by itself and led back
  // to the idle.
  Wait(0.6f);
  EXPECT_TRUE(entity->IsPlaying("makeupIdle"));
}

TEST_F(TrayMakeoverTest, ANewPaintItemBlinksItsTipAndAReleasedStrokeSendsTheIconBackWhileLipsAndCheeksReact) {
  auto* scene = Enter<P001Scene>("P001");
  ASSERT_NE(scene, nullptr);
  const struct {
    const char* type;
    const char* reaction;  // played on release; none for the eyes
  } cases[] = {{"Lipstick", "aniLipstick"}, {"Blusher", "aniBlusher"}, {"Eyeline", nullptr}, {"Eyeshadow", nullptr}};
  AnimatorEntity* entity = scene->Role()->OldAnimatorEntity();
  for (const auto& c : cases) {
    scene->OnTypeChange(c.type);
    Wait(0.8f);
    ScrollItem* item = Item(scene->Makeover(), c.type, 3);
    item->SetCurState(ScrollItem::State::New);
    scene->OnSelectedItem(item);
    Wait(0.3f);
    EXPECT_GT(scene->TipMaterial(c.type)->GetMainColor().a, 0.9f) << c.type << ": the tip blinks";
    // Noted before the release, so the check below accepts the reaction only if the release set it
    // off, not if choosing the item had already done so.
    const bool before = c.reaction && entity->IsPlaying(c.reaction);
    // False means that the drop was not taken, and the icon goes back to its place in the tray.
    EXPECT_FALSE(scene->OnMovingEnd(item, eng::Vec3(0.0f))) << c.type << ": the icon flies back";
    Frames(1);
    if (c.reaction)
      EXPECT_TRUE(!before && entity->IsPlaying(c.reaction)) << c.type;
    else
      EXPECT_FALSE(entity->IsPlaying(std::string("ani") + c.type)) << c.type;
    // Outlasts the reaction of 1.5 s, so the next type does not begin while the last one's
    // animation still plays.
    Wait(1.6f);
  }
}

TEST_F(TrayMakeoverTest, ThePaintTipBlinksThreeTimesAPassWithoutEndAndFadesOutOnRequest) {
  auto* scene = Enter<P001Scene>("P001");
  ASSERT_NE(scene, nullptr);
  scene->OnTypeChange("Blusher");
  Wait(0.4f);
  eng::Material* tip = scene->TipMaterial("Blusher");
  ASSERT_NE(tip, nullptr);
  scene->TipAnimation(true);
  // Fades of 0.3 s, each but the last followed by a pause of 0.3 s: opaque, clear, opaque,
  // clear, opaque, clear (3.3 s), and straight into the next pass. Sampled inside the pauses.
  const struct {
    // Seconds since the blink began. The first fade ends at 0.3 s and its pause at 0.6 s, so 0.45
    // s lies mid-pause, and the next four samples follow 0.6 s apart. The sixth fade ends at 3.3 s
    // without a pause; the second pass is then opaque from 3.6 to 3.9 s and clear from 4.2 to 4.5
    // s, which gives 3.75 and 4.35.
    float at;
    float alpha;
  } samples[] = {{0.45f, 1.0f}, {1.05f, 0.0f}, {1.65f, 1.0f}, {2.25f, 0.0f}, {2.85f, 1.0f}, {3.75f, 1.0f}, {4.35f, 0.0f}};
  float now = 0.0f;
  for (const auto& s : samples) {
    // The sample times are absolute, so only the distance from the last one is waited.
    Wait(s.at - now);
    now = s.at;
    EXPECT_NEAR(tip->GetMainColor().a, s.alpha, 0.02f) << "at " << s.at << " s";
  }
  // This is 4.75 s, inside the fade in that runs from 4.5 to 4.8 s. The stop therefore has to take
  // over a fade that is still under way.
  Wait(0.4f);  // into the next fade in
  scene->TipAnimation(false);
  Wait(0.35f);
  EXPECT_NEAR(tip->GetMainColor().a, 0.0f, 0.01f) << "faded out, the blink stopped";
  // A blink that had only been covered up would be visible again within this second.
  Wait(1.0f);
  EXPECT_NEAR(tip->GetMainColor().a, 0.0f, 0.01f);
}

// --- the background trail ---

TEST_F(TrayMakeoverTest, AFingerOnTheBackgroundLeadsTheTouchTrailUntilItLifts) {
  for (const char* name : {"P001", "P002", "P004"}) {
    auto* base = Enter<PBase>(name);
    ASSERT_NE(base, nullptr) << name;
    TrayMakeover* m = base->GetObject().GetComponent<TrayMakeover>();
    eng::ParticleSystem* trail = m ? m->Trail() : nullptr;
    ASSERT_NE(trail, nullptr) << name;
    EXPECT_TRUE(trail->IsStopped()) << name;
    eng::Input& input = rt().Service<eng::Input>();
    eng::Camera* ui = eng::UiCamera::Main(rt())->GetCamera();
    // Turns the pixel into the UI world, where the trail lives, and allows one unit of error in x
    // and y. Depth is not compared.
    auto at = [&](eng::Vec2 px) {
      const eng::Vec3 want = ui->ScreenToWorldPoint(eng::Vec3(px, 0.0f));
      const eng::Vec3 got = trail->GetObject().GetTransform().Position();
      return std::abs(got.x - want.x) < 1.0f && std::abs(got.y - want.y) < 1.0f;
    };
    input.PressTouch(0, eng::Vec2(150.0f, 300.0f));
    // The touch goes through the input service, so frames must run before the trail can have seen
    // it. The same holds for the move and the lift.
    Frames(2);
    EXPECT_TRUE(trail->IsPlaying()) << name;
    EXPECT_TRUE(at(eng::Vec2(150.0f, 300.0f))) << name;
    input.MoveTouch(0, eng::Vec2(260.0f, 240.0f));
    Frames(2);
    EXPECT_TRUE(at(eng::Vec2(260.0f, 240.0f))) << name << ": it follows the finger";
    input.ReleaseTouch(0);
    Frames(2);
    EXPECT_TRUE(trail->IsStopped()) << name;
  }
}

// --- the painted layers on every way out ---

TEST_F(TrayMakeoverTest, ThePaintedLayersAreWrittenOnEveryWayOut) {
  const struct {
    const char* way;
    // Gets the fixture as well as the scene, because the back key is pressed on the game while the
    // other ways are calls on the scene.
    std::function<void(GameTest&, P001Scene*)> leave;
  } exits[] = {
      {"next button", [](GameTest&, P001Scene* s) { s->OnClickNextBtn(); }},
      {"back button", [](GameTest&, P001Scene* s) { s->OnClickGoback(); }},
      {"back key", [](GameTest& t, P001Scene*) { t.TapKey(eng::key::kBack); }},
      {"heart tip link", [](GameTest&, P001Scene* s) { s->GotoScene("Main", "LoadingScene"); }},
  };
  const std::filesystem::path file = data() / "lipstick.png";
  for (const auto& exit : exits) {
    auto* scene = Enter<P001Scene>("P001");
    ASSERT_NE(scene, nullptr) << exit.way;
    const int before = Hearts();
    PaintLips(scene);
    EXPECT_EQ(Hearts() - before, 1) << exit.way << ": the stroke painted her lips";
    EXPECT_TRUE(std::filesystem::exists(file)) << exit.way << ": written after the stroke";
    // The stroke has already written the file. With it removed, the file found at the end can only
    // come from the way out, and not from the stroke or an earlier round.
    std::filesystem::remove(file);
    exit.leave(*this, scene);
    // The exits lead to different scenes, so this waits for any scene but P001 and for the loading
    // to end.
    EXPECT_TRUE(RunUntil([&] { return ActiveScene() != "P001" && !LoadingScene::IsLoading(); })) << exit.way;
    EXPECT_TRUE(std::filesystem::exists(file)) << exit.way;
    // Each round has to begin from "Main", whichever scene the exit led to.
    if (ActiveScene() != "Main") {
      Goto("Main");
      ASSERT_TRUE(ReachScene("Main"));
    }
  }
}

// --- bad data ---

TEST_F(TrayMakeoverTest, MissingDataIsLoggedByNameAndTheSceneStaysPlayable) {
  auto* scene = Enter<P001Scene>("P001");
  ASSERT_NE(scene, nullptr);
  TrayMakeover* m = scene->Makeover();
  // A camera without its clip, a princess without a face layer, an item naming no dress.
  rt().Find("Art/Camera")->GetComponent<eng::ClipPlayer>()->RemoveClip("aniEyesPos");
  rt().DestroyImmediate(scene->Role()->GetObject().FindDescendant("eyeline_L"));
  // A copy, so that the new key does not reach the real brow's template. The item points at this
  // local object from here on, so it has to stay alive until the scene is left at the end of the
  // test.
  ScrollItemTemplate ghost = *Item(m, "Brow")->Template;
  ghost.key = "Brow_99";
  ScrollItem* item = Item(m, "Brow", 5);
  item->Template = &ghost;
  item->SetCurState(ScrollItem::State::New);
  scene->OnSelectedItem(item);
  Wait(0.35f);
  // The eyeshadow tab fades the eyeline layers and dragging an eyeline asks for the eyes zoom, so
  // these two calls run into the layer and the clip removed above.
  scene->OnTypeChange("Eyeshadow");
  scene->OnDragOutItem(Item(m, "Eyeline"));
  EXPECT_TRUE(Logged("P001: no camera clip \"aniEyesPos\" on \"Art/Camera\""));
  EXPECT_TRUE(Logged("P001: no face layer \"eyeline_L\""));
  EXPECT_TRUE(Logged("Brow_99"));
  Wait(0.35f);
  ScrollItem* brow = Item(m, "Brow", 1);
  brow->SetCurState(ScrollItem::State::New);
  scene->OnSelectedItem(brow);
  EXPECT_EQ(Worn("1001", "Brow"), brow->key) << "still playable";
  scene->OnClickGoback();
  EXPECT_TRUE(ReachScene("Main"));
}

// --- content with pieces missing ---

// The game's content without a brow's material, a crown's model, the picture of a lipstick, a
// shirt's material of the prince, and the princess's left blusher layer.
class BrokenMakeoverContent {
 public:
  // Works on a full copy in a temporary folder, so the content in the source tree stays untouched.
  // Each removal is expected to succeed: remove returns false for a path that is not there, which
  // would otherwise leave the tests running on complete content after a file was renamed.
  BrokenMakeoverContent() {
    namespace fs = std::filesystem;
    const fs::path content = tiara::source_tree::kContentDir;
    fs::copy(content, folder_.Path(), fs::copy_options::recursive);
    for (const char* gone : {"Entities/Character/Materials/brow_05.material.json",
                             "Entities/DressUp/Prefab/crown_03.template.json",
                             "Entities/Character/Texture/lipgloss_03_d.png",
                             "Entities/Character/Materials/shirt_02.material.json"})
      EXPECT_TRUE(fs::remove(folder_.Path() / gone)) << gone;
    const fs::path princess = folder_.Path() / "Entities/Character/Prefab/princess_01.template.json";
    nlohmann::json model = nlohmann::json::parse(std::ifstream(princess));
    auto& parts = model["children"];
    for (auto it = parts.begin(); it != parts.end(); ++it)
      if ((*it)["name"] == "blusher_L") {
        // Erasing makes the iterator invalid, so the loop has to end here.
        parts.erase(it);
        break;
      }
    // The reading stream above was a temporary and is closed by now. This one is closed at the end
    // of the statement too, so the whole text is on disk before a game opens the folder.
    std::ofstream(princess) << model.dump();
  }
  const std::filesystem::path& Path() const { return folder_.Path(); }

 private:
  eng::testing::TempFolder folder_;
};

// The order of the bases matters. They are built from left to right, so the broken content is
// ready when GameHarness gets its path, and they are taken down in reverse, so the harness goes
// before the folder does.
class BrokenMakeoverTest : public ::testing::Test, public BrokenMakeoverContent, public game_testing::GameHarness {
 protected:
  BrokenMakeoverTest() : GameHarness(Path()) {}
  void SetUp() override { ASSERT_TRUE(ReachScene("Main", 5.0f)); }
  // Returns the tray component that the three scenes share and not the scene itself, so one helper
  // serves them all.
  TrayMakeover* Enter(const std::string& scene) {
    Goto(scene);
    EXPECT_TRUE(ReachScene(scene)) << scene;
    Wait(1.2f);  // the tray has slid in
    return PBase::Instance()->GetObject().GetComponent<TrayMakeover>();
  }
  static ScrollItem* ItemByKey(TrayMakeover* makeover, const std::string& type, const std::string& key) {
    for (ScrollItem* item : makeover->Tray()->Items(type))
      if (item->key == key) return item;
    return nullptr;
  }
  // A tap on a new item of the tray, as the tray raises it.
  static void Tap(ScrollItem* item) {
    // The state is set first, so that the click is handled as the choice of a new item whatever
    // the saved data says.
    item->SetCurState(ScrollItem::State::New);
    item->OnClick.Invoke(item);
  }
  std::string Worn(const std::string& role, const std::string& slot) {
    return GameProgressData::Instance().QueryDress(role, slot);
  }
};

TEST_F(BrokenMakeoverTest, AnItemWhosePictureIsMissingIsLoggedByItsNameAndTheTrayGoesOn) {
  const struct {
    const char* scene;
    const char* role;
    const char* type;
    const char* broken;   // its material, model or picture is gone
    const char* missing;  // the path the log names
    const char* next;     // a sound item of the same tab, chosen after it
  } cases[] = {{"P001", "1001", "Brow", "Brow_05", "Entities/Character/Materials/brow_05", "Brow_06"},
               {"P002", "1001", "Crown", "Crown_03", "Entities/DressUp/Prefab/crown_03", "Crown_04"},
               {"P004", "1002", "Shirt", "Shirt02", "Entities/Character/Materials/shirt_02", "Shirt03"}};
  for (const auto& c : cases) {
    TrayMakeover* m = Enter(c.scene);
    ASSERT_NE(m, nullptr) << c.scene;
    ScrollItem* broken = ItemByKey(m, c.type, c.broken);
    ScrollItem* next = ItemByKey(m, c.type, c.next);
    ASSERT_TRUE(broken && next) << c.scene;
    Tap(broken);
    Frames(1);
    EXPECT_TRUE(Logged(c.missing)) << c.scene << ": " << c.broken;
    // Two entries are expected: one with the path of the missing piece, and this one with the key
    // of the item that asked for it.
    EXPECT_TRUE(Logged("\"" + std::string(c.broken) + "\" names a missing piece")) << c.scene;
    EXPECT_EQ(m->UsedKeys().size(), 1u) << c.scene << ": the choice still counts";
    // Longer than the locks of all three scenes, 0.3 s and 0.4 s, so the sound item is not turned
    // away as too early.
    Wait(0.5f);
    Tap(next);
    EXPECT_EQ(Worn(c.role, c.type), c.next) << c.scene << ": still playable";
    Goto("Main");
    ASSERT_TRUE(ReachScene("Main")) << c.scene;
  }
}

TEST_F(BrokenMakeoverTest, APrincessWithoutAFaceLayerIsPaintedOnTheLayersSheHas) {
  TrayMakeover* m = Enter("P001");
  ASSERT_NE(m, nullptr);
  // Checked before any stroke, so the absent layer has to be reported while the scene is being
  // entered.
  EXPECT_TRUE(Logged("no make-up layer \"blusher_L\""));
  auto* scene = dynamic_cast<P001Scene*>(PBase::Instance());
  ASSERT_NE(scene, nullptr);
  const auto stroke = [&](const char* type, const char* key, const char* layer) {
    scene->OnTypeChange(type);
    Wait(0.5f);
    ScrollItem* item = ItemByKey(m, type, key);
    // A failed ASSERT leaves only this lambda; the test goes on with the checks after the call.
    ASSERT_NE(item, nullptr) << key;
    item->SetCurState(ScrollItem::State::New);
    scene->OnDragOutItem(item);
    Wait(0.6f);  // the camera zoom
    eng::Camera* main = eng::Camera::Main(rt());
    eng::Camera* ui = eng::UiCamera::Main(rt())->GetCamera();
    // Taken after the zoom, as the lipstick moves the camera. The layer is passed in by name
    // because the cheek aimed at must be one that she still has.
    const eng::Vec3 screen = main->WorldToScreenPoint(scene->Role()->GetObject().FindDescendant(layer)->GetTransform().Position());
    const eng::Vec3 over = ui->ScreenToWorldPoint(eng::Vec3(screen.x, screen.y, 0.0f));
    scene->OnMovingItem(item, over);
    scene->OnMovingEnd(item, over);
    Wait(0.5f);
  };
  stroke("Blusher", "Blusher_02", "blusher_R");
  EXPECT_TRUE(std::filesystem::exists(data() / "blusher_R.png"));
  EXPECT_FALSE(std::filesystem::exists(data() / "blusher_L.png"));
  // A lipstick whose picture is gone still takes the stroke; the log names the picture.
  stroke("Lipstick", "Lipstick_03", "lipstick");
  EXPECT_TRUE(Logged("\"Entities/Character/Texture/lipgloss_03_d\""));
  // Compares the whole list, so it also shows that each stroke counted its key once, in the order
  // painted, including the lipstick without a picture.
  EXPECT_EQ(m->UsedKeys(), (std::vector<std::string>{"Blusher_02", "Lipstick_03"}));
  scene->OnClickGoback();
  EXPECT_TRUE(ReachScene("Main"));
}

}  // namespace
