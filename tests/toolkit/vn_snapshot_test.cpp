// The photo preview from its template: hidden at creation, the flash and the frame shown
// 0.3 s after it, the frame's stretch to the capture's proportions, closing, the
// cross-promotion object, button messages and Current.

#include <gtest/gtest.h>

#include <string>

#include "engine/canvas/canvas.h"
#include "engine/core/object.h"
#include "engine/res/basic_assets.h"
#include "engine/res/instantiate.h"
#include "engine/ui/ui_tools.h"
#include "framework/audio/audio_clips.h"
#include "framework/utils/yx_utils.h"
#include "tests/source_tree.h"
#include "tests/toolkit/toolkit_fixture.h"
#include "toolkit/screen_capture.h"
#include "toolkit/snapshot.h"
#include "toolkit/vn_snapshot.h"
#include "toolkit/yx_screen_fade.h"

namespace {

// Receives the preview's button messages.
class ClickReceiver : public eng::Component {
  ENG_COMPONENT(ClickReceiver, eng::Component)
 public:
  // The log is static because AddComponent creates the receiver without arguments. The fixture
  // points it at its own call log before each test.
  static inline eng::testing::CallLog* log = nullptr;
  static void Describe(eng::TypeBuilder<ClickReceiver>& b) {
    // The preview is given its target method as a string, so the method has to be registered under
    // that name to be found.
    b.Method("OnSnapshotButton", &ClickReceiver::OnSnapshotButton);
  }
  void OnSnapshotButton(std::string name) { log->Add("got:" + name); }
};

// Creates previews from the real template under UI Root and looks at their parts by path. Time is
// advanced by hand, so a test can stop before, during or after the flash and the wait that follows
// it.
class Preview : public toolkit_test::ToolkitTest {
 protected:
  Preview() { ClickReceiver::log = &calls; }
  VnSnapshot* Make() {
    eng::Object* popup = eng::Instantiate(rt(), Snapshot::kTemplatePath, &Root());
    eng::AddChild(&Root(), popup);
    popup->SetName("Snapshot");
    return popup->GetComponent<VnSnapshot>();
  }
  static eng::Object* Part(VnSnapshot* p, const std::string& path) { return p->GetObject().FindPath(path); }
  static float MaskAlpha(VnSnapshot* p) { return Part(p, "MaskTexture")->GetComponent<eng::UiWidget>()->Alpha(); }
  // The button's world position is converted to UI Root's local space and from there to a screen
  // point, so the tap lands right even when the frame is stretched. The extra frames let the click
  // be delivered.
  void TapButton(VnSnapshot* p, const std::string& name) {
    eng::Object* button = Part(p, "SnapshotBg/" + name);
    const eng::Vec3 world = button->GetTransform().Position();
    const eng::Vec3 local = Root().GetTransform().InverseTransformPoint(world);
    in().Tap(At(local.x, local.y));
    Frames(3);
  }
  // Counts the flash overlays that exist, which tells whether a flash is still running or has been
  // released.
  std::size_t Fades() { return rt().FindComponents<YxScreenFade>(true).size(); }
};

TEST_F(Preview, ANewPreviewIsHiddenAndCurrent) {
  VnSnapshot* preview = Make();
  ASSERT_NE(preview, nullptr);
  EXPECT_EQ(VnSnapshot::Current(), preview);
  EXPECT_FALSE(Part(preview, "MaskTexture")->ActiveSelf());
  // The mask starts almost clear, at 0.01, and reaches 1 when the frame is shown.
  EXPECT_FLOAT_EQ(MaskAlpha(preview), 0.01f);
  EXPECT_FALSE(Part(preview, "SnapshotBg")->ActiveSelf());
  EXPECT_EQ(preview->TextureMaxWidth(), 800);
  EXPECT_EQ(preview->TextureMaxHeight(), 600);
}

TEST_F(Preview, ACaptureShowsAfterTheFlashAndTheFrameTakesItsProportions) {
  VnSnapshot* preview = Make();
  eng::Texture2D* shot = YxUtils::CaptureScreen();
  // The call itself starts the flash, turns the mask on and sets the picture and the scales. The
  // frame stays hidden until later, so all of this can be checked before time moves.
  preview->ShowSnapshot(shot);
  EXPECT_EQ(Fades(), 1u);
  EXPECT_TRUE(Part(preview, "MaskTexture")->ActiveSelf());
  EXPECT_FLOAT_EQ(MaskAlpha(preview), 0.01f);
  EXPECT_FALSE(Part(preview, "SnapshotBg")->ActiveSelf());
  EXPECT_EQ(Part(preview, "SnapshotBg")->GetTransform().LocalScale(), eng::Vec3(1, 1, 1));  // 4:3 on 4:3
  EXPECT_EQ(Part(preview, "SnapshotBg/ButtonSave")->GetTransform().LocalScale(), eng::Vec3(1, 1, 1));
  auto* picture = Part(preview, "SnapshotBg/SnapshotTexture")->GetComponent<eng::UiTexture>();
  EXPECT_EQ(picture->Texture().asset.Get(), shot);
  // The picture takes the full width of 800. The 1024 x 768 capture has the same 4:3 shape as the
  // 800 x 600 limits, so nothing is stretched.
  EXPECT_EQ(picture->Width(), 800);

  // At 0.55 s the flash is over but the further wait of 0.3 s is not. At 0.85 s in total both have
  // passed.
  Advance(0.55f);
  EXPECT_EQ(Fades(), 0u);  // released by the flash's end
  EXPECT_FALSE(Part(preview, "SnapshotBg")->ActiveSelf());
  Advance(0.3f);
  EXPECT_TRUE(Part(preview, "SnapshotBg")->ActiveSelf());
  EXPECT_FLOAT_EQ(MaskAlpha(preview), 1.0f);
}

TEST_F(Preview, AWiderCaptureWidensTheFrameAndNarrowsTheButtonsBack) {
  VnSnapshot* preview = Make();
  eng::Texture2D* wide = eng::Texture2D::Create(rt(), 1600, 600);
  preview->ShowSnapshot(wide);
  // The stretch is the capture's proportions over the frame's: 2.667 / 1.333 = 2. The frame
  // doubles in width and the buttons take 0.5, so they look the same as before. The picture keeps
  // scale 1 and widens with the frame.
  const float c = (1600.0f / 600.0f) / (800.0f / 600.0f);
  EXPECT_EQ(Part(preview, "SnapshotBg")->GetTransform().LocalScale(), eng::Vec3(c, 1, 1));
  for (const char* name : {"ButtonShare", "ButtonEmail", "ButtonPhotos", "ButtonSave", "ButtonClose"})
    EXPECT_EQ(Part(preview, std::string("SnapshotBg/") + name)->GetTransform().LocalScale(), eng::Vec3(1 / c, 1, 1));
  EXPECT_EQ(Part(preview, "SnapshotBg/SnapshotTexture")->GetTransform().LocalScale(), eng::Vec3(1, 1, 1));
}

TEST_F(Preview, ClosingDuringTheFlashStillShowsTheFrameAfterIt) {
  VnSnapshot* preview = Make();
  preview->ShowSnapshot(YxUtils::CaptureScreen());
  // At 0.2 s the flash is still running. Closing hides the mask at once but does not cancel the
  // pending show, which turns both mask and frame on by 0.9 s.
  Advance(0.2f);
  preview->CloseSnapshot();
  EXPECT_FALSE(Part(preview, "MaskTexture")->ActiveSelf());
  Advance(0.7f);
  EXPECT_TRUE(Part(preview, "SnapshotBg")->ActiveSelf());
  EXPECT_TRUE(Part(preview, "MaskTexture")->ActiveSelf());
}

TEST_F(Preview, TheCrossPromotionObjectHidesWhileThePreviewIsUp) {
  eng::Object* more = rt().CreateObject("MoreGame");
  more->AddComponent<eng::Canvas>();
  // An object of another name, to show that closing and opening leave the rest of the scene as it
  // was.
  eng::Object* plain = rt().CreateObject("Other");
  VnSnapshot* preview = Make();
  preview->ShowSnapshot(YxUtils::CaptureScreen());
  EXPECT_FALSE(more->ActiveSelf());
  // The frame has to be up before its close button can be tapped.
  Advance(1.0f);
  TapButton(preview, "ButtonClose");
  EXPECT_TRUE(more->ActiveSelf());
  EXPECT_FALSE(Part(preview, "SnapshotBg")->ActiveSelf());
  EXPECT_TRUE(plain->ActiveSelf());
}

TEST_F(Preview, AMoreGameObjectWithoutACanvasIsLeftAlone) {
  // The name alone is not enough: without a Canvas the object is not taken for the cross-promotion
  // one.
  eng::Object* more = rt().CreateObject("MoreGame");
  VnSnapshot* preview = Make();
  preview->ShowSnapshot(YxUtils::CaptureScreen());
  EXPECT_TRUE(more->ActiveSelf());
}

TEST_F(Preview, EveryButtonClickReachesTheTargetAndPlaysTheClip) {
  eng::Object* receiver = rt().CreateObject("Receiver");
  receiver->AddComponent<ClickReceiver>();
  VnSnapshot* preview = Make();
  preview->ButtonClickTarget = receiver;
  preview->ButtonClickTargetMethod = "OnSnapshotButton";
  eng::Resources& resources = eng::Resources::Of(rt());
  // The clip lives in the test fixtures, so the root is switched just to load it. The template was
  // made before the switch, and the root must be back before ShowSnapshot, because the flash loads
  // its own prefab from the game's content.
  resources.SetRoot(std::string(tiara::source_tree::kFixturesDir) + "/content");
  preview->ButtonClickAudioClip = resources.Load<eng::AudioClipAsset>("Audio/titlesound");
  ASSERT_NE(LoadAudioClip(rt(), "Audio/titlesound"), nullptr);  // kept for the run
  resources.SetRoot(tiara::source_tree::kContentDir);
  preview->ShowSnapshot(YxUtils::CaptureScreen());
  Advance(1.0f);
  TapButton(preview, "ButtonPhotos");
  EXPECT_EQ(calls.CountOf("got:ButtonPhotos"), 1u);
  std::size_t plays = 0;
  // Adds one for each recorded play of this clip. The count is taken before the second tap, so
  // that click cannot add to it.
  for (const eng::SoundRecord& r : eng::AudioSystem::Of(rt()).Recorder().Plays()) plays += r.clip == "Audio/titlesound";
  EXPECT_EQ(plays, 1u);
  // A method name the receiver has not registered delivers nothing to it, even though the button
  // is tapped.
  preview->ButtonClickTargetMethod = "Missing";
  TapButton(preview, "ButtonSave");
  EXPECT_EQ(calls.CountOf("got:ButtonSave"), 0u);
}

TEST_F(Preview, ANewerPreviewStaysCurrentWhenTheOlderGoes) {
  VnSnapshot* older = Make();
  VnSnapshot* newer = Make();
  EXPECT_EQ(VnSnapshot::Current(), newer);
  // The older preview must clear Current only if it is still the current one, which it is not.
  // Destruction takes effect within the next frame.
  rt().Destroy(&older->GetObject());
  Frames(1);
  EXPECT_EQ(VnSnapshot::Current(), newer);
  rt().Destroy(&newer->GetObject());
  Frames(1);
  EXPECT_EQ(VnSnapshot::Current(), nullptr);
}

}  // namespace
