// The scene bases on their own: hook order, the loading check, the touch blocker, popups and
// menus, proxies, the photo timer, the banner check, destruction, music, entry voices and the
// complete-game hook.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/render/camera.h"
#include "engine/render/gui_layer.h"

#include "engine/tween/tween_manager.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_collider.h"
#include "engine/ui/ui_panel.h"
#include "engine/ui/ui_anchor.h"
#include "engine/ui/ui_camera.h"
#include "engine/testing/temp_folder.h"
#include "framework/app/framework_links.h"
#include "framework/scene_flow/loading_scene.h"
#include "framework/utils/common.h"
#include "tests/framework/scene_flow/scene_fixture.h"

namespace {

using scene_testing::ProbeScene;
using scene_testing::SceneFixture;

// Runs scene bases built in code through their life and checks what each stage leaves behind.
// MakeScene returns with the awake stage done; the start comes with the next frame and the loading
// check about a tenth of a second later, so how far a test advances the clock decides which stage
// it sees. ProbeScene and this proxy write their hooks into one shared call log, which makes the
// order between scene and proxies visible. Calls that leave the scene base for other parts of the
// program are caught by replacing FrameworkLinks entries. Page, level and replay state are static
// and carry over between scenes within a test.
class ProbeProxy : public PBaseProxy {
  ENG_COMPONENT(ProbeProxy, PBaseProxy)
 public:
  inline static eng::testing::CallLog* s_log = nullptr;
  void OnNotifySuperAwake() override { s_log->Add(GetName() + ":awake"); }
  void OnNotifySuperStart() override { s_log->Add(GetName() + ":start"); }
  void OnNotifyLoaded() override { s_log->Add(GetName() + ":loaded"); }
};

class SceneBaseTest : public SceneFixture {
 protected:
  // The log pointer is static and has to be set before the first proxy is added, since the hooks
  // use it without a check.
  SceneBaseTest() { ProbeProxy::s_log = &calls; }
  int ChildrenNamed(eng::Object* parent, const std::string& name) {
    int n = 0;
    for (eng::Object* child : parent->Children()) n += child->GetName() == name;
    return n;
  }
};

TEST_F(SceneBaseTest, HooksRunInOrderAndOnLoadedOnceAtTheFirstLoadingCheck) {
  ProbeScene* scene = MakeScene(PageNumber::P001);
  // No frame has run yet, so both hooks belong to awake, and proxies are asked for before
  // SuperAwake.
  EXPECT_EQ(calls.Joined(), "OnNotifyAddProxy SuperAwake");
  EXPECT_EQ(PBase::Instance(), scene);
  EXPECT_TRUE(scene->mEventMask->GetObject().ActiveSelf()) << "nothing can be touched while the scene loads";
  Frames(1);
  EXPECT_EQ(calls.Joined(), "OnNotifyAddProxy SuperAwake SuperStart");
  Advance(0.05f);
  // 0.05 s after the start frame the check has not come round; at 0.05 + 0.06 = 0.11 s it has,
  // which puts it near a tenth of a second.
  EXPECT_EQ(calls.CountOf("OnLoaded"), 0u);
  Advance(0.06f);
  EXPECT_EQ(calls.CountOf("OnLoaded"), 1u);
  EXPECT_FALSE(scene->mEventMask->GetObject().ActiveSelf());
  Advance(1.0f);
  EXPECT_EQ(calls.CountOf("OnLoaded"), 1u) << "the check repeats only until it has succeeded";
  EXPECT_EQ(GameProgressData::GameLevel, 1);
  EXPECT_EQ(GameProgressData::SceneIndex, 2);
}

TEST_F(SceneBaseTest, AFrameCounterGetsTheMainCamerasOnScreenTextLayerOnce) {
  eng::Object* camera = rt().CreateObject("Main Camera");
  // The tag is what marks this camera as the main one for the scene base.
  camera->SetTag("MainCamera");
  camera->AddComponent<eng::Camera>();
  // Made and destroyed with no frame between, so whatever happens to the camera here happens in
  // awake.
  rt().DestroyImmediate(&MakeScene(PageNumber::P001)->GetObject());
  EXPECT_EQ(camera->GetComponent<eng::GuiLayer>(), nullptr) << "no counter, no layer";
  rt().CreateObject("FPS Counter");
  rt().DestroyImmediate(&MakeScene(PageNumber::P001)->GetObject());
  MakeScene(PageNumber::P002);
  // Two scenes have been made since the counter appeared, and the second must find the layer of
  // the first and not add another.
  EXPECT_EQ(camera->GetComponents<eng::GuiLayer>().size(), 1u);
}

TEST_F(SceneBaseTest, OnlyPlayPagesCountTowardTheLevel) {
  const std::pair<PageNumber, int> cases[] = {
      {PageNumber::Main, 0}, {PageNumber::TitleCg, 0}, {PageNumber::P003, 1}, {PageNumber::DanceScene, 2}};
  // The level is a running count kept outside the scene: Main and TitleCg leave it at 0, P003
  // brings it to 1 and DanceScene to 2. The order of the cases therefore matters.
  for (const auto& [page, level] : cases) {
    ProbeScene* scene = MakeScene(page);
    // 0.2 s is enough for the start and the loading check to have run.
    Advance(0.2f);
    EXPECT_EQ(GameProgressData::GameLevel, level) << PageName(page);
    rt().DestroyImmediate(&scene->GetObject());
  }
}

TEST_F(SceneBaseTest, TheSceneBuildsItsBlockerPopupWatermarkAndMenuUnderUiRoot) {
  ProbeScene* scene = MakeScene(PageNumber::P001);
  eng::Object* mask = ui_root->FindChild("Event Mask");
  ASSERT_NE(mask, nullptr);
  EXPECT_EQ(mask->GetComponent<eng::UiPanel>()->Depth(), 999);
  ASSERT_EQ(mask->Children().size(), 1u);
  EXPECT_EQ(mask->Children()[0]->GetComponent<eng::UiCollider>()->size, eng::Vec3(9999, 9999, 0));
  // A second call must find the existing blocker; two of them would leave one up when the scene
  // hides the other.
  scene->AutoInitEventMask();
  EXPECT_EQ(ChildrenNamed(ui_root, "Event Mask"), 1);

  EXPECT_EQ(scene->mSnapshot->Parent(), ui_root);
  EXPECT_EQ(scene->mSnapshot->GetName(), "Snapshot");
  EXPECT_EQ(scene->mSnapshotWaterMark->GetName(), "SnapshotWaterMark");
  EXPECT_FALSE(scene->mSnapshotWaterMark->ActiveSelf());
  eng::Object* menu = ui_root->FindPath("Screen_TopLeft/GameMenu");
  ASSERT_NE(menu, nullptr);
  // Exactly one listener per button, since a second one would run the handler twice for each
  // press.
  for (const char* button : {"Goback", "Photo"})
    EXPECT_EQ(menu->FindChild(button)->GetComponent<eng::UiButton>()->on_click.Count(), 1u) << button;

  // Everything checked so far exists straight after awake. The positions and camera settings below
  // are read once start and loading are through.
  Advance(0.2f);
  EXPECT_EQ(scene->mSnapshot->GetTransform().LocalPosition(), eng::Vec3(0, 0, -300));
  eng::UiCamera* ui_camera = eng::UiCamera::Main(rt());
  EXPECT_FALSE(ui_camera->multi_touch);
  EXPECT_EQ(ui_camera->GetCamera()->near_clip, 0.0f);
  EXPECT_EQ(ui_camera->GetCamera()->far_clip, 10.0f);
  EXPECT_EQ(ui_camera->GetTransform().LocalPosition(), eng::Vec3(0, 0, -800));
  EXPECT_EQ(ui_root->GetTransform().LocalPosition(), eng::Vec3(90, 90, 0));
}

TEST_F(SceneBaseTest, ProxiesAreHostedOnceByNameAndToldAfterTheSceneBase) {
  ProbeScene* scene = MakeScene(PageNumber::P001);
  ProbeProxy* a = scene->AddProxy<ProbeProxy>("a");
  ASSERT_NE(a, nullptr);
  // The name is the key: asking again returns the same pointer and creates no second object, as
  // the child count below confirms.
  EXPECT_EQ(scene->AddProxy<ProbeProxy>("a"), a) << "the existing proxy stays";
  scene->AddProxy<ProbeProxy>("b");
  // The host object is named from the key, so "a" becomes "_a_Proxy", and it sits under the
  // scene's own object.
  EXPECT_EQ(ChildrenNamed(&scene->GetObject(), "_a_Proxy"), 1);
  EXPECT_EQ(a->Host.Get(), scene);
  // Drops the awake entries, so the text below holds only what start and loading add.
  calls.Clear();
  Advance(0.2f);
  // At each stage the scene comes first and its proxies follow in the order they were added, so a
  // proxy can rely on what the scene has set up in the same stage.
  EXPECT_EQ(calls.Joined(), "SuperStart _a_Proxy:start _b_Proxy:start OnLoaded _a_Proxy:loaded _b_Proxy:loaded");
}

TEST_F(SceneBaseTest, TwoPhotoPressesATenthApartTakeOnePhotoAFifteenthAfterTheSecond) {
  ProbeScene* scene = MakeScene(PageNumber::P002);
  Advance(0.2f);
  calls.Clear();
  rt().CallMethod(scene, "OnClickTakePhoto", {});
  // The blocker goes up with the press itself, before the photo is taken.
  EXPECT_TRUE(scene->mEventMask->GetObject().ActiveSelf());
  Advance(0.1f);
  // The second press starts the 0.15 s wait afresh, moving the photo from 0.15 s to 0.1 + 0.15 =
  // 0.25 s.
  rt().CallMethod(scene, "OnClickTakePhoto", {});
  Advance(0.13f);
  // Now at 0.1 + 0.13 = 0.23 s. A wait still counted from the first press would have ended at 0.15
  // s and shown up here.
  EXPECT_EQ(calls.CountOf("DoSnapshot"), 0u);
  Advance(0.04f);
  // At 0.27 s the restarted wait is over; the further 0.5 s below shows that the first press left
  // no photo of its own behind.
  EXPECT_EQ(calls.CountOf("DoSnapshot"), 1u);
  Advance(0.5f);
  EXPECT_EQ(calls.CountOf("DoSnapshot"), 1u);
  EXPECT_FALSE(scene->mEventMask->GetObject().ActiveSelf()) << "touches come back once the photo shows";
  // This run has no main camera to capture.
  EXPECT_TRUE(log().Contains(eng::LogLevel::Error, "YxUtils CaptureScreen: not found the mainCamera."));
}

TEST_F(SceneBaseTest, TheBannerCheckRunsExceptOnTheNailAndSpaPages) {
  for (PageNumber page : {PageNumber::P001, PageNumber::P003, PageNumber::P005, PageNumber::Main}) {
    ProbeScene* scene = MakeScene(page);
    Frames(1);
    const bool bannerless = page == PageNumber::P003 || page == PageNumber::P005;
    // Looked up after a single frame, so the timer has to be set by the start of the scene and not
    // by its loading check.
    EXPECT_EQ(scene->IsInvoking("OnCheckAdTimer"), !bannerless) << PageName(page);
    rt().DestroyImmediate(&scene->GetObject());
  }
}

TEST_F(SceneBaseTest, TheAnchorsEaseOnlyWhileTheReferenceAnchorIsOffItsTarget) {
  ProbeScene* scene = MakeScene(PageNumber::P001);
  // The bottom anchor is the one whose offset decides whether easing is needed.
  auto* anchor = ui_root->FindPath("Screen_Bottom")->GetComponent<eng::UiAnchor>();
  Advance(0.5f);
  EXPECT_FALSE(scene->IsInvoking("AdsUpdate")) << "no banner, offset 0";
  anchor->SetPixelOffset(eng::Vec2(0, 50));
  // The offset is compared from time to time and not when it is set, so the scene needs a moment
  // to notice.
  Advance(0.3f);
  EXPECT_TRUE(scene->IsInvoking("AdsUpdate")) << "offset above 1 without a banner";
  // An offset of exactly 1 still counts as on target, because only a value above 1 sets the easing
  // going.
  anchor->SetPixelOffset(eng::Vec2(0, 1));
  Advance(0.3f);
  EXPECT_FALSE(scene->IsInvoking("AdsUpdate"));
}

TEST_F(SceneBaseTest, DestructionStopsEffectsAndKillsTheSceneTweensOnly) {
  ProbeScene* scene = MakeScene(PageNumber::P001);
  Advance(0.2f);
  // Whatever the path, the clip lasts 5 s, so the effect cannot have ended by itself when the
  // scene goes and a stopped sound must be the scene's doing.
  YxSound2D::SetClipLoader([this](const std::string& path) { return eng::AudioClip::Create(rt(), path, 5.0f); });
  const int effect = YxSound2D::PlayEffect("Audio/anything", true);
  auto& tweens = eng::TweenManager::Of(rt());
  bool scene_completed = false;
  // Five seconds are far more than the test runs, so the tween can only end by being killed, and a
  // kill must not call OnComplete.
  tweens.Scale(ui_root, 2.0f, 5.0f).OnComplete([&] { scene_completed = true; });
  // The counterpart outside the UI root: it would stop too if the scene killed every tween in the
  // runtime.
  tweens.Scale(library, 2.0f, 5.0f);
  rt().DestroyImmediate(&scene->GetObject());
  EXPECT_EQ(calls.Entries().back(), "SuperDestroy");
  EXPECT_FALSE(YxSound2D::IsPlaying(effect));
  EXPECT_FALSE(tweens.IsTweening(ui_root));
  EXPECT_FALSE(scene_completed);
  EXPECT_TRUE(tweens.IsTweening(library)) << "the library object outlives every scene";
  // The static instance has to be cleared with the scene, or later callers would reach a destroyed
  // object.
  EXPECT_EQ(PBase::Instance(), nullptr);
}

TEST_F(SceneBaseTest, EachPagePlaysItsMusicAndTheDanceReplayKeepsTheCurrentOne) {
  const std::pair<PageNumber, const char*> pages[] = {
      {PageNumber::P001, "Audio/BGM_001"},       {PageNumber::P005, "Audio/BGM_005"},
      {PageNumber::PhotoScene, "Audio/BGM_003"}, {PageNumber::EatScene, "Audio/BGM_004"},
      {PageNumber::Main, "Audio/BGM_Homepage"},  {PageNumber::DanceScene, "Audio/BGM_002"},
      {PageNumber::P004, "Audio/BGM_005"},       {PageNumber::P002, "Audio/BGM_001"},
      {PageNumber::TitleCg, nullptr},            {PageNumber::None, nullptr}};
  // Grows from page to page, because MusicPlayed returns the looping clips of the whole run,
  // oldest first.
  std::vector<std::string> expected;
  for (const auto& [page, clip] : pages) {
    ProbeScene* scene = MakeScene(page);
    Frames(1);
    // A page without music adds nothing, so the unchanged list also proves that no clip was
    // started for it.
    if (clip) expected.push_back(clip);
    EXPECT_EQ(MusicPlayed(), expected) << PageName(page);
    rt().DestroyImmediate(&scene->GetObject());
  }
  // Puts the game into a replay. Outside one the same page started BGM_002 in the loop above,
  // while here the list must stay as it was.
  GameProgressData::SetCurrentVideoIndex(1);
  ProbeScene* dance = MakeScene(PageNumber::DanceScene);
  Frames(1);
  EXPECT_EQ(MusicPlayed(), expected) << "a replay keeps the music it has";
  rt().DestroyImmediate(&dance->GetObject());
  // The index is static, so it is put back to the value that means no replay.
  GameProgressData::SetCurrentVideoIndex(-1);
}

TEST_F(SceneBaseTest, EntryVoicesPlayOnTheirPagesOnly) {
  const std::pair<PageNumber, bool> pages[] = {
      {PageNumber::P001, true},      {PageNumber::P002, true},      {PageNumber::P003, true},
      {PageNumber::PhotoScene, true}, {PageNumber::Main, true},     {PageNumber::P005, false},
      {PageNumber::P004, false},     {PageNumber::EatScene, false}, {PageNumber::DanceScene, false}};
  for (const auto& [page, voiced] : pages) {
    ProbeScene* scene = MakeScene(page);
    // The voice belongs to a scene that has loaded, so the loading check has to be passed first.
    Advance(0.2f);
    // The sound table of this edition has no "Enter:" keys: a voice shows as its warning.
    EXPECT_EQ(log().Contains(eng::LogLevel::Warning, "not found SoundEffect key:Enter:" + PageName(page)), voiced)
        << PageName(page);
    rt().DestroyImmediate(&scene->GetObject());
  }
  GameProgressData::SetCurrentVideoIndex(0);
  ProbeScene* nails = MakeScene(PageNumber::P003);
  // The loop has already logged the P003 warning, which would be found again if the log were not
  // emptied here.
  log().Clear();
  Advance(0.2f);
  EXPECT_FALSE(log().Contains("Enter:P003")) << "no voice while a recording replays";
  rt().DestroyImmediate(&nails->GetObject());
  GameProgressData::SetCurrentVideoIndex(-1);
}

// One call of CompleteGame and what it should lead to. A change is expected within the call only
// where both at_once and changes hold, so the row with delay 0 and a gift still expects none.
struct CompleteCase {
  float delay;
  bool gift;
  bool at_once;   // the change is asked for within the call
  bool changes;   // a change is asked for at all
};

TEST_F(SceneBaseTest, CompleteGameRunsAtOnceBelowAThousandthAndNeverWithAGiftPending) {
  // The limit is 0.001: a delay of 0.0005 acts inside the call, while exactly 0.001 is scheduled
  // and shows one frame later. The two gift rows ask for no change at either time.
  const CompleteCase cases[] = {{0.0f, false, true, true},
                                {0.0005f, false, true, true},
                                {0.001f, false, false, true},
                                {0.0f, true, true, false},
                                {0.5f, true, false, false}};
  for (const CompleteCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "delay " << c.delay << " gift " << c.gift);
    ProbeScene* scene = MakeScene(PageNumber::P002);
    Advance(0.2f);
    calls.Clear();
    scene->CompleteGame(c.delay, c.gift);
    EXPECT_EQ(LoadingScene::IsLoading(), c.at_once && c.changes);
    // The frame gives a scheduled change its chance, and for the gift rows it shows that nothing
    // was merely put off.
    Frames(1);
    EXPECT_EQ(LoadingScene::IsLoading(), c.changes);
    EXPECT_EQ(calls.CountOf("OnExit"), c.changes ? 1u : 0u);
    if (c.changes) {
      EXPECT_EQ(LoadingScene::sNextScene(), "P001");
      // The change has to finish before the next case, as a loading flag still set would be taken
      // for that case's result.
      ASSERT_TRUE(RunUntil([] { return !LoadingScene::IsLoading(); }, 300));
    }
    // Asks for the current instance and does not use `scene`, which a completed change may have
    // destroyed along with its scene.
    if (PBase* current = PBase::Instance()) rt().DestroyImmediate(&current->GetObject());
  }
}

TEST_F(SceneBaseTest, AMakeoverSceneWithoutItsNextButtonSaysSo) {
  ProbeScene* scene = MakeScene(PageNumber::P001);
  scene->AutoInitRightTopButton();
  EXPECT_TRUE(log().Contains(eng::LogLevel::Warning, "has no \"NextSceneBtn\" button"));
  // The reference stays empty, so code that uses the button has to allow for a scene without one.
  EXPECT_FALSE(scene->nextButton);
}

TEST(PageNumberTest, NamesAreTheSceneNamesAndOtherValuesReadAsNumbers) {
  EXPECT_EQ(PageName(PageNumber::P005), "P005");
  // P004 has the value right after P005, so the order of the values is not the order of the page
  // numbers; arithmetic on them does not give the next page.
  EXPECT_EQ(PageName(static_cast<PageNumber>(static_cast<int>(PageNumber::P005) + 1)), "P004");
  // A value without a name comes back as its digits, whereas an unknown name gives no page at all.
  EXPECT_EQ(PageName(static_cast<PageNumber>(11)), "11");
  EXPECT_EQ(PageFromName("DanceScene"), PageNumber::DanceScene);
  EXPECT_EQ(PageFromName("P006"), std::nullopt);
}

TEST_F(SceneBaseTest, RemovedAndClearedProxiesGoWithTheirObjectsAndANameCanBeHostedAgain) {
  ProbeScene* scene = MakeScene(PageNumber::P001);
  // Held through references and not raw pointers, so the test can ask later whether the proxies
  // still exist.
  eng::Ref<ProbeProxy> a(scene->AddProxy<ProbeProxy>("a"));
  eng::Ref<ProbeProxy> b(scene->AddProxy<ProbeProxy>("b"));
  scene->RemoveProxy("a");
  scene->RemoveProxy("nobody");  // nothing to do
  EXPECT_EQ(scene->AddProxy<ProbeProxy>("b"), b.Get()) << "the others stay";
  // Removal is checked after a frame, by which time the object must be gone and the reference
  // reads false.
  Frames(1);
  EXPECT_FALSE(a);
  EXPECT_TRUE(b);
  ProbeProxy* again = scene->AddProxy<ProbeProxy>("a");
  ASSERT_NE(again, nullptr);
  // One child of that name, so the earlier host has not stayed beside the new one.
  EXPECT_EQ(ChildrenNamed(&scene->GetObject(), "_a_Proxy"), 1);

  // Takes away the proxy hosted again under "a" as well as "b", objects included.
  scene->ClearProxies();
  Frames(1);
  EXPECT_FALSE(b);
  EXPECT_EQ(ChildrenNamed(&scene->GetObject(), "_a_Proxy"), 0);
  EXPECT_EQ(ChildrenNamed(&scene->GetObject(), "_b_Proxy"), 0);
}

TEST_F(SceneBaseTest, ThePopupMenuIsBuiltOnceUnderUiRootWithItsPhotoEventAndWithoutItsHomeButton) {
  ProbeScene* scene = MakeScene(PageNumber::P002);
  FrameworkLinks& links = FrameworkLinks::Of();
  std::vector<eng::Object*> subscribed;
  FrameworkLinks::Callback photo;
  std::vector<std::string> removed;
  // Keeps the latest handler and a list of the menus, so both the number of subscriptions and
  // their targets can be checked.
  links.subscribePopupMenuPhoto = [&](eng::Object* menu, FrameworkLinks::Callback handler) {
    subscribed.push_back(menu);
    photo = std::move(handler);
  };
  links.removePopupMenuButton = [&](const std::string& name) { removed.push_back(name); };
  // The game's content has no popup menu of its own; the widget set brings one. A stand-in:
  eng::testing::TempFolder content;
  std::filesystem::create_directories(content / "UI/Base/Prefabs");
  std::ofstream(content / "UI/Base/Prefabs/PopupMenu.template.json") << R"({"name": "PopupMenu", "layer": "UI"})";
  // Has to come before the menu is created, since the template is looked up under this root.
  eng::Resources::Of(rt()).SetRoot(content.Path());
  scene->CreatePopupMenu();
  scene->CreatePopupMenu();  // rebuilt, not added twice
  // Lets the menu of the first call go, so that only the rebuilt one is counted.
  Frames(1);
  EXPECT_EQ(ChildrenNamed(ui_root, "PopupMenu"), 1);
  ASSERT_EQ(subscribed.size(), 2u);
  // The last subscription must belong to the menu that is still there; one on the replaced menu
  // would leave the photo button dead.
  EXPECT_EQ(subscribed.back(), ui_root->FindChild("PopupMenu"));
  EXPECT_EQ(removed, (std::vector<std::string>{"but_home", "but_home"}));
  calls.Clear();
  ASSERT_TRUE(photo);
  photo();
  // No time passes after photo(), unlike a press of the scene's own photo button, which waits 0.15
  // s first.
  EXPECT_EQ(calls.CountOf("DoSnapshot"), 1u) << "the menu's photo button takes the photo at once";
}

TEST_F(SceneBaseTest, APhotoHidesTheBannerMaskWhileItIsTakenAndItsCloseReleasesAndPacesTheInterstitial) {
  FrameworkLinks& links = FrameworkLinks::Of();
  eng::Object* ads_mask = rt().CreateObject("AdsMask", ui_root);
  std::vector<bool> mask_shown_at_capture;
  links.captureScreenWithWaterMark3D = [&](const std::string&, bool, int) {
    // Notes the state at the very moment of capture. After DoSnapshot the mask is visible again,
    // so a later look could not tell whether it had been hidden.
    mask_shown_at_capture.push_back(ads_mask->ActiveSelf());
    return CapturedTexture();
  };
  links.showSnapshot = [](const CapturedTexture&) {};
  int released = 0;
  links.releaseLastScreenshot = [&] { ++released; };
  for (PageNumber page : {PageNumber::P001, PageNumber::P003}) {
    ProbeScene* scene = MakeScene(page);
    Advance(0.2f);
    scene->DoSnapshot();
    EXPECT_TRUE(ads_mask->ActiveSelf()) << PageName(page) << ": shown again once the photo is taken";
    // Any index other than -1 would do; it gives the close something to reset.
    scene->lastIndex = 3;
    // Read afresh for each page, because the count is static and has already gone up on the page
    // before.
    const int full_ads = Common::FullAdCount();
    scene->OnSnapshotClickClose();
    EXPECT_EQ(Common::FullAdCount(), full_ads + 1) << PageName(page);
    EXPECT_EQ(scene->lastIndex, -1) << "a new photo may be saved again";
    rt().DestroyImmediate(&scene->GetObject());
  }
  // One entry per page, both false: the mask was hidden each time, and each page captured just
  // once.
  EXPECT_EQ(mask_shown_at_capture, (std::vector<bool>{false, false}));
  EXPECT_EQ(released, 2);
}

TEST_F(SceneBaseTest, TheNextButtonSlidesInTouchableAndOutUntouchable) {
  eng::Object* next = eng::AddChild(rt(), ui_root, "NextSceneBtn");
  // Gives the button a visible size of 120 x 80, which the collider is later measured against.
  eng::AddWidget<eng::UiWidget>(next, 1, "Background")->SetDimensions(120, 80);
  next->AddComponent<eng::UiButton>();
  auto* collider = next->AddComponent<eng::UiCollider>();
  struct Slide {
    eng::Object* widget;
    bool in;
    float duration, delay;
    eng::Ease ease;
  };
  std::vector<Slide> slides;
  // Records each slide and calls back at once, so the order and the arguments can be checked
  // without running any frames.
  FrameworkLinks::Of().moveSideWidget = [&](eng::Object* widget, bool in, float duration, eng::Ease ease,
                                            FrameworkLinks::WidgetCallback call, float delay) {
    slides.push_back({widget, in, duration, delay, ease});
    if (call) call(widget);
  };
  ProbeScene* scene = MakeScene(PageNumber::P001);
  Advance(0.2f);
  scene->AutoInitRightTopButton();  // as the makeover scenes do
  ASSERT_EQ(scene->nextButton.Get(), next);
  int called = 0;
  scene->HideNextButton([&](eng::Object* w) { called += w == next; }, 0.5f);
  // The collider shrinks as soon as hiding is asked for, even though a delay of 0.5 s is passed to
  // the slide, so the button cannot be pressed on its way out.
  EXPECT_EQ(collider->size, eng::Vec3(0.0f)) << "an untouchable button while it is out";
  scene->ShowNextButton();
  // At least the widget's size, since the collider is fitted to the button's widgets again and not
  // set to a fixed value.
  EXPECT_GE(collider->size.x, 120.0f) << "fitted to its widgets again";
  EXPECT_GE(collider->size.y, 80.0f);
  ASSERT_EQ(slides.size(), 2u);
  EXPECT_FALSE(slides[0].in);
  EXPECT_EQ(slides[0].delay, 0.5f);
  EXPECT_TRUE(slides[1].in);
  EXPECT_EQ(slides[1].widget, next);
  // ShowNextButton was called without arguments, so 0.3 s and InOutSine are what it uses by
  // default.
  EXPECT_FLOAT_EQ(slides[1].duration, 0.3f);
  EXPECT_EQ(slides[1].ease, eng::Ease::InOutSine);
  EXPECT_EQ(called, 1);
}

}  // namespace
