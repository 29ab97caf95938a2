// The promotion caches in a data folder whose "more_game" folder is a link leading out of it:
// nothing is written there.

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/render/texture.h"
#include "engine/testing/temp_folder.h"
#include "services/promote/icon_cache.h"
#include "services/promote/video_cache.h"
#include "tests/services/promote/promote_test_util.h"

namespace {

namespace fs = std::filesystem;
using MoreGame::IconCache;
using MoreGame::VideoCache;

class LinkedFolders : public promote_test::PromoteTest {};

TEST_F(LinkedFolders, NoIconOrVideoFolderIsWrittenThroughALinkLeadingOutOfTheDataFolder) {
  eng::testing::TempFolder outside;
  fs::create_directory_symlink(outside.Path(), data / IconCache::kFolder);
  IconCache& icons = Manager()->Icons();
  const eng::Texture2D* picture = eng::Texture2D::Create(rt(), 8, 2);
  EXPECT_TRUE(icons.Store(*picture, "http://h/a.png").empty());
  EXPECT_FALSE(VideoCache::IsCached("http://h/v.mp4"));  // makes its folder when it can
  EXPECT_TRUE(fs::is_empty(outside.Path()));
  EXPECT_TRUE(log().Contains(eng::LogLevel::Error, "resolves outside the data folder"));
}

}  // namespace
