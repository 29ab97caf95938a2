// The native services that keep state: the click throttle, the play-button interstitial and
// saving to the photo album.
#include <gtest/gtest.h>

#include <chrono>

#include "engine/platform/files.h"
#include "engine/platform/preferences.h"
#include "engine/testing/temp_folder.h"
#include "framework/utils/yx_utils.h"
#include "tests/framework/framework_test_util.h"

namespace {

using framework_test::FrameworkTest;

class NativeServicesTest : public FrameworkTest {
 protected:
  // 2024-03-05 06:07:08 local time, UTC+8.
  void SetWallClock(int extra_seconds = 0) {
    using namespace std::chrono;
    // 22:07:08 UTC on 4 March plus eight hours is 06:07:08 on 5 March, so a name built from UTC
    // would be wrong in the day as well as the hour. Passing 3 gives 06:07:11.
    const sys_seconds utc = sys_days{year{2024} / 3 / 4} + hours(22) + minutes(7) + seconds(8 + extra_seconds);
    // Captured by value, because the clock calls this after the method has returned.
    clock().SetWallClock([utc] { return utc; });
    clock().SetUtcOffsetMinutes(8 * 60);
  }
};

// For key k the clicks fall at 0, 0.3, 0.5 and 0.6 s. The first is accepted, the next two are
// refused, and the last passes because the wait is still counted from 0, not from the refusal at
// 0.5.
TEST_F(NativeServicesTest, CanClickAcceptsOnlyStrictlyAfterTheIntervalSinceTheLastAcceptedClick) {
  EXPECT_TRUE(YxUtils::CanClick("k", 0.5f));
  clock().JumpRealTime(0.3);
  EXPECT_FALSE(YxUtils::CanClick("k", 0.5f));
  EXPECT_TRUE(YxUtils::CanClick("other", 0.5f)) << "keys are apart";
  clock().JumpRealTime(0.2);
  EXPECT_FALSE(YxUtils::CanClick("k", 0.5f)) << "exactly the interval is refused";
  clock().JumpRealTime(0.1);
  EXPECT_TRUE(YxUtils::CanClick("k", 0.5f)) << "the refused clicks did not extend the wait";
  // Accepted right after a click on k, so the default key is a different one. The repeat at the
  // same instant is refused.
  EXPECT_TRUE(YxUtils::CanClick());
  EXPECT_FALSE(YxUtils::CanClick());
}

TEST_F(NativeServicesTest, PlayButtonInterstitialSkipsTheFirstPressEverAndShowsAtMostOncePerRun) {
  eng::testing::TempFolder data;
  auto* prefs = &rt().GetServices().Install(std::make_unique<eng::Preferences>(data.Path()));
  // Each gap is the time that passes before its press, so the presses below fall at 0, 1, 2, 4.5,
  // 14.5 and 24.5 s.
  const auto presses = [&](std::initializer_list<double> gaps) {
    for (double gap : gaps) {
      clock().JumpRealTime(gap);
      YxUtils::ShowFullAdOnPlayButton();
    }
  };
  presses({0.0});
  EXPECT_TRUE(layer->CallsWithCode(31).empty()) << "the first press ever";
  // This saved mark is what lets the relaunch below know that its first press is not the first
  // ever.
  EXPECT_EQ(prefs->SavedValue(YxUtils::kFirstPlayKey), eng::PrefValue(0));
  presses({1.0, 1.0});
  EXPECT_TRUE(layer->CallsWithCode(31).empty()) << "within 3 s of the accepted press";
  // At 4.5 s the accepted press at 0 is more than 3 s back, but the refused one at 2 s is not.
  // Showing here proves that refused presses do not restart the wait.
  presses({2.5});
  EXPECT_EQ(layer->CallsWithCode(31).size(), 1u);
  EXPECT_EQ(layer->CallsWithCode(31)[0].param, "1");
  presses({10.0, 10.0});
  EXPECT_EQ(layer->CallsWithCode(31).size(), 1u) << "once per run";

  // A relaunch on the same data: its first accepted press shows one.
  Restart();
  // The new run needs its own layer, and the fixture's pointer must follow it, or the count below
  // would read the old record. The pointer is taken before the move empties scripted.
  auto scripted = std::make_unique<eng::ScriptedNativeLayer>();
  layer = scripted.get();
  rt().GetServices().Install<eng::NativeLayer>(std::move(scripted));
  // Opened on the same folder, so the mark saved by the first run is found again.
  prefs = &rt().GetServices().Install(std::make_unique<eng::Preferences>(data.Path()));
  presses({0.0});
  EXPECT_EQ(layer->CallsWithCode(31).size(), 1u);
}

// The clock stands still, so all three saves want the same name and the later ones take _1 and _2.
TEST_F(NativeServicesTest, AlbumPicturesAreNamedByTheSecondAndNeverOverwritten) {
  eng::testing::TempFolder album;
  layer->SetAnswer(5, album.Path().string());
  SetWallClock();
  const eng::Bytes first = {1, 2, 3}, second = {4, 5}, third = {6};
  EXPECT_EQ(YxUtils::SavePictureToSystemAlbum(first, "Princess", ".png"), (album / "20240305060708.png").string());
  EXPECT_EQ(YxUtils::SavePictureToSystemAlbum(second, "Princess", ".png"), (album / "20240305060708_1.png").string());
  EXPECT_EQ(YxUtils::SavePictureToSystemAlbum(third, "Princess", ".png"), (album / "20240305060708_2.png").string());
  const eng::Files files;
  // Reading the first file back after the later saves shows that its content was left alone.
  EXPECT_EQ(files.ReadAllBytes(album / "20240305060708.png"), first);
  EXPECT_EQ(files.ReadAllBytes(album / "20240305060708_1.png"), second);
  // Each save asks for the folder by album name, then reports the written path, then sends 34. The
  // path must be the final one, with its suffix.
  EXPECT_EQ(Sent(), (std::vector<std::string>{
                        "yx.utils.VnLibraryAndroidCore.android_callaction_retstring 5 [Princess]",
                        "yx.utils.VnLibraryAndroidCore.android_callaction_void 17 [" + (album / "20240305060708.png").string() + "]",
                        "yx.utils.VnLibraryAndroidCore.android_callaction_void 34 []",
                        "yx.utils.VnLibraryAndroidCore.android_callaction_retstring 5 [Princess]",
                        "yx.utils.VnLibraryAndroidCore.android_callaction_void 17 [" + (album / "20240305060708_1.png").string() + "]",
                        "yx.utils.VnLibraryAndroidCore.android_callaction_void 34 []",
                        "yx.utils.VnLibraryAndroidCore.android_callaction_retstring 5 [Princess]",
                        "yx.utils.VnLibraryAndroidCore.android_callaction_void 17 [" + (album / "20240305060708_2.png").string() + "]",
                        "yx.utils.VnLibraryAndroidCore.android_callaction_void 34 []",
                    }));
}

// Three ways to fail: no folder answer, a folder that does not exist, and a missing source file.
// None may announce a picture through 17 or 34.
TEST_F(NativeServicesTest, AlbumFailuresTellTheNativeLayerNothing) {
  const eng::Bytes bytes = {1};
  layer->SetAnswer(5, std::nullopt);
  EXPECT_EQ(YxUtils::SavePictureToSystemAlbum(bytes, "A", ".png"), std::nullopt);
  layer->SetAnswer(5, "/nonexistent/tiara/album");
  EXPECT_EQ(YxUtils::SavePictureToSystemAlbum(bytes, "A", ".png"), std::nullopt);
  EXPECT_EQ(YxUtils::SaveGifToSystemAlbum("/nonexistent/tiara/a.gif"), std::nullopt);
  EXPECT_TRUE(layer->CallsWithCode(17).empty());
  EXPECT_TRUE(layer->CallsWithCode(34).empty());
  // At least one error for each failed save; more are allowed.
  EXPECT_GE(log().Count(eng::LogLevel::Error), 3u);
}

TEST_F(NativeServicesTest, GifsAreCopiedIntoTheAlbumNamedAfterTheirFolder) {
  eng::testing::TempFolder source, album;
  eng::Files files;
  ASSERT_TRUE(files.CreateFolder(source / "Dance"));
  // The closing zero byte shows that the copy is binary and does not stop at a terminator.
  const eng::Bytes gif = {'G', 'I', 'F', '8', '9', 'a', 0};
  ASSERT_TRUE(files.WriteBytes(source / "Dance" / "clip.gif", gif));
  layer->SetAnswer(5, album.Path().string());
  SetWallClock(3);
  const auto written = YxUtils::SaveGifToSystemAlbum((source / "Dance" / "clip.gif").string());
  // An ASSERT, because the lines below dereference the result.
  ASSERT_TRUE(written);
  EXPECT_EQ(*written, (album / "20240305060711.gif").string());
  EXPECT_EQ(files.ReadAllBytes(*written), gif);
  // The album name is the folder holding the file, Dance, not the file's own name, clip.
  EXPECT_EQ(layer->CallsWithCode(5).at(0).param, "Dance");
}

}  // namespace
