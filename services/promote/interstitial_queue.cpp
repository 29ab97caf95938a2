/*
 * Holds records in arrival order and moves one at a time from the front of the deque into
 * _currentInterstitial, where it stays until ClearCurrent or a recycling pass removes it.
 * Readiness is decided on that current item: a video asks the isCached callback, anything else is
 * ready at once. The queries are not passive, since asking can take an item out, reorder the queue
 * and start downloads.
 */
#include "services/promote/interstitial_queue.h"

#include "services/promote/promote_g.h"
#include "services/promote/promote_log.h"

namespace MoreGame {
namespace {

bool IsVideo(const InterstitialDataModel& record) { return record.materialType == "vid"; }

}  // namespace

void InterstitialQueue::Enqueue(InterstitialDataModel record) {
  auto item = std::make_shared<InterstitialDataModel>(std::move(record));
  CacheVideo(*item);
  mInterstitialData.push_back(std::move(item));
}

void InterstitialQueue::CacheVideo(InterstitialDataModel& record) {
  if (!IsVideo(record)) return;
  // The test comes before the increment: the first four calls see counts 0 to 3, and the fifth
  // sees 4 and marks the item. The count rises even when the video is already cached and no
  // download starts.
  if (record.triedCount >= 4) record.willDrop = true;
  ++record.triedCount;
  const std::string& url = record.materialsVid.vid;
  if (!video_.isCached(url)) video_.startDownload(url);
}

// Repeated calls return the same item; a new one is taken from the queue only when the current
// place is empty.
InterstitialQueue::Item InterstitialQueue::currentInterstitial() {
  if (!_currentInterstitial && !mInterstitialData.empty()) {
    _currentInterstitial = mInterstitialData.front();
    mInterstitialData.pop_front();
    if (_currentInterstitial->willDrop) {
      PromoteLog::Log("INTERSTITIAL: video cache failed, tried 3 times");
      _currentInterstitial.reset();
      if (!mInterstitialData.empty()) {
        _currentInterstitial = mInterstitialData.front();
        mInterstitialData.pop_front();
      }
    }
  }
  return _currentInterstitial;
}

bool InterstitialQueue::isInterstitialReady() {
  if (mInterstitialData.empty() && !_currentInterstitial) {
    PromoteLog::Log("INTERSTITIAL: count==0  <----" + G::AD_URL_INTERSITIAL());
    return false;
  }
  Item item = currentInterstitial();
  // Each pass recycles one item to the back; it ends at the first item seen twice.
  while (item) {
    if (!IsVideo(*item) || video_.isCached(item->materialsVid.vid)) return true;
    PromoteLog::Log("INTERSTITIAL: recycle not cached data");
    CacheVideo(*item);
    item->isRecycled = true;
    mInterstitialData.push_back(item);
    _currentInterstitial.reset();
    item = currentInterstitial();
    // With two uncached videos A and B, A goes to the back, then B, and A comes up again with its
    // flag set, which ends the pass. The waiting items' flags are cleared so that a later call can
    // go round again; without the flag the loop would spin while downloads run.
    if (item && item->isRecycled) {
      for (const Item& waiting : mInterstitialData) waiting->isRecycled = false;
      PromoteLog::Log("INTERSTITIAL: video not cached");
      return false;
    }
  }
  return false;
}

bool InterstitialQueue::isIntertitialVideo() {
  const Item item = currentInterstitial();
  return item && IsVideo(*item);
}

std::optional<DisplayInterstitialModel> InterstitialQueue::GetInterstitialDisplayModel() {
  if (!isInterstitialReady()) return std::nullopt;
  // A true result above guarantees that a current item is set. It is only copied from, so the same
  // item is offered again until ClearCurrent.
  const InterstitialDataModel& item = *_currentInterstitial;
  DisplayInterstitialModel model;
  model.videoUrl = item.materialsVid.vid;
  model.gameName = item.appName;
  model.gameDesc = item.materialsVid.desc;
  model.gameIconUrl = item.icon;
  model.videoSkipDelay = item.videoJumpDelay;
  model.isShowSkip = item.isVideoSkip;
  model.bgUrl = item.materialsVid.pic;
  model.appLink = item.appLink;
  model.packageName = item.appId;
  model.pictureId = item.materialsPic.pic;
  model.pictureName = item.materialsPic.pic;
  model.videoName = item.materialsVid.name;
  model.videoId = item.materialsVid.vid;
  return model;
}

}  // namespace MoreGame
