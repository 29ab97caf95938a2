// The photo popup's buttons: share, e-mail, album, close and the confirmed save, with their
// sounds and native calls, with and without a kept capture.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/object.h"
#include "engine/res/instantiate.h"
#include "engine/ui/ui_tools.h"
#include "framework/utils/common.h"
#include "framework/utils/yx_utils.h"
#include "tests/toolkit/toolkit_fixture.h"
#include "toolkit/screen_capture.h"
#include "toolkit/snapshot.h"
#include "toolkit/vn_snapshot.h"
#include "widgets/normal_popup_box.h"

namespace {

// Builds the popup from its template under the UI root, opens it with a real capture and taps its
// buttons through simulated input. The effects are then read back from the calls sent to the
// native layer, the sounds counted, the files written and the handler log. Each test has to open
// the popup before it taps, since opening also makes the capture that share, e-mail and album use.
// Saving goes through a separate dialog, which needs its own waits and tap.
class PhotoPopup : public toolkit_test::ToolkitTest {
 protected:
  PhotoPopup() {
    eng::Object* popup = eng::Instantiate(rt(), Snapshot::kTemplatePath, &Root());
    eng::AddChild(&Root(), popup);
    snapshot = popup->GetComponent<Snapshot>();
    preview = popup->GetComponent<VnSnapshot>();
    snapshot->OnClickClose.Add([this] { calls.Add("close"); });
  }
  void Open() {
    preview->ShowSnapshot(YxUtils::CaptureScreenWithWaterMark3D(kStampPath));
    Advance(1.0f);
    // The capture's texture loader logs its loads and unloads into the same list, so it is emptied
    // here to leave only what the buttons cause.
    calls.Clear();
  }
  void TapButton(const std::string& name) {
    eng::Object* button = snapshot->GetObject().FindPath("SnapshotBg/" + name);
    // The button's world position is turned into the root's local space, the space in which the
    // taps at (0, -120) below are also given.
    const eng::Vec3 local = Root().GetTransform().InverseTransformPoint(button->GetTransform().Position());
    in().Tap(At(local.x, local.y));
    Frames(3);
  }

  Snapshot* snapshot = nullptr;
  VnSnapshot* preview = nullptr;
};

TEST_F(PhotoPopup, ShareWritesTheScreenshotAndSendsItsPath) {
  Open();
  TapButton("ButtonShare");
  const std::string path = temporary.Path().string() + "/screenshot.png";
  EXPECT_TRUE(eng::Files().Exists(path));
  // The message has three fields split by bars: the app id, the picture's path and an empty last
  // one.
  EXPECT_EQ(SentWithCode(8), std::vector<std::string>{std::string(Common::SOCIAL_APPID) + "|" + path + "|"});
  EXPECT_EQ(CountOfSound("Common:button"), 1u);
}

TEST_F(PhotoPopup, EmailSendsTheShareTextWithTheAttachment) {
  Open();
  TapButton("ButtonEmail");
  EXPECT_EQ(SentWithCode(2),
            std::vector<std::string>{std::string(Common::EMAIL_SHARE) + temporary.Path().string() + "/screenshot.png"});
  ASSERT_EQ(SentWithCode(2).size(), 1u);
  // The first 12 characters are the two bars and the 10 characters of the title between them.
  EXPECT_EQ(SentWithCode(2)[0].substr(0, 12), "|Starglade!|");
}

TEST_F(PhotoPopup, PhotosSavesIntoTheAlbumAndAsksForTheScan) {
  Open();
  TapButton("ButtonPhotos");
  ASSERT_EQ(AlbumFiles().size(), 1u);
  // The fixture answers code 5 with the album folder, and code 17 then carries the full path of
  // the file saved there.
  EXPECT_EQ(SentWithCode(5), std::vector<std::string>{"Starglade"});
  EXPECT_EQ(SentWithCode(17), std::vector<std::string>{AlbumFiles().front().string()});
}

TEST_F(PhotoPopup, CloseNotifiesTheSceneAndClosesThePreview) {
  Open();
  TapButton("ButtonClose");
  EXPECT_EQ(calls.Joined(), "close");
  EXPECT_EQ(CountOfSound("Common:close"), 1u);
  EXPECT_FALSE(snapshot->GetObject().FindChild("SnapshotBg")->ActiveSelf());
}

TEST_F(PhotoPopup, SaveAsksFirstAndTheSceneHearsOfItOnceTheDialogHasHidden) {
  snapshot->OnClickSave.Add([this] {
    // Passing true also finds inactive objects, which is needed because the dialog is already
    // hidden, but not yet destroyed, when this handler runs.
    auto* box = rt().FindComponent<NormalPopupBox>(true);
    calls.Add(std::string("save:") + (box && !box->GetObject().ActiveSelf() ? "dialog hidden" : "?"));
  });
  Open();
  TapButton("ButtonSave");
  auto* box = rt().FindComponent<NormalPopupBox>();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(calls.Joined(), "");
  // The dialog is given time to finish opening before its confirm button is tapped; the second
  // wait below lets it hide.
  Advance(0.7f);
  in().Tap(At(0, -120));
  Frames(3);
  Advance(0.7f);
  EXPECT_EQ(calls.Joined(), "save:dialog hidden");
  // Searching inactive objects too shows that the dialog is gone, not merely hidden.
  EXPECT_EQ(rt().FindComponent<NormalPopupBox>(true), nullptr);
}

TEST_F(PhotoPopup, SaveWithoutHandlersOnlyClosesTheDialog) {
  Open();
  TapButton("ButtonSave");
  Advance(0.7f);
  in().Tap(At(0, -120));
  Frames(3);
  Advance(0.7f);
  EXPECT_EQ(rt().FindComponent<NormalPopupBox>(true), nullptr);
  EXPECT_EQ(calls.Joined(), "");
}

TEST_F(PhotoPopup, WithoutAKeptCaptureShareSendsAnEmptyPathAndTheAlbumGetsNothing) {
  Open();
  // Only the kept capture is dropped; the popup stays open and its buttons still respond.
  YxUtils::ReleaseLastScreenshot();
  TapButton("ButtonShare");
  EXPECT_EQ(SentWithCode(8), std::vector<std::string>{std::string(Common::SOCIAL_APPID) + "||"});
  TapButton("ButtonPhotos");
  EXPECT_TRUE(AlbumFiles().empty());
  EXPECT_TRUE(SentWithCode(17).empty());
}

}  // namespace
