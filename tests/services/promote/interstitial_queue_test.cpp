// The interstitial queue on its own: download starts counted, the drop mark, the empty queue
// and the kinds of the current item.
#include <gtest/gtest.h>

#include <set>

#include "engine/testing/engine_test.h"
#include "services/promote/interstitial_queue.h"
#include "services/promote/promote_log.h"

namespace {

using namespace MoreGame;

InterstitialDataModel Item(const std::string& id, const std::string& type) {
  InterstitialDataModel record;
  record.appId = id;
  record.materialType = type;
  if (type == "vid") record.materialsVid.vid = "http://v/" + id + ".mp4";
  if (type == "pic") record.materialsPic.pic = "http://p/" + id + ".png";
  return record;
}

class InterstitialQueueTest : public eng::testing::EngineTest {
 protected:
  // The flag is static and outlasts the fixture, so the destructor turns it off again for the
  // tests that follow.
  InterstitialQueueTest() { PromoteLog::isPromoteLogEnabled = true; }
  ~InterstitialQueueTest() override { PromoteLog::isPromoteLogEnabled = false; }

  std::set<std::string> cached;
  std::vector<std::string> started;
  // The first callback answers whether a video is cached; the second just records the address, so
  // a download started here never finishes. Both reach members through `this`, so `cached` and
  // `started` are declared before the queue.
  InterstitialQueue queue{{[this](const std::string& url) { return cached.contains(url); },
                           [this](const std::string& url) { started.push_back(url); }}};
};

TEST_F(InterstitialQueueTest, TheFifthDownloadStartMarksTheItemAndItIsSkippedAtTheFront) {
  queue.Enqueue(Item("v", "vid"));
  queue.Enqueue(Item("p", "pic"));
  InterstitialDataModel& video = *queue.Items().front();
  // Enqueue() made the first start, so the count begins at 2: three calls bring triedCount to 4,
  // and the call after the loop makes it 5 and sets willDrop.
  for (int start = 2; start <= 4; ++start) {
    queue.CacheVideo(video);
    EXPECT_FALSE(video.willDrop) << "start " << start;
  }
  queue.CacheVideo(video);
  EXPECT_TRUE(video.willDrop);
  EXPECT_EQ(video.triedCount, 5);
  EXPECT_EQ(started.size(), 5u);
  const auto current = queue.currentInterstitial();
  ASSERT_NE(current, nullptr);
  EXPECT_EQ(current->appId, "p");
  EXPECT_TRUE(log().Contains("PROMOTE: INTERSTITIAL: video cache failed, tried 3 times"));
  EXPECT_FALSE(queue.isIntertitialVideo());
  EXPECT_TRUE(queue.isInterstitialReady());
  EXPECT_EQ(queue.GetInterstitialDisplayModel()->pictureId, "http://p/p.png");
}

TEST_F(InterstitialQueueTest, EmptyPictureAndCachedVideo) {
  EXPECT_FALSE(queue.isInterstitialReady());
  EXPECT_TRUE(log().Contains("PROMOTE: INTERSTITIAL: count==0  <----"));
  EXPECT_FALSE(queue.isIntertitialVideo());
  EXPECT_EQ(queue.currentInterstitial(), nullptr);

  cached.insert("http://v/v.mp4");
  queue.Enqueue(Item("v", "vid"));
  EXPECT_TRUE(started.empty()) << "a cached video is not fetched again";
  EXPECT_TRUE(queue.isInterstitialReady());
  EXPECT_TRUE(queue.isIntertitialVideo());
  // The checks above took the video out of the queue as the current item, so clearing that leaves
  // nothing to show.
  queue.ClearCurrent();
  EXPECT_FALSE(queue.isInterstitialReady());
}

}  // namespace
