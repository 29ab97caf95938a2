// Skeletons and movies as content: a skeleton animation and a video player named in a
// template play what their files hold; faulty files are faults naming the file and pointer.

#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "engine/fx/fx_assets.h"
#include "engine/fx/fx_types.h"
#include "engine/fx/skeleton_animation.h"
#include "engine/fx/video_player.h"
#include "engine/res/check_content.h"
#include "engine/res/instantiate.h"
#include "engine/res/resources.h"
#include "engine/testing/engine_test.h"
#include "engine/testing/temp_folder.h"

namespace eng {
namespace {

// Gives each test its own content folder with one skeleton, one movie and a template for each.
// Templates name the files by their path under the root, without the ending.
class FxAssetsTest : public testing::EngineTest {
 protected:
  FxAssetsTest() {
    // The component types come first, because the templates refer to them by name when they are
    // instantiated.
    RegisterFxTypes(rt().Types());
    Write("Skeletons/finger.skeleton.json", R"({"animations": [{"name": "animation", "duration": 1.5}]})");
    Write("Movies/Intro.video.json", R"({"length": 2.5})");
    Write("Props/Finger.template.json",
          R"({"name": "finger", "components": [{"type": "SkeletonAnimation", "skeletonData": "Skeletons/finger",
              "animationName": "animation", "loop": true}]})");
    // The path names a file that is never written, so an attempt to open it could show up as an
    // error code.
    Write("Props/Tv.template.json",
          R"({"name": "MovieTexture", "components": [{"type": "VideoPlayer", "clip": "Movies/Intro",
              "path": "not/read.mp4"}]})");
    Resources::Of(rt()).SetRoot(content.Path());
    RegisterFxKinds(Resources::Of(rt()));
  }
  void Write(const std::string& file, const std::string& text) {
    // A file stream does not create missing folders. The temporary stream below closes at the end
    // of its statement, so the text is on disk when Write returns.
    std::filesystem::create_directories((content / file).parent_path());
    std::ofstream(content / file) << text;
  }
  testing::TempFolder content;
};

TEST_F(FxAssetsTest, ATemplatesSkeletonStartsItsAnimationAndCompletesOnItsDuration) {
  Object* finger = Instantiate(rt(), "Props/Finger");
  ASSERT_NE(finger, nullptr);
  auto* player = finger->GetComponent<SkeletonAnimation>();
  ASSERT_NE(player->Data(), nullptr);
  EXPECT_EQ(player->Data()->Path(), "Skeletons/finger");
  EXPECT_EQ(player->AnimationName(), "animation");
  int completions = 0;
  player->Completed().Add([&](const TrackEntry&) { ++completions; });
  // The animation loops every 1.5 seconds, so 3.1 seconds pass its end at 1.5 and 3.0; the third
  // would come at 4.5.
  Advance(3.1f);
  EXPECT_EQ(completions, 2);
  player->SetAnimationName("");
  EXPECT_EQ(player->AnimationName(), "");
}

TEST_F(FxAssetsTest, AMovieOfTheContentPlaysForItsLengthThenEnds) {
  Object* tv = Instantiate(rt(), "Props/Tv");
  ASSERT_NE(tv, nullptr);
  auto* movie = tv->GetComponent<VideoPlayer>();
  int ended = 0;
  movie->Ended().Add([&](VideoPlayer&) { ++ended; });
  Frames(2);
  EXPECT_TRUE(movie->IsPlaying()) << "it plays on awake";
  EXPECT_EQ(movie->LengthMs(), 2500);
  // Together with the two frames before, this passes the 2.5 second length. The movie does not
  // loop, so it ends once.
  Advance(2.6f);
  EXPECT_EQ(ended, 1);
  EXPECT_FALSE(movie->IsPlaying());
  EXPECT_EQ(movie->ErrorCode(), 0) << "the path is not opened when a clip is given";
}

TEST_F(FxAssetsTest, FaultyFilesAreFaultsNamingTheirPointers) {
  Write("Skeletons/twice.skeleton.json",
        R"({"animations": [{"name": "a", "duration": 1}, {"name": "a", "duration": 2}]})");
  // The duration is negative too, yet only the unknown member is expected as a fault.
  Write("Skeletons/odd.skeleton.json", R"({"animations": [{"name": "b", "duration": -1, "loop": true}]})");
  Write("Movies/Long.video.json", R"({"length": -3})");
  const std::set<std::string> expected = {
      "Movies/Long.video.json#/length: a length is 0 to 86400 seconds",
      "Skeletons/odd.skeleton.json#/animations/0/loop: an animation has no member \"loop\"",
      "Skeletons/twice.skeleton.json#/animations: skeleton Skeletons/twice, animation \"a\": the name is used twice",
  };
  // A set makes the order of the faults irrelevant. Comparing it whole also proves that the good
  // files written by the fixture add none.
  std::set<std::string> found;
  for (const ContentFault& f : CheckContent(content.Path(), rt())) found.insert(f.ToString());
  EXPECT_EQ(found, expected);
}

}  // namespace
}  // namespace eng
