/*
 * Runs cross-promotion as one coroutine, DoWork, plus short side routines for pictures and videos.
 * Replies come back through callbacks: OnEntryReply stores the game list and starts PreloadImages,
 * and OnInterstitialReply feeds queue_. Views then ask for a DisplayModel, whose pictures go
 * through GetTexture, which answers from icons_ or starts a Download and returns null for now.
 * That makes a null icon a normal result, and a later call can find the picture. Reports collect
 * in the shared ReportLog, which is loaded in OnStart, saved on pause and destroy, and sent from
 * the loop.
 */
#include "services/promote/promote_manager.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/platform/http_client.h"
#include "engine/platform/preferences.h"
#include "engine/render/screen.h"
#include "engine/render/texture.h"
#include "engine/res/resources.h"
#include "framework/text/i18n.h"
#include "framework/utils/extensions.h"
#include "services/promote/interstitial_reply.h"
#include "services/promote/json_record.h"
#include "services/promote/promote_g.h"
#include "services/promote/promote_hosts.h"
#include "services/promote/promote_runtime.h"
#include "services/promote/promote_texts.h"
#include "services/promote/report_log.h"
#include "services/promote/requests.h"
#include "services/promote/video_cache.h"

namespace MoreGame {
namespace {

void ReleaseTexture(eng::Texture2D* texture) {
  if (texture) texture->GetRuntime().Store().Release(texture->Id());
}

}  // namespace

// Init and outside callers may both come here; the flag keeps a second work loop from starting.
// OnDestroy clears it again.
void PromoteManager::DoInit() {
  if (isInited) return;
  isInited = true;
  StartRoutine(DoWork());
}

void PromoteManager::OnStart() { InitReportLog(); }

// Acts on pausing only, so icon index and reports are on disk if the application is not resumed.
void PromoteManager::OnPause(bool paused) {
  if (!paused) return;
  SaveReportLog();
  icons_.SaveDict();
}

// The report log is saved before it is cleared, since clearing first would leave nothing to write.
void PromoteManager::OnDestroy() {
  icons_.SaveDict();
  SaveReportLog();
  ReportLog::Of().Clear();
  isInited = false;
  ComponentSingleton::OnDestroy();
}

std::string PromoteManager::EntryRequestJson() {
  const PromoteTexts::DeviceValues device = PromoteTexts::DeviceValues::Read();
  return ToJsonText(MoreGameEntryDataRequestModel{device.channel, device.appId, PromoteTexts::Language()});
}

// Without a current runtime landOrPort stays empty. installList is not filled here, so it goes out
// empty.
std::string PromoteManager::InterstitialRequestJson() {
  const PromoteTexts::DeviceValues device = PromoteTexts::DeviceValues::Read();
  InterstitialRequestModel model;
  model.appId = device.appId;
  model.channel = device.channel;
  model.deviceType = device.deviceType;
  if (eng::Runtime* rt = eng::Runtime::Current()) {
    const eng::Screen& screen = rt->Service<eng::Screen>();
    model.landOrPort = PromoteTexts::LandOrPort(screen.Width(), screen.Height());
  }
  model.language = PromoteTexts::Language();
  model.udid = device.udid;
  model.launchTime = PromoteTexts::LaunchTime(PromoteTexts::LaunchMillis());
  return ToJsonText(model);
}

eng::Routine PromoteManager::DoWork() {
  icons_.InitDict();
  // Tested a single time: a host configured later does not start the loop, and calling DoInit
  // again returns early while isInited is set. InitDict comes first, so cached icons are available
  // even with promotion off.
  if (!PromoteHosts::Of(*eng::Runtime::Current()).Configured()) {
    eng::LogInfo(kPromoteOffMessage);
    co_return;
  }
  while (true) {
    // A failed request, an empty list or an act other than 0 and 1 leaves the flag unset, so the
    // next cycle asks again.
    if (!isMoreGameEntryDataFetchFinished_ && !G::AD_ICON_ENTRY_URL().empty()) {
      eng::Routine entry = Requests::RequestInfo<MoreGameEntryDataResponseModel>(
          G::AD_ICON_ENTRY_URL(), EntryRequestJson(),
          [this](const eng::HttpRequest&, const MoreGameEntryDataResponseModel& reply) { OnEntryReply(reply); });
      co_await std::move(entry);
    }
    // At most one request per cycle, so an empty queue needs at least two cycles to reach
    // kMaxQueued. Once it is full, nothing is requested until an entry leaves.
    if (queue_.Count() < static_cast<std::size_t>(kMaxQueued) && !G::AD_URL_INTERSITIAL().empty()) {
      // Built once and captured by value, so a failure is logged with the very body that was sent.
      const std::string body = InterstitialRequestJson();
      eng::Routine interstitial =
          Requests::RequestInfo(G::AD_URL_INTERSITIAL(), body,
                                [this, body](const eng::HttpRequest&, const JSONObject& reply) {
                                  OnInterstitialReply(reply, body);
                                });
      co_await std::move(interstitial);
    }
    // Reached on every pass, whether or not anything was requested; without it a full queue and a
    // finished entry fetch would leave the loop spinning.
    co_await G::TenSeconds;
    ReportLog& log = ReportLog::Of();
    if (!log.Empty() && !G::REPORT_URL_AD().empty()) {
      eng::Routine send = log.SendSome(PromoteTexts::DeviceValues::Read().appId);
      co_await std::move(send);
    }
  }
}

void PromoteManager::OnEntryReply(const MoreGameEntryDataResponseModel& reply) {
  if (reply.act == 1 && reply.data.appInfo.empty()) {
    // A valid answer without games would switch the entry icons off for the whole run.
    LogWarning("MoreGame entry list is empty; asked again next cycle");
  } else if (reply.act == 1) {
    // Flag and list are both set before the callback runs, so a listener that calls
    // IsEntryDataReady or EntryList already sees the new games.
    isMoreGameEntryDataFetchFinished_ = true;
    mMoreGameEntryDataList = reply.data.appInfo;
    StartRoutine(PreloadImages());
    if (OnMoreGameEntryDataFinished) OnMoreGameEntryDataFinished(true);
  } else if (reply.act == 0) {
    // Switched off for this run only: the list stays unset, so nothing else is turned off.
    isMoreGameEntryDataFetchFinished_ = true;
    Log("Server disable moregame");
    if (OnMoreGameEntryDataFinished) OnMoreGameEntryDataFinished(false);
  }
}

void PromoteManager::OnInterstitialReply(const JSONObject& reply, const std::string& requestJson) {
  std::string message;
  std::optional<InterstitialDataModel> record = ReadInterstitialReply(reply, message);
  if (!record) {
    LogError(G::AD_URL_INTERSITIAL() + "\n" + requestJson + "\n-> Get Interstitial Failed " + message);
    return;
  }
  queue_.Enqueue(std::move(*record));
}

eng::Routine PromoteManager::PreloadImages() {
  if (!mMoreGameEntryDataList) co_return;
  // A copy, because the routine suspends between entries and the member could be replaced
  // meanwhile.
  const std::vector<MoreGameEntryData> entries = *mMoreGameEntryDataList;
  for (const MoreGameEntryData& entry : entries) {
    // Fetching mode skips the cache lookup, so icons are downloaded afresh even if a stored copy
    // is still valid. The pause after each pair spreads the downloads out.
    GetTexture(entry.highIconUrl, true);
    GetTexture(entry.lowIconUrl, true);
    co_await G::FiveSeconds;
  }
}

// The finished flag alone is not enough: an act 0 reply sets it while the list stays unset.
bool PromoteManager::IsEntryDataReady() const {
  return isMoreGameEntryDataFetchFinished_ && mMoreGameEntryDataList && !mMoreGameEntryDataList->empty();
}

// Null means an empty address, a download already running or one just started; callers ask again
// later rather than wait.
eng::Texture2D* PromoteManager::GetTexture(const std::string& url, bool isForFetching) {
  if (url.empty()) return nullptr;
  if (!isForFetching)
    if (eng::Texture2D* cached = icons_.LoadValid(url)) return cached;
  if (icons_.IsDownloading(url)) return nullptr;
  // Marked before the routine starts, so another call for the same address finds the mark and
  // returns. OnTextureFetched or the end of Download removes it.
  icons_.SetDownloading(url, true);
  StartRoutine(Download(url));
  return nullptr;
}

// The address is taken by value because the coroutine outlives the call that started it, and with
// it a caller's reference.
eng::Routine PromoteManager::Download(std::string url) {
  eng::Routine image = VENKO::CommonRequests::RequestImage(
      url, [this](eng::Texture2D* texture, const std::string& address) { OnTextureFetched(texture, address, true); });
  co_await std::move(image);
  // A failed download never called back; it may be tried again.
  icons_.SetDownloading(url, false);
}

void PromoteManager::OnTextureFetched(eng::Texture2D* t, const std::string& url, bool isDisposeTex) {
  icons_.SetDownloading(url, false);
  SaveImage(t, url, isDisposeTex);
}

// Storing must come before the release, as it reads the texture. With disposeTex the caller's
// pointer must not be used afterwards.
std::string PromoteManager::SaveImage(eng::Texture2D* texture, const std::string& url, bool disposeTex) {
  if (!texture) return {};
  const std::string path = icons_.Store(*texture, url);
  if (disposeTex) ReleaseTexture(texture);
  return path;
}

eng::Texture2D* PromoteManager::DefaultIcon() {
  if (!mDefaultIcon) mDefaultIcon = eng::Resources::Of(GetRuntime()).Load<eng::Texture2D>(kDefaultIcon);
  return mDefaultIcon.Get();
}

// Tries a fetched entry, then a game from the settings, then the built-in icon. An entry whose
// icon is not cached yet is passed over unless isSelfFetchEnable is set, in which case the caller
// gets iconUrl to load itself. Even a passed-over entry has started its download through
// GetTexture, so a later call may show it.
DisplayModel PromoteManager::GetRandomIcon(bool isSelfFetchEnable) {
  if (IsEntryDataReady())
    if (std::optional<DisplayModel> entry = GetEntryTexAction(); entry && (entry->icon || isSelfFetchEnable))
      return *entry;
  if (std::optional<DisplayModel> fallback = GetRandomDefault()) return *fallback;
  DisplayModel model;
  model.icon = DefaultIcon();
  return model;
}

// None only while no list was received. The angle of 30 is a starting value that the chosen
// entry's own roundAngle replaces.
std::optional<DisplayModel> PromoteManager::GetEntryTexAction() {
  if (!mMoreGameEntryDataList) return std::nullopt;
  DisplayModel model;
  model.roundAngle = 30;
  if (!mMoreGameEntryDataList->empty()) {
    const MoreGameEntryData entry = ContainerCoreMain::Extensions::GetRandom(*mMoreGameEntryDataList);
    Log("MoreGame Internal Get Random:" + entry.appLaunchUrl);
    model.iconUrl = entry.lowIconUrl;
    model.markType = entry.markType;
    model.roundAngle = entry.roundAngle;
    model.link = entry.appLaunchUrl;
  }
  model.icon = GetTexture(model.iconUrl);
  model.textureId = PromoteTexts::LastSegment(model.iconUrl);
  return model;
}

std::optional<DisplayModel> PromoteManager::GetRandomDefault() {
  const std::optional<VENKO::keyValuePair> game = I18N::GetRandomPromoteGame();
  if (!game) return std::nullopt;
  // Only the part of the key before the first underscore names the icon: "puzzle_12" gives
  // "moregame/defaulticons/puzzle". A key without one is used whole, since substr accepts npos as
  // the length.
  const std::string path = kDefaultIconsFolder + game->key.substr(0, game->key.find('_'));
  eng::Resources& resources = eng::Resources::Of(GetRuntime());
  if (!resources.Exists(path, eng::Texture2D::AssetKind())) return std::nullopt;
  eng::Texture2D* icon = resources.Load<eng::Texture2D>(path);
  if (!icon) return std::nullopt;
  DisplayModel model;
  model.icon = icon;
  model.link = game->value;
  model.roundAngle = 30;
  model.markType = "ad";
  return model;
}

// Both pictures may be null on the first call, which starts their downloads. textureId comes from
// the banner address, not the icon's.
DisplayModel PromoteManager::ModelOf(const MoreGameBaseItem& item) {
  DisplayModel model;
  model.appName = item.appName;
  model.icon = GetTexture(item.icon);
  model.desc = item.desc;
  model.banner = GetTexture(item.banPic);
  model.textureId = PromoteTexts::LastSegment(item.banPic);
  model.launchUrl = item.launchUrl;
  model.packageName = item.appId;
  model.link = item.link;
  return model;
}

std::vector<DisplayModel> PromoteManager::GetBanners() {
  std::vector<DisplayModel> banners;
  if (!mMoreGameData) return banners;
  const auto& items = mMoreGameData->appBannerData;
  // Shows the first five at most: 8 items give 5 models, 3 items give 3.
  for (std::size_t i = 0; i < std::min<std::size_t>(5, items.size()); ++i) banners.push_back(ModelOf(items[i]));
  return banners;
}

std::vector<DisplayModel> PromoteManager::GetTables() {
  std::vector<DisplayModel> tables;
  if (!mMoreGameData) return tables;
  for (const TableItem& item : mMoreGameData->appTableData) {
    tables.push_back(ModelOf(item));
    tables.back().buttonText = isChinese() ? "安装" : "Install";
  }
  return tables;
}

// With an empty icon cache this picks a random table row and starts fetching its icon. Otherwise
// it picks among cached addresses, so a picture is likely at hand, and looks up the link by
// matching the row's icon address. An address that no row uses leaves the link empty.
std::optional<DisplayModel> PromoteManager::GetTexAction() {
  if (!mMoreGameData) return std::nullopt;
  const auto& tables = mMoreGameData->appTableData;
  std::string address, link;
  if (icons_.Empty()) {
    if (!tables.empty()) {
      const TableItem item = ContainerCoreMain::Extensions::GetRandom(tables);
      address = item.icon;
      link = item.link;
      Log("MoreGame Internal Get Random:" + link);
    }
  } else {
    std::vector<std::string> addresses;
    for (const auto& [url, path] : icons_.Entries()) addresses.push_back(url);
    address = ContainerCoreMain::Extensions::GetRandom(addresses);
    for (const TableItem& item : tables)
      if (item.icon == address) {
        link = item.link;
        break;
      }
    Log("MoreGame Internal Get Cached:" + link);
  }
  DisplayModel model;
  model.icon = GetTexture(address);
  model.textureId = PromoteTexts::LastSegment(address);
  model.link = link;
  return model;
}

std::string PromoteManager::GetVideoFullLocalPath(const std::string& url) { return VideoCache::GetVideoFullLocalPath(url); }
std::string PromoteManager::GetVideoShortLocalPath(const std::string& url) {
  return VideoCache::GetVideoShortLocalPath(url);
}
bool PromoteManager::IsVideoCached(const std::string& url) { return VideoCache::IsCached(url); }

// Started by the callback that queue_ is constructed with; the address is by value so that it
// survives suspension.
eng::Routine PromoteManager::DownloadVideo(std::string url) {
  eng::Routine download = VideoCache::CacheVideo(std::move(url));
  co_await std::move(download);
}

void PromoteManager::ReportAd(const std::string& promoteAppId, const std::string& actionType,
                              const std::string& pictureId, const std::string& adSource,
                              const std::string& adShowType, const std::string& adLocation,
                              const std::string& entranceSource, const std::string& videoName,
                              const std::string& videoId, const std::string& pictureName) {
  ReportLog::Of().ReportAd(promoteAppId, actionType, pictureId, adSource, adShowType, adLocation, entranceSource,
                           videoName, videoId, pictureName);
}

void PromoteManager::InitReportLog() { ReportLog::Of().InitReportLog(); }
void PromoteManager::SaveReportLog() { ReportLog::Of().SaveReportLog(); }

bool PromoteManager::isChinese() { return I18N::isChinese(); }

// Counts up once per manager and keeps the number in _sessionId. A stored 4 gives 5 and writes 5
// back; nothing stored gives 1. Without preferences it is 1 and is not saved.
int PromoteManager::sessionId() {
  if (_sessionId > 0) return _sessionId;
  eng::Preferences* prefs = PromoteRuntime::Preferences();
  const int stored = prefs ? prefs->GetInt(kSessionKey, -1) : -1;
  _sessionId = stored == -1 ? 1 : stored + 1;
  if (prefs) prefs->SetInt(kSessionKey, _sessionId);
  return _sessionId;
}

}  // namespace MoreGame
