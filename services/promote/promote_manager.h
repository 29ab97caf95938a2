#pragma once
// MoreGame::PromoteManager: the one cross-promotion manager of the run, a component on the
// application object. Its work loop fetches the entry icons until the promotion service has
// answered, keeps up to two own interstitials queued, waits 10 s and sends up to five stored
// reports, for as long as it lives. Around it: the icon and video caches in <data>/more_game/,
// random icons for the embedded more-games icon, the interstitial queue, and the report log.
//
// Without a configured service host (PromoteHosts) the loop logs once that promotion is off
// and sends nothing.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/app/singleton.h"
#include "services/json/json_object.h"
#include "services/promote/icon_cache.h"
#include "services/promote/interstitial_queue.h"
#include "services/promote/promote_log.h"
#include "services/promote/promote_models.h"

namespace MoreGame {

class PromoteManager : public ComponentSingleton<PromoteManager>, public PromoteLog {
  ENG_COMPONENT(PromoteManager, ComponentSingleton<PromoteManager>)

 public:
  static constexpr const char* CACHE_KEY = IconCache::CACHE_KEY;
  static constexpr const char* kSessionKey = "session_id";
  static constexpr const char* kDefaultIcon = "vnmoregame_button_default";
  static constexpr const char* kDefaultIconsFolder = "moregame/defaulticons/";
  static constexpr const char* kPromoteOffMessage =
      "PromoteManager: no cross-promotion host is configured; promotion is off and nothing is sent";
  static constexpr int kMaxQueued = 2;

  // The page data (filled by nothing in this edition; the more-games page reads it).
  static inline std::optional<MoreGameDataModel> mMoreGameData;

  // Starts the work loop once.
  void DoInit();

  bool IsEntryDataReady() const;
  bool isMoreGameEnabled() const { return IsEntryDataReady(); }
  const std::optional<std::vector<MoreGameEntryData>>& EntryList() const { return mMoreGameEntryDataList; }
  bool isMoreGameEntryDataFetchFinished() const { return isMoreGameEntryDataFetchFinished_; }
  std::function<void(bool)> OnMoreGameEntryDataFinished;

  // A random promoted game to show; never empty (the settings' promoted game or the default
  // icon stand in). The textures stay the manager's.
  DisplayModel GetRandomIcon(bool isSelfFetchEnable = false);
  std::optional<DisplayModel> GetEntryTexAction();
  std::optional<DisplayModel> GetRandomDefault();
  std::optional<DisplayModel> GetTexAction();
  DisplayModel GetInterstitialInfo() const { return {}; }

  // The cached picture while valid; else none and a download starts (one per address).
  // With isForFetching the cache is skipped. The texture stays the manager's.
  eng::Texture2D* GetTexture(const std::string& url, bool isForFetching = false);
  // Stores a downloaded picture in the icon cache; with isDisposeTex the texture goes at once.
  void OnTextureFetched(eng::Texture2D* t, const std::string& url, bool isDisposeTex = true);
  // Writes the picture of the address into the cache folder; the full path, or empty.
  std::string SaveImage(eng::Texture2D* texture, const std::string& url, bool disposeTex = true);
  IconCache& Icons() { return icons_; }

  bool isInterstitialReady() { return queue_.isInterstitialReady(); }
  std::shared_ptr<InterstitialDataModel> currentInterstitial() { return queue_.currentInterstitial(); }
  void ClearCurrentInterstitial() { queue_.ClearCurrent(); }
  bool isIntertitialVideo() { return queue_.isIntertitialVideo(); }
  std::optional<DisplayInterstitialModel> GetInterstitialDisplayModel() {
    return queue_.GetInterstitialDisplayModel();
  }
  InterstitialQueue& Interstitials() { return queue_; }
  // Reads an ad-management reply into the queue (act 0 logs its message).
  void OnInterstitialReply(const JSONObject& reply, const std::string& requestJson);

  static std::string GetVideoFullLocalPath(const std::string& url);
  static std::string GetVideoShortLocalPath(const std::string& url);

  static void ReportAd(const std::string& promoteAppId, const std::string& actionType, const std::string& pictureId,
                       const std::string& adSource, const std::string& adShowType, const std::string& adLocation,
                       const std::string& entranceSource, const std::string& videoName, const std::string& videoId,
                       const std::string& pictureName);
  static void InitReportLog();
  static void SaveReportLog();

  std::vector<DisplayModel> GetBanners();
  std::vector<DisplayModel> GetTables();
  static bool isChinese();
  int sessionId();
  std::string sessionFlag() { return std::to_string(sessionId()); }
  void PlayClickSound() {}

  // The request bodies as they are sent.
  static std::string EntryRequestJson();
  static std::string InterstitialRequestJson();

 protected:
  void Init() override { DoInit(); }
  void OnStart() override;
  void OnPause(bool paused) override;
  void OnDestroy() override;

 private:
  eng::Routine DoWork();
  eng::Routine PreloadImages();
  eng::Routine Download(std::string url);
  eng::Routine DownloadVideo(std::string url);
  void OnEntryReply(const MoreGameEntryDataResponseModel& reply);
  eng::Texture2D* DefaultIcon();
  DisplayModel ModelOf(const MoreGameBaseItem& item);

  IconCache icons_;
  InterstitialQueue queue_{{[](const std::string& url) { return IsVideoCached(url); },
                            [this](const std::string& url) { StartRoutine(DownloadVideo(url)); }}};
  std::optional<std::vector<MoreGameEntryData>> mMoreGameEntryDataList;
  bool isInited = false;
  bool isMoreGameEntryDataFetchFinished_ = false;
  eng::Ref<eng::Texture2D> mDefaultIcon;
  int _sessionId = -1;
  static bool IsVideoCached(const std::string& url);
};

}  // namespace MoreGame
