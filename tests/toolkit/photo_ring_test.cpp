// The game's photo ring: the next slot is written and the ring advances; a failed write
// keeps its slot.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "engine/platform/files.h"
#include "framework/game_progress_data.h"
#include "tests/toolkit/toolkit_fixture.h"
#include "toolkit/photo_ring.h"

namespace {

// Points the file service at the test's own data folder, then sets the stored photo index by hand
// and calls SavePhotoToRing. Each test compares the returned number with the index left in
// GameProgressData and the file on disk. A good save returns the new index, a failed one -1.
class PhotoRing : public toolkit_test::ToolkitTest {
 protected:
  PhotoRing() {
    eng::Folders folders;
    folders.data = data.Path();
    rt().GetServices().Install(std::make_unique<eng::Files>(folders));
  }
};

TEST_F(PhotoRing, TheLastSlotIsWrittenAndTheRingComesRound) {
  GameProgressData::SetPhotoIndex(7);
  // The file is named after the old index, 7, while the return is the index after it, which wraps
  // to 0.
  EXPECT_EQ(SavePhotoToRing(stamp.Get()), 0);
  EXPECT_TRUE(eng::Files().Exists(data / "SavedPhoto7.png"));
  EXPECT_EQ(GameProgressData::PhotoIndex(), 0);
  EXPECT_TRUE(log().Contains(eng::LogLevel::Info, "Saved Successfully:"));
  EXPECT_EQ(SavePhotoToRing(stamp.Get()), 1);
  EXPECT_TRUE(eng::Files().Exists(data / "SavedPhoto0.png"));
}

TEST_F(PhotoRing, AFailedSaveIsAnErrorAndKeepsItsSlot) {
  GameProgressData::SetPhotoIndex(3);
  EXPECT_EQ(SavePhotoToRing(nullptr), -1);
  EXPECT_EQ(GameProgressData::PhotoIndex(), 3);
  EXPECT_TRUE(log().Contains(eng::LogLevel::Error, "SavedPhoto3.png was not saved"));

  std::filesystem::create_directories(data / "SavedPhoto3.png");  // a folder where the file goes
  // The texture is valid here, so the failure comes from the write alone.
  EXPECT_EQ(SavePhotoToRing(stamp.Get()), -1);
  EXPECT_EQ(GameProgressData::PhotoIndex(), 3);
}

}  // namespace
