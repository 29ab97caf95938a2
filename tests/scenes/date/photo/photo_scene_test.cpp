// The photo scene: the seven frames in turn, the wide-screen stretch, the camera pan with
// its clamp and release snap, one photo for two quick taps, one file for two saves of one
// preview, and a frame that cannot hold the picture.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/res/instantiate.h"
#include "framework/storage/game_progress_data.h"
#include "tests/scenes/date/photo/photo_fixture.h"

namespace {

using photo_testing::PhotoTest;

// The frames under "UI Root", by name.
std::vector<std::string> FrameObjects(eng::Runtime& rt) {
  std::vector<std::string> names;
  // The prefix matches both the unnumbered frame and the numbered ones. Inactive children count
  // too, which matters because a new frame is still switched off when the test lists it.
  for (eng::Object* child : rt.Find("UI Root")->Children())
    if (child->GetName().starts_with("SnapshotWaterMark")) names.push_back(child->GetName());
  return names;
}

TEST_F(PhotoTest, FramesRunOneToSevenAndAgainFromOne) {
  EXPECT_EQ(FrameObjects(rt()), std::vector<std::string>{"SnapshotWaterMark"}) << "the generic frame of the scene base";
  // Nine calls for seven frames, so the eighth must wrap to 1 and the ninth shows that the count
  // goes on from there.
  const std::vector<int> expected = {1, 2, 3, 4, 5, 6, 7, 1, 2};
  for (int n : expected) {
    scene->AutoInitPhotoWatermark();
    Frames(1);
    // Comparing the whole list also proves that the previous frame is gone: a leftover would make
    // it two names long.
    EXPECT_EQ(FrameObjects(rt()), std::vector<std::string>{"SnapshotWaterMark" + std::to_string(n)});
    EXPECT_FALSE(rt().Find("UI Root")->FindChild("SnapshotWaterMark" + std::to_string(n))->ActiveSelf());
  }
}

TEST_F(PhotoTest, OnlyScreensWiderThanOnePointFourStretchFramesOneThreeAndFour) {
  struct Case {
    int frame;
    float ratio;
    std::vector<std::pair<std::string, float>> scales;  // part -> its x scale afterwards
  };
  // About 1.78, 1.33 and exactly 1.4. The last pins the limit as exclusive: at 1.4 itself nothing
  // is stretched.
  const float wide = 1920.0f / 1080.0f, classic = 1024.0f / 768.0f, edge = 1400.0f / 1000.0f;
  const std::vector<Case> cases = {
      {1, wide, {{"Sides/Ribbon", 1.35f}, {"Top/Band", 1}}},
      {2, wide, {{"Top/Band", 1}, {"Sides/Ribbon", 1}}},
      {3, wide, {{"Top/Band", 2.4f}, {"Bottom/Band", 1}}},
      {4, wide, {{"Top/Band", 2.4f}, {"Bottom/Band", 2.4f}, {"Sides/Ribbon", 1}}},
      {5, wide, {{"Top/Band", 1}}},
      {1, classic, {{"Sides/Ribbon", 1}}},
      {4, classic, {{"Top/Band", 1}, {"Bottom/Band", 1}}},
      {1, edge, {{"Sides/Ribbon", 1}}},
      {3, edge, {{"Top/Band", 1}}},
      {4, edge, {{"Top/Band", 1}, {"Bottom/Band", 1}}},
  };
  for (const Case& c : cases) {
    // Each case stretches a new instance, so no scale carries over from the case before.
    eng::Object* frame = eng::Instantiate(rt(), std::string(PhotoScene::kFramePrefix) + std::to_string(c.frame));
    ASSERT_NE(frame, nullptr);
    PhotoScene::StretchFrame(frame, c.frame, c.ratio);
    for (const auto& [part, x] : c.scales) {
      eng::Object* o = frame;
      // Walks the path one name at a time: "Sides/Ribbon" gives "Sides", then "Ribbon". With no
      // slash left, substr takes the whole remainder and the empty rest ends the loop.
      for (std::string rest = part; !rest.empty();) {
        const auto slash = rest.find('/');
        o = o->FindChild(rest.substr(0, slash));
        rest = slash == std::string::npos ? "" : rest.substr(slash + 1);
      }
      EXPECT_FLOAT_EQ(o->GetTransform().LocalScale().x, x) << "frame " << c.frame << " ratio " << c.ratio << " " << part;
      EXPECT_FLOAT_EQ(o->GetTransform().LocalScale().y, 1.0f);
    }
    rt().DestroyImmediate(frame);
  }
}

TEST_F(PhotoTest, APanIsClampedAndSnapsBackFromTheEdgeOnly) {
  eng::Object* camera = rt().Find("Art/Camera");
  const eng::Vec3 start = camera->GetTransform().Position();
  struct Case {
    float delta;      // one drag step, in UI units
    float held;       // where the pan target stands before the release
    float released;   // where the camera ends up
  };
  // A UI unit moves the target by -0.001: -2650 gives 2.65, while -5000 would give 5 and is
  // clamped to 2.8. Only a target at the clamp is pulled in to 2.3 on release; 2.65 lies beyond
  // 2.3 and still stays.
  const std::vector<Case> cases = {{-5000, 2.8f, 2.3f}, {5000, -2.8f, -2.3f}, {-2650, 2.65f, 2.65f}, {900, -0.9f, -0.9f}};
  for (const Case& c : cases) {
    // Back to the first position, since the half-way check below measures from start.x.
    camera->GetTransform().SetPosition(start);
    scene->OnTouchSelfBegin(nullptr);
    // The 40 units of vertical drag must have no effect; the y check at the end of the case relies
    // on this.
    EXPECT_FALSE(scene->OnMoveSelf(nullptr, eng::Vec2(c.delta, 40.0f)));
    EXPECT_FLOAT_EQ(scene->TouchCamera().x, c.held);
    Wait(0.5f);  // both glides are linear: half-way at half time (within a frame)
    EXPECT_NEAR(camera->GetTransform().Position().x, (start.x + c.held) / 2, 0.07f) << "delta " << c.delta;
    // 1.1 s in all, just past the end of the 1 s glide.
    Wait(0.6f);
    EXPECT_NEAR(camera->GetTransform().Position().x, c.held, 1e-3f);
    EXPECT_TRUE(scene->OnTouchSelfEnd(nullptr));
    // The release glide takes 0.5 s, so this is its middle and the next wait runs past its end.
    Wait(0.25f);
    EXPECT_NEAR(camera->GetTransform().Position().x, (c.held + c.released) / 2, 0.07f) << "delta " << c.delta;
    Wait(0.35f);
    const eng::Vec3 end = camera->GetTransform().Position();
    EXPECT_NEAR(end.x, c.released, 1e-3f) << "delta " << c.delta;
    EXPECT_NEAR(end.y, start.y, 1e-4f);
    EXPECT_NEAR(end.z, start.z, 1e-4f);
  }
}

TEST_F(PhotoTest, TwoTapsWithinTheDelayGiveOnePhotoAndOneSaveKeepsItsSlot) {
  const std::size_t mark = Mark();
  scene->OnClickTakePhoto();
  Wait(0.1f);
  // The second tap comes 0.1 s after the first, while that photo is still pending. It must neither
  // take another photo nor move on to frame 2.
  scene->OnClickTakePhoto();
  Wait(1.0f);
  int photos = 0;
  for (int code : NativeCodes(mark)) photos += code == 43;
  EXPECT_EQ(photos, 1);
  EXPECT_EQ(scene->FrameNumber(), 1);

  scene->OnSnapshotClickSave();
  scene->OnSnapshotClickSave();
  EXPECT_TRUE(std::filesystem::exists(data() / "SavedPhoto0.png"));
  EXPECT_FALSE(std::filesystem::exists(data() / "SavedPhoto1.png"));
  // The index moves on once for the two saves, so the next photo would get slot 1.
  EXPECT_EQ(GameProgressData::PhotoIndex(), 1);
}

TEST_F(PhotoTest, AFrameWithoutItsTextureIsLoggedAndThePlainPhotoStillShows) {
  scene->AutoInitPhotoWatermark();
  eng::Object* frame = rt().Find("UI Root")->FindChild("SnapshotWaterMark1");
  // Removed at once, so the capture below already finds the frame without it.
  rt().DestroyImmediate(frame->FindDescendant("Texture"));
  const std::size_t mark = Mark();
  scene->CaptureIntoFrame();
  Wait(0.5f);
  EXPECT_TRUE(Logged("Error Watermark Template!"));
  int photos = 0;
  for (int code : NativeCodes(mark)) photos += code == 43;
  EXPECT_EQ(photos, 1) << "the photo is still shown";
  // Find returns null for an inactive object, so a mask that is not found counts as switched off.
  EXPECT_FALSE(rt().Find("Event Mask") && rt().Find("Event Mask")->ActiveSelf()) << "touches are allowed again";
  scene->OnSnapshotClickSave();
  EXPECT_TRUE(std::filesystem::exists(data() / "SavedPhoto0.png"));
}

}  // namespace
