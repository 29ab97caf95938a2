#pragma once
// The own interstitials waiting to be shown, and the one taken out and offered next. A video
// item is ready only once its file is cached; one that is not goes back to the end of the
// queue, its download restarted, and the fifth start of a download marks the item to be
// dropped when it comes to the front.

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "services/promote/promote_models.h"

namespace MoreGame {

class InterstitialQueue {
 public:
  using Item = std::shared_ptr<InterstitialDataModel>;
  struct Video {
    std::function<bool(const std::string& url)> isCached;
    std::function<void(const std::string& url)> startDownload;
  };

  explicit InterstitialQueue(Video video) : video_(std::move(video)) {}

  // Appends a record of the ad-management reply; a video record starts its download.
  void Enqueue(InterstitialDataModel record);
  // Waiting items; the current one does not count.
  std::size_t Count() const { return mInterstitialData.size(); }
  const std::deque<Item>& Items() const { return mInterstitialData; }

  // Counts a download start; the fifth marks the item willDrop.
  void CacheVideo(InterstitialDataModel& record);

  Item currentInterstitial();
  void ClearCurrent() { _currentInterstitial.reset(); }
  bool isInterstitialReady();
  bool isIntertitialVideo();
  std::optional<DisplayInterstitialModel> GetInterstitialDisplayModel();

 private:
  Video video_;
  std::deque<Item> mInterstitialData;
  Item _currentInterstitial;
};

}  // namespace MoreGame
