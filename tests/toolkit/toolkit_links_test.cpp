// The framework's links to the capture, popup, side widget and fade, as LinkToolkit sets them.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/object.h"
#include "engine/platform/files.h"
#include "engine/ui/ui_tools.h"
#include "framework/app/framework_links.h"
#include "framework/utils/yx_utils.h"
#include "tests/toolkit/toolkit_fixture.h"
#include "toolkit/screen_capture.h"
#include "toolkit/toolkit_links.h"
#include "toolkit/yx_screen_fade.h"
#include "widgets/keep_side_widget.h"

namespace {

// Calls LinkToolkit once and then works only through the function links it fills in, as framework
// code would. The tests check that each link reaches the real side widget, fade, PNG writer or
// capture, and that callbacks receive the expected object. They also cover the refusals: an object
// without the needed component, an empty texture and a missing preview.
class Links : public toolkit_test::ToolkitTest {
 protected:
  Links() { LinkToolkit(); }
  FrameworkLinks& links() { return FrameworkLinks::Of(); }
};

TEST_F(Links, TheSideWidgetSlidesAndCallsBackWithItsObject) {
  eng::Object* button = eng::AddChild(rt(), &Root(), "Next");
  eng::AddWidget<eng::UiWidget>(button, 0, "Body")->SetDimensions(200, 100);
  // The widget starts out of view at the right side, so the slide below has a distance to cover.
  button->AddComponent<KeepSideWidget>()->PlaceToSide(eng::AnchorSide::Right, false);
  links().moveSideWidget(button, true, 0.3f, eng::Ease::InOutSine,
                         [this](eng::Object* w) { calls.Add("in:" + w->GetName()); }, 0.0f);
  Advance(0.4f);
  EXPECT_EQ(calls.Joined(), "in:Next");
  // Fully shown, the 200 wide body has its centre half a width, 100, to the left of its side.
  EXPECT_NEAR(button->GetTransform().LocalPosition().x, -100.0f, 1e-3f);
  links().moveSideWidget(rt().CreateObject("Plain"), false, 0.3f, eng::Ease::Linear, nullptr, 0.0f);
  EXPECT_TRUE(log().Contains(eng::LogLevel::Error, "Plain has no KeepSideWidget"));
}

TEST_F(Links, TheFadeIsShownFadedBackAndReleased) {
  eng::Component* fade = links().showScreenFade(true, eng::Color(0, 0, 0, 1), nullptr, 0.0f, 0.2f, 0.0f,
                                                [this](eng::Component*) { calls.Add("covered"); }, 50.0f);
  ASSERT_NE(dynamic_cast<YxScreenFade*>(fade), nullptr);
  Advance(0.3f);
  // The same fade component is used again for the way back, so it has to stay alive until
  // releaseScreenFade.
  links().redoScreenFade(fade, false, [this](eng::Component*) { calls.Add("uncovered"); });
  Advance(0.3f);
  EXPECT_EQ(calls.Joined(), "covered uncovered");
  // The reference is taken before the release, because the fade pointer must not be used
  // afterwards; Alive then tells whether the overlay was destroyed.
  eng::Ref<eng::Object> overlay(&fade->GetObject());
  links().releaseScreenFade(fade);
  Frames(1);
  EXPECT_FALSE(overlay.Alive());
}

TEST_F(Links, ThePngWriterWritesIntoTheDataFolderAndSaysWhenItCannot) {
  eng::Folders folders;
  folders.data = data.Path();
  rt().GetServices().Install(std::make_unique<eng::Files>(folders));
  EXPECT_TRUE(links().saveTextureToPersistent(CapturedTexture(stamp.Get()), "SavedPhoto3"));
  EXPECT_TRUE(eng::Files().Exists(data / "SavedPhoto3.png"));
  // An empty capture makes the writer return false and leaves no file behind.
  EXPECT_FALSE(links().saveTextureToPersistent(CapturedTexture(), "SavedPhoto4"));
  EXPECT_FALSE(eng::Files().Exists(data / "SavedPhoto4.png"));
}

TEST_F(Links, TheCaptureIsShownInTheCurrentPreview) {
  // No popup was created in this test, so the capture succeeds but has nowhere to be shown, which
  // is logged as an error.
  links().showSnapshot(links().captureScreenWithWaterMark3D(kStampPath, false, -1));
  EXPECT_TRUE(log().Contains(eng::LogLevel::Error, "No photo preview"));
  links().releaseLastScreenshot();
  EXPECT_EQ(YxUtils::GetLastScreenshotTexture2D(), nullptr);
}

}  // namespace
