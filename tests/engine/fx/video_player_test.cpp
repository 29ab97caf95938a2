// The headless video player: opening through the runtime's video library, the length
// known after one step, playback on real time, end and error events.

#include <gtest/gtest.h>

#include "engine/fx/fx_system.h"
#include "engine/fx/video_player.h"
#include "engine/testing/engine_test.h"

namespace eng {
namespace {

// Plays videos that exist only as library entries of a length or an error code, with no picture or
// file behind them. SetUp adds one good and one broken entry, then turns the player's three events
// into text so that tests can compare their order and number. A path is set, Play or Prepare asks
// for it to be opened, the first Step opens it, and later steps move the time. Changing the path
// drops whatever was known about the previous video.
class VideoTest : public testing::EngineTest {
 protected:
  void SetUp() override {
    FxSystem::Of(rt()).Videos().Add("more_game/video/a1.mp4", 12700);
    FxSystem::Of(rt()).Videos().AddBroken("more_game/video/bad.mp4", 3);
    player = rt().CreateObject("MovieTexture")->AddComponent<VideoPlayer>();
    player->Prepared().Add([this](VideoPlayer& p) { events.push_back("prepared " + std::to_string(p.LengthMs())); });
    player->Ended().Add([this](VideoPlayer& p) { events.push_back("end " + std::to_string(p.Time())); });
    player->Failed().Add([this](VideoPlayer&, int code) { events.push_back("error " + std::to_string(code)); });
  }
  VideoPlayer* player = nullptr;
  std::vector<std::string> events;
};

TEST_F(VideoTest, TheLengthIsKnownAfterOneStepThenItPlaysToTheEnd) {
  player->SetPath("more_game/video/a1.mp4");
  player->Play();
  EXPECT_EQ(player->LengthMs(), 0);
  EXPECT_FALSE(player->IsPrepared());
  // This step is spent on opening, so its 0.5 s does not count towards the playing time.
  player->Step(0.5f);
  EXPECT_EQ(player->LengthMs(), 12700);
  EXPECT_FLOAT_EQ(player->Length(), 12.7f);
  EXPECT_TRUE(player->IsPrepared());
  EXPECT_TRUE(player->IsPlaying());
  EXPECT_FLOAT_EQ(player->Time(), 0);
  // 25 steps of 0.5 s reach 12.5 s. One more would give 13.0, so the time is held at the length of
  // 12.7 s.
  for (int i = 0; i < 25; ++i) player->Step(0.5f);
  EXPECT_TRUE(player->IsPlaying());
  EXPECT_FLOAT_EQ(player->Time(), 12.5f);
  player->Step(0.5f);
  EXPECT_FALSE(player->IsPlaying());
  EXPECT_FLOAT_EQ(player->Time(), 12.7f);
  // A step after the end must not raise the end event again.
  player->Step(0.5f);
  EXPECT_EQ(events, (std::vector<std::string>{"prepared 12700", "end 12.700000"}));

  player->Play();  // after the end: from the start
  EXPECT_FLOAT_EQ(player->Time(), 0);
  EXPECT_TRUE(player->IsPlaying());
}

TEST_F(VideoTest, UnknownAndBrokenFilesRaiseTheErrorEvent) {
  struct Case {
    const char* path;
    int code;
  };
  for (Case c : {Case{"more_game/video/none.mp4", VideoPlayer::kErrorNotFound}, Case{"more_game/video/bad.mp4", 3}}) {
    SCOPED_TRACE(c.path);
    events.clear();
    // The player is used for both cases, so setting a path also has to forget the error of the
    // case before.
    player->SetPath(c.path);
    player->Play();
    player->Step(0.1f);
    EXPECT_EQ(events, (std::vector<std::string>{"error " + std::to_string(c.code)}));
    EXPECT_EQ(player->ErrorCode(), c.code);
    EXPECT_FALSE(player->IsPrepared());
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_EQ(player->LengthMs(), 0);
    EXPECT_TRUE(log().Contains(LogLevel::Error, std::string("VideoPlayer on MovieTexture: cannot open \"") + c.path));
    // A failed opening is not tried again on later steps, which keeps the event and the log to one
    // report.
    player->Step(0.1f);
    EXPECT_EQ(events.size(), 1u);  // once
  }
}

TEST_F(VideoTest, PauseStopLoopAndMute) {
  player->SetPath("more_game/video/a1.mp4");
  player->Prepare();
  player->Step(0.1f);
  EXPECT_FALSE(player->IsPlaying());  // prepared only
  player->Play();
  player->Step(2.0f);
  player->Pause();
  player->Step(2.0f);
  EXPECT_FLOAT_EQ(player->Time(), 2.0f);
  EXPECT_TRUE(player->IsPaused());
  player->Play();
  player->Step(1.0f);
  EXPECT_FLOAT_EQ(player->Time(), 3.0f);
  // Stop rewinds but keeps the video open, so the next Play needs no opening step and each second
  // below counts.
  player->Stop();
  EXPECT_FLOAT_EQ(player->Time(), 0);
  EXPECT_TRUE(player->IsPrepared());

  player->SetLooping(true);
  player->SetMute(true);
  player->Play();
  // The passes end at 12.7 and 25.4 s, and each raises the end event although playback goes on. 27
  // - 25.4 leaves 1.6 s in the third pass.
  for (int i = 0; i < 27; ++i) player->Step(1.0f);  // two loop points
  EXPECT_TRUE(player->IsPlaying());
  EXPECT_NEAR(player->Time(), 27 - 2 * 12.7f, 1e-3f);
  // Only entries that start with "end" are counted, as the list also holds the prepared event.
  EXPECT_EQ(std::count_if(events.begin(), events.end(), [](const std::string& e) { return e.rfind("end", 0) == 0; }),
            2);
  EXPECT_TRUE(player->Mute());
}

TEST_F(VideoTest, APathFromContentPlaysByItselfOnRealTime) {
  VideoPlayer* movie = nullptr;
  {
    Runtime::ConstructionScope scope(rt());
    movie = rt().CreateObject("TV")->AddComponent<VideoPlayer>();
    // A path set while the object is under construction starts playback without a call to Play,
    // once the scope has closed.
    movie->SetPath("more_game/video/a1.mp4");
  }
  clock().SetTimeScale(0);
  Frames(1);  // opened
  EXPECT_TRUE(movie->IsPlaying());
  // Sixty frames are one second of real time, which the clock scale of 0 does not slow down.
  Frames(60);
  EXPECT_NEAR(movie->Time(), 1.0f, 1e-3f);

  movie->SetPath("more_game/video/other.mp4");
  EXPECT_FALSE(movie->IsPlaying());
  EXPECT_FALSE(movie->IsPrepared());
  EXPECT_EQ(movie->LengthMs(), 0);
}

TEST_F(VideoTest, TheLibraryRefusesBadEntries) {
  VideoLibrary& videos = FxSystem::Of(rt()).Videos();
  videos.Add("x.mp4", -5);
  // Code 0 is refused for a broken file, and a refused entry is not stored, so Find gives null.
  videos.AddBroken("y.mp4", 0);
  EXPECT_EQ(videos.Find("x.mp4"), nullptr);
  EXPECT_EQ(videos.Find("y.mp4"), nullptr);
  EXPECT_TRUE(log().Contains(LogLevel::Error, "video x.mp4: the length must be 0 ms or more"));
  EXPECT_TRUE(log().Contains(LogLevel::Error, "video y.mp4: a broken file needs an error code other than 0"));
}

}  // namespace
}  // namespace eng
