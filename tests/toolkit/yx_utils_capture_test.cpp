// The capture service: the kept capture and its reuse, sizes and formats, culling masks,
// the 3D stamp, the deferred 2D pass, loading from a file, clipping, saving and release.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/object.h"
#include "engine/platform/files.h"
#include "engine/render/image_codec.h"
#include "engine/render/render_texture.h"
#include "engine/render/screen.h"
#include "engine/res/instantiate.h"
#include "engine/time/clock.h"
#include "engine/ui/ui_camera.h"
#include "engine/ui/ui_texture.h"
#include "engine/ui/ui_tools.h"
#include "framework/utils/yx_utils.h"
#include "tests/toolkit/toolkit_fixture.h"
#include "toolkit/quad_renderer.h"
#include "toolkit/screen_capture.h"

namespace {

using toolkit_test::kBlue;
using toolkit_test::kGreen;
using toolkit_test::kRed;

// Takes captures through the static service and reads back their pixels. The service keeps one
// last capture, which saving, clipping and the watermark pass all work on, so the order of calls
// matters in these tests. The watermark pass is stepped by hand.
class Capture : public toolkit_test::ToolkitTest {
 protected:
  // A frame template under UI Root with its "Texture" widget, hidden.
  eng::Object* Frame(const std::string& name = "Frame") {
    // The pass looks for a child called "Texture" to show the capture in, and switches the frame
    // on itself.
    eng::Object* frame = eng::AddChild(rt(), &Root(), name);
    eng::AddWidget<eng::UiTexture>(frame, 1, "Texture");
    frame->SetActive(false);
    return frame;
  }
  eng::Camera& UiCam() { return *eng::UiCamera::Main(rt())->GetCamera(); }
  // Records whether the callback received the very texture the service keeps, or some other one.
  YxUtils::EventAppendWatermarkOver Note(std::string what) {
    return [this, what](eng::Texture2D* t) {
      calls.Add(what + (t == YxUtils::GetLastScreenshotTexture2D() ? ":kept" : ":?"));
    };
  }
};

TEST_F(Capture, TwoPhotosInARowAreTheSameTextureOverwritten) {
  eng::Texture2D* first = YxUtils::CaptureScreen();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->Width(), 1024);
  EXPECT_EQ(first->Height(), 768);
  EXPECT_EQ(first->Format(), eng::PixelFormat::RGB8);
  EXPECT_FALSE(first->HasMipMaps());
  EXPECT_EQ(first->wrap_mode, eng::TextureWrapMode::Clamp);
  // The first picture has to be read now: the next capture writes into the same texture, so a
  // caller holding it sees the new picture.
  EXPECT_TRUE(Same(Pixel(first, 500, 300), kRed));
  eng::RenderTexture* target = YxUtils::GetLastScreenshotRenderTexture();
  ASSERT_NE(target, nullptr);
  EXPECT_EQ(target->DepthBits(), 24);
  EXPECT_TRUE(target->srgb);

  main_camera->background_color = kBlue;
  eng::Texture2D* second = YxUtils::CaptureScreen(main_camera);
  EXPECT_EQ(second, first);
  EXPECT_EQ(YxUtils::GetLastScreenshotRenderTexture(), target);
  EXPECT_TRUE(Same(Pixel(second, 500, 300), kBlue));
  // The camera rendered into the kept target for the capture and must be detached again, or it
  // would no longer draw to the screen.
  EXPECT_EQ(main_camera->TargetTexture(), nullptr);
}

TEST_F(Capture, ATransparentCaptureHasAlphaAndAScreenOfAnotherSizeRemakesTheKeptTexture) {
  eng::Texture2D* first = YxUtils::CaptureScreen(true);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->Format(), eng::PixelFormat::ARGB32);
  EXPECT_EQ(first->Width(), 1024);
  // The kept texture can be reused only while its size fits. A new screen size must show in the
  // next capture.
  rt().Service<eng::Screen>().SetSize(640, 480);
  eng::Texture2D* second = YxUtils::CaptureScreen(true);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->Width(), 640);
  EXPECT_EQ(second->Height(), 480);
  EXPECT_EQ(second->Format(), eng::PixelFormat::ARGB32);
}

TEST_F(Capture, WithoutAMainCameraNothingIsCaptured) {
  // Destroyed at once, so no frame is needed before the capture looks for the main camera.
  rt().DestroyImmediate(&main_camera->GetObject());
  EXPECT_EQ(YxUtils::CaptureScreen(), nullptr);
  // The message is counted before the second call, which fails in the same way through the
  // watermark form.
  EXPECT_EQ(Logged("YxUtils CaptureScreen: not found the mainCamera."), 1u);
  EXPECT_EQ(YxUtils::CaptureScreenWithWaterMark3D(kStampPath), nullptr);
  EXPECT_EQ(YxUtils::GetLastScreenshotTexture2D(), nullptr);
}

TEST_F(Capture, ACullingMaskIsUsedForTheCaptureAndTheCamerasOwnComesBack) {
  // A wall on layer 3 that fills the whole view: green means the layer was drawn, red means the
  // background showed through.
  eng::Object* wall = rt().CreateObject("Wall");
  wall->SetLayer(3);
  wall->GetTransform().SetLocalScale(eng::Vec3(50, 50, 1));
  auto* quad = wall->AddComponent<QuadRenderer>();
  quad->GetMaterial()->SetMainColor(kGreen);
  const int own = main_camera->culling_mask;

  EXPECT_TRUE(Same(Pixel(YxUtils::CaptureScreen(), 512, 384), kGreen));
  // The mask ~(1 << 3) has all bits set but bit 3, so it leaves out just the wall.
  EXPECT_TRUE(Same(Pixel(YxUtils::CaptureScreen(false, ~(1 << 3)), 512, 384), kRed));
  EXPECT_EQ(main_camera->culling_mask, own);
  // The stamp fills only the corner, so the centre pixel still tells whether the wall was left
  // out.
  EXPECT_TRUE(Same(Pixel(YxUtils::CaptureScreenWithWaterMark3D(kStampPath, false, ~(1 << 3)), 512, 384), kRed));
  EXPECT_EQ(main_camera->culling_mask, own);
}

TEST_F(Capture, TheStampFillsTheBottomRightCornerAndLeavesNothingBehind) {
  eng::Texture2D* shot = YxUtils::CaptureScreenWithWaterMark3D(kStampPath);
  ASSERT_NE(shot, nullptr);
  // The stamp is 64 x 32 px, drawn at its own size, and pixel rows count from the bottom. It
  // covers x from 960 to 1023 and y from 0 to 31: 962, 30 is inside, 957 is left of it and row 35
  // is above it.
  EXPECT_TRUE(Same(Pixel(shot, 1023, 0), kGreen));
  EXPECT_TRUE(Same(Pixel(shot, 1024 - 62, 30), kGreen));
  EXPECT_TRUE(Same(Pixel(shot, 1024 - 67, 10), kRed));
  EXPECT_TRUE(Same(Pixel(shot, 1010, 35), kRed));
  EXPECT_TRUE(Same(Pixel(shot, 512, 384), kRed));
  EXPECT_EQ(calls.Joined(), "load:[Multi-Language Textures]/appIcon unload:stamp");
  // The stamp hangs under the camera during the capture. If it stayed, it would appear in later
  // pictures too, which the plain capture below checks.
  EXPECT_TRUE(main_camera->GetObject().Children().empty());
  EXPECT_TRUE(Same(Pixel(YxUtils::CaptureScreen(), 1023, 0), kRed));
}

TEST_F(Capture, TheGamesIconIsReadFromItsFileAndGoesAfterTheCapture) {
  // Clears the loader hooks that the other stamp tests record, so the texture comes from the
  // game's own file.
  CaptureTextureLoader::Of() = {};
  // A first capture creates what the service keeps between calls. Only then does an equal object
  // count after the second capture show that nothing was left over.
  YxUtils::CaptureScreenWithWaterMark3D(kStampPath);
  Frames(1);
  const std::size_t live = rt().Store().LiveCount();
  eng::Texture2D* shot = YxUtils::CaptureScreenWithWaterMark3D(kStampPath);
  ASSERT_NE(shot, nullptr);
  const eng::Color icon = Pixel(shot, 1024 - 90, 48);  // the icon's pink, left of its star
  EXPECT_GT(icon.r, 0.9f);
  EXPECT_GT(icon.b, 0.6f);
  // Pixel 924 is background while 934 belongs to the icon, so the icon's left edge lies between 90
  // and 100 px from the right.
  EXPECT_TRUE(Same(Pixel(shot, 1024 - 100, 48), kRed));
  // Destroyed objects leave the store by the next frame, so the count is taken after it.
  Frames(1);
  EXPECT_EQ(rt().Store().LiveCount(), live);  // texture, stamp and its material are gone
}

TEST_F(Capture, AMissingStampTextureStillCaptures) {
  // A stamp that cannot be loaded costs the caller the stamp, not the picture: the error is logged
  // and the capture comes back plain.
  eng::Texture2D* shot = YxUtils::CaptureScreenWithWaterMark3D("Nowhere/icon");
  ASSERT_NE(shot, nullptr);
  EXPECT_TRUE(Same(Pixel(shot, 1023, 0), kRed));
  EXPECT_TRUE(log().Contains(eng::LogLevel::Error, "no texture at Nowhere/icon"));
  EXPECT_TRUE(main_camera->GetObject().Children().empty());
}

TEST_F(Capture, APassArmedWithAWaitOfZeroRunsAtTheSecondStepAndGivesTheDepthBack) {
  eng::Object* frame = Frame();
  // The depth is noted first because arming moves the UI camera to -10 and the end of the pass has
  // to restore it.
  const float depth = UiCam().depth;
  YxUtils::CaptureScreen();
  // Arming prepares everything at once: the frame is shown and its widget takes the kept capture
  // at the capture's full size. The drawing itself waits for the steps.
  YxUtils::AppendWatermarkTemplate(frame, Note("over"), 0.0f);
  EXPECT_TRUE(frame->ActiveSelf());
  EXPECT_EQ(UiCam().depth, -10.0f);
  auto* widget = frame->FindChild("Texture")->GetComponent<eng::UiTexture>();
  EXPECT_EQ(widget->Texture().asset.Get(), YxUtils::GetLastScreenshotTexture2D());
  EXPECT_EQ(widget->Width(), 1024);
  EXPECT_EQ(widget->Height(), 768);

  Frames(1);
  // Even with no wait, the first step does not finish the pass. The second one draws, calls back
  // and puts frame and camera back.
  YxUtils::LateUpdateAppendWatermark();
  EXPECT_EQ(calls.Joined(), "");
  YxUtils::LateUpdateAppendWatermark();
  EXPECT_EQ(calls.Joined(), "over:kept");
  EXPECT_FALSE(frame->ActiveSelf());
  EXPECT_EQ(UiCam().depth, depth);
  EXPECT_FALSE(YxUtils::WatermarkInfo().NeedAppendWatermark);
  // The finished pass has cleared its flag, so another step does nothing and the callback is not
  // repeated.
  YxUtils::LateUpdateAppendWatermark();
  EXPECT_EQ(calls.Joined(), "over:kept");
}

TEST_F(Capture, APendingPassWaitsOutItsTimeAndStandsStillWhileTheClockIsStopped) {
  eng::Object* frame = Frame();
  YxUtils::CaptureScreen();
  YxUtils::AppendWatermarkTemplate(frame, Note("over"), 0.1f);
  // The wait runs on scaled time. Thirty steps with the clock stopped bring it no closer to its
  // end, although far fewer are enough once it runs.
  clock().SetTimeScale(0.0f);
  for (int i = 0; i < 30; ++i) {
    Frames(1);
    YxUtils::LateUpdateAppendWatermark();
  }
  EXPECT_EQ(calls.Joined(), "");
  clock().SetTimeScale(1.0f);
  // After six running steps the 0.1 s wait is not yet over; the pass completes within the next
  // three.
  for (int i = 0; i < 6; ++i) {
    Frames(1);
    YxUtils::LateUpdateAppendWatermark();
  }
  EXPECT_EQ(calls.Joined(), "");
  for (int i = 0; i < 3; ++i) {
    Frames(1);
    YxUtils::LateUpdateAppendWatermark();
  }
  EXPECT_EQ(calls.Joined(), "over:kept");
}

TEST_F(Capture, ArmingAgainHidesTheEarlierTemplateWhoseCallbackNeverComes) {
  eng::Object* first = Frame("First");
  eng::Object* second = Frame("Second");
  YxUtils::CaptureScreen();
  YxUtils::AppendWatermarkTemplate(first, Note("first"), 0.0f);
  // There is room for one pending pass. The second call replaces the first, whose template is
  // hidden so that it does not end up in the picture.
  YxUtils::AppendWatermarkTemplate(second, Note("second"), 0.0f);
  EXPECT_FALSE(first->ActiveSelf());
  EXPECT_TRUE(second->ActiveSelf());
  Frames(1);
  YxUtils::LateUpdateAppendWatermark();
  YxUtils::LateUpdateAppendWatermark();
  EXPECT_EQ(calls.Joined(), "second:kept");
}

TEST_F(Capture, WithoutAKeptCaptureNothingIsArmedAndAFrameWithoutTextureIsAnError) {
  eng::Object* frame = Frame();
  // Without a kept capture the call stops before it touches the frame, so nothing has to be
  // undone.
  YxUtils::AppendWatermarkTemplate(frame, Note("over"));
  EXPECT_EQ(Logged("Please use CaptureScreen before call me!"), 1u);
  EXPECT_FALSE(YxUtils::WatermarkInfo().NeedAppendWatermark);
  EXPECT_FALSE(frame->ActiveSelf());

  YxUtils::CaptureScreen();
  eng::Object* bare = eng::AddChild(rt(), &Root(), "Bare");
  // A template without a "Texture" child is logged, yet the pass is armed all the same. The flag
  // therefore does not tell whether the template was usable.
  YxUtils::AppendWatermarkTemplate(bare, Note("bare"), 0.0f);
  EXPECT_EQ(Logged("Error Watermark Template!"), 1u);
  EXPECT_TRUE(YxUtils::WatermarkInfo().NeedAppendWatermark);
}

TEST_F(Capture, TheScenesWatermarkTemplateTakesThePass) {
  // This is the game's real prefab, not a frame made by the test, so it also checks that the
  // prefab has the child the pass looks for.
  eng::Object* frame = eng::Instantiate(rt(), "UI/Prefabs/Base/SnapshotWaterMark", &Root());
  ASSERT_NE(frame, nullptr);
  frame->SetActive(false);
  YxUtils::CaptureScreen();
  YxUtils::AppendWatermarkTemplate(frame, Note("over"), 0.0f);
  EXPECT_TRUE(frame->ActiveSelf());
  EXPECT_EQ(Logged("Error Watermark Template!"), 0u);
  Frames(1);
  YxUtils::LateUpdateAppendWatermark();
  YxUtils::LateUpdateAppendWatermark();
  EXPECT_EQ(calls.Joined(), "over:kept");
  EXPECT_FALSE(frame->ActiveSelf());
}

TEST_F(Capture, TheTwoHalvesRunInOneFrame) {
  eng::Object* frame = Frame();
  YxUtils::CaptureScreen();
  // The direct form needs no step, wait or callback: the first call shows the frame, the second
  // draws it into the kept capture, hides it and returns the texture.
  YxUtils::AppendWatermarkBegin(frame);
  EXPECT_TRUE(frame->ActiveSelf());
  EXPECT_EQ(YxUtils::AppendWatermark(frame), YxUtils::GetLastScreenshotTexture2D());
  EXPECT_FALSE(frame->ActiveSelf());
}

TEST_F(Capture, ACaptureOfAGivenSizeAndAClipOfIt) {
  // Fractions are cut off, not rounded up: 300.7 x 200.2 becomes 300 x 200.
  YxUtils::SetCaptureScreenParm(false, eng::Vec2(300.7f, 200.2f));
  eng::Texture2D* shot = YxUtils::CaptureScreen();
  ASSERT_NE(shot, nullptr);
  EXPECT_EQ(shot->Width(), 300);
  EXPECT_EQ(shot->Height(), 200);

  // The clip starts at 10, 20 and measures 50 x 40, which fits inside 300 x 200. It takes the
  // place of the full capture, so later saves would write the clip.
  eng::Texture2D* clip = YxUtils::ClipCaptureScreenTexture(10, 20, 50, 40);
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip, YxUtils::GetLastScreenshotTexture2D());
  EXPECT_EQ(clip->Width(), 50);
  EXPECT_EQ(clip->Height(), 40);
  EXPECT_EQ(clip->Format(), eng::PixelFormat::RGB8);
  EXPECT_TRUE(Same(Pixel(clip, 25, 20), kRed));

  // Once the capture is released there is nothing to clip: the result is null and the caller is
  // told to capture first.
  YxUtils::ReleaseLastScreenshot();
  EXPECT_EQ(YxUtils::ClipCaptureScreenTexture(0, 0, 4, 4), nullptr);
  EXPECT_EQ(Logged("Please use CaptureScreen before call me!"), 1u);
}

TEST_F(Capture, SavesWriteThePngAndTheAlbumCopyIsScanned) {
  YxUtils::CaptureScreen();
  const std::filesystem::path direct = temporary / "direct.png";
  // The form with a path returns whether it worked. The form without one picks screenshot.png in
  // the temporary folder and returns the path.
  EXPECT_TRUE(YxUtils::SaveLastScreenshot(direct.string()));
  const std::optional<eng::Bytes> bytes = eng::Files().ReadAllBytes(direct);
  ASSERT_TRUE(bytes);
  const std::optional<eng::Image> image = eng::DecodeImage(*bytes, "direct.png");
  ASSERT_TRUE(image);
  EXPECT_EQ(image->Width(), 1024);

  EXPECT_EQ(YxUtils::SaveLastScreenshot(), temporary.Path().string() + "/screenshot.png");
  EXPECT_TRUE(eng::Files().Exists(temporary / "screenshot.png"));

  const std::optional<std::string> in_album = YxUtils::SaveLastScreenshotToSystemAlbum("Starglade");
  ASSERT_TRUE(in_album);
  EXPECT_EQ(AlbumFiles().size(), 1u);
  // The platform layer is told the album name with code 5 and the path of the finished file with
  // code 17, so the path must match the one returned.
  EXPECT_EQ(SentWithCode(5), std::vector<std::string>{"Starglade"});
  EXPECT_EQ(SentWithCode(17), std::vector<std::string>{*in_album});
  EXPECT_EQ(std::filesystem::path(*in_album).extension(), ".png");
}

TEST_F(Capture, ATemporaryFolderOutsideWhatTheGameMayWriteIsRefused) {
  YxUtils::CaptureScreen();
  Frames(1);
  eng::testing::TempFolder elsewhere;
  // Three kinds of bad answer: a real folder elsewhere, a path that begins with the right folder
  // but climbs out of it through "..", and a relative path. The second shows that comparing the
  // start of the text is not enough.
  for (const std::string& answer : {elsewhere.Path().string() + "/", temporary.Path().string() + "/../../", std::string("cache/")}) {
    SCOPED_TRACE(answer);
    // The platform layer's answer to code 40 is the temporary folder. The log is cleared so that
    // the refusal found below belongs to this answer.
    layer->SetAnswer(40, answer);
    log().Clear();
    EXPECT_EQ(YxUtils::SaveLastScreenshot(), std::nullopt);
    EXPECT_EQ(YxUtils::SaveTextureToTemporaryFolderPath(stamp.Get()), std::nullopt);
    EXPECT_TRUE(log().Contains(eng::LogLevel::Error, "is refused"));
  }
  // The refusal must come before any writing, so the outside folder is still empty.
  EXPECT_TRUE(eng::Files().ListFiles(elsewhere.Path()).empty());
  // A folder answered without its separator still takes the file inside it.
  layer->SetAnswer(40, temporary.Path().string());
  EXPECT_EQ(YxUtils::SaveLastScreenshot(), temporary.Path().string() + "/screenshot.png");
}

TEST_F(Capture, AfterTheReleaseNothingIsSavedOrArmed) {
  // References that notice destruction. Both textures must be gone as soon as the release returns,
  // without a frame in between.
  eng::Ref<eng::Texture2D> kept(YxUtils::CaptureScreen());
  eng::Ref<eng::RenderTexture> target(YxUtils::GetLastScreenshotRenderTexture());
  YxUtils::ReleaseLastScreenshot();
  EXPECT_FALSE(kept.Alive());
  EXPECT_FALSE(target.Alive());
  EXPECT_EQ(YxUtils::GetLastScreenshotTexture2D(), nullptr);

  // Each way of saving reports failure, and none leaves a file behind or tells the platform about
  // one.
  EXPECT_FALSE(YxUtils::SaveLastScreenshot((temporary / "x.png").string()));
  EXPECT_EQ(YxUtils::SaveLastScreenshot(), std::nullopt);
  EXPECT_EQ(YxUtils::SaveLastScreenshotToSystemAlbum("Starglade"), std::nullopt);
  EXPECT_TRUE(AlbumFiles().empty());
  EXPECT_TRUE(SentWithCode(17).empty());
  EXPECT_FALSE(eng::Files().Exists(temporary / "screenshot.png"));

  eng::Object* frame = Frame();
  YxUtils::AppendWatermarkTemplate(frame, Note("over"));
  EXPECT_FALSE(YxUtils::WatermarkInfo().NeedAppendWatermark);

  // A release is not final: the next capture builds a new texture and render target.
  eng::Texture2D* again = YxUtils::CaptureScreen();
  ASSERT_NE(again, nullptr);
  EXPECT_NE(YxUtils::GetLastScreenshotRenderTexture(), nullptr);
}

TEST_F(Capture, ACaptureFromAFileIsKeptAndSavedAsItsFile) {
  // An ordinary capture comes first, so there is a render target for the load to release.
  YxUtils::CaptureScreen();
  const std::filesystem::path source = temporary / "photo.png";
  ASSERT_TRUE(eng::Files().WriteBytes(source, *stamp->EncodeToPng()));

  eng::Texture2D* loaded = YxUtils::CaptureScreenFromFile(source.string());
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->Width(), 64);
  EXPECT_EQ(YxUtils::GetLastScreenshotRenderTexture(), nullptr);  // released first
  const std::filesystem::path copy = temporary / "copy.png";
  EXPECT_TRUE(YxUtils::SaveLastScreenshot(copy.string()));
  // The saved copy equals the source byte for byte.
  EXPECT_EQ(eng::Files().ReadAllBytes(copy), eng::Files().ReadAllBytes(source));
  // Clipping needs the render target, which a loaded file does not have. The area of 4 x 4 would
  // fit in the 64 x 32 picture, so its size is not the reason.
  EXPECT_EQ(YxUtils::ClipCaptureScreenTexture(0, 0, 4, 4), nullptr);

  EXPECT_EQ(YxUtils::CaptureScreenFromFile((temporary / "missing.png").string()), nullptr);
  EXPECT_TRUE(log().Contains(eng::LogLevel::Error, "YxUtils CaptureScreenFromFile"));
  // The earlier picture is given up even when the new file cannot be read, so a failed load leaves
  // no capture.
  EXPECT_EQ(YxUtils::GetLastScreenshotTexture2D(), nullptr);
}

TEST_F(Capture, ATextureSavedToTheAlbumIsItsPngThenTheMediaScanThenTheAlbumCall) {
  // Calls made during set-up are skipped by remembering how many there were.
  const std::size_t before = layer->Calls().size();
  const std::optional<std::string> saved = YxUtils::SaveTextureToSystemAlbum(stamp.Get(), "Starglade");
  ASSERT_TRUE(saved);
  ASSERT_EQ(AlbumFiles().size(), 1u);
  EXPECT_EQ(AlbumFiles().front().string(), *saved);
  // The name depends on the clock, so only its length is compared: 14 digits and the extension
  // make 18 characters.
  EXPECT_EQ(AlbumFiles().front().filename().string().size(), std::string("yyyyMMddHHmmss.png").size());
  const std::optional<eng::Bytes> bytes = eng::Files().ReadAllBytes(*saved);
  ASSERT_TRUE(bytes);
  const std::optional<eng::Image> picture = eng::DecodeImage(*bytes, "album file");
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->Width(), 64);
  EXPECT_EQ(picture->Height(), 32);
  EXPECT_TRUE(Same(picture->GetPixel(10, 10), kGreen));

  std::vector<std::pair<int, std::string>> told;
  for (std::size_t i = before; i < layer->Calls().size(); ++i) told.emplace_back(layer->Calls()[i].code, layer->Calls()[i].param);
  // The order matters: the album name first, then the path once the file is there, then the
  // closing call without a parameter.
  const std::vector<std::pair<int, std::string>> expected = {{5, "Starglade"}, {17, *saved}, {34, ""}};
  EXPECT_EQ(told, expected);
}

TEST_F(Capture, TexturesAndFilesSaveWhereTheyAreAsked) {
  const std::optional<std::string> temp = YxUtils::SaveTextureToTemporaryFolderPath(stamp.Get());
  EXPECT_EQ(temp, temporary.Path().string() + "/temptexture.png");
  const std::filesystem::path disk = temporary / "disk.png";
  EXPECT_EQ(YxUtils::SaveTextureToDisk(stamp.Get(), disk.string()), disk.string());
  // A null texture gives no path, and neither does a target in a folder that does not exist; such
  // a folder is not created.
  EXPECT_EQ(YxUtils::SaveTextureToDisk(nullptr, disk.string()), std::nullopt);
  EXPECT_EQ(YxUtils::SaveTextureToDisk(stamp.Get(), (temporary / "no/such/folder.png").string()), std::nullopt);
  ASSERT_TRUE(YxUtils::SaveTextureToSystemAlbum(stamp.Get(), "Starglade"));
  EXPECT_EQ(AlbumFiles().size(), 1u);

  // The GIF calls copy the file's bytes without looking at the format, which is why a PNG can
  // stand in for a GIF here.
  EXPECT_EQ(YxUtils::SaveGifToTemporaryFolderPath(disk.string()), temporary.Path().string() + "/tempgif.gif");
  EXPECT_EQ(eng::Files().ReadAllBytes(temporary / "tempgif.gif"), eng::Files().ReadAllBytes(disk));
  const std::filesystem::path gif = temporary / "copy.gif";
  EXPECT_EQ(YxUtils::SaveGifToDisk(disk.string(), gif.string()), gif.string());
  // A missing source gives no path, even though the target already exists from the copy above.
  EXPECT_EQ(YxUtils::SaveGifToDisk((temporary / "missing.gif").string(), gif.string()), std::nullopt);
}

}  // namespace
