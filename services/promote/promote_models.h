/*
 * Defines plain structs that double as their own JSON description. A wire record returns a tuple
 * of name and member pointer pairs from RecordMembers, which generic code can walk to read or
 * write the fields without knowing the type. Replies share the ActReply envelope and differ in
 * their Data. The manager copies what views need from these records into the display structs at
 * the end, which have no RecordMembers because they stay in memory. A new wire field must be added
 * both as a member and in the tuple, at its place in the order.
 */
#pragma once
// The records of the cross-promotion services: requests and replies, field for field in the
// services' order (the order is what goes on the wire), and what the manager hands to views.

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "framework/data/record_members.h"

namespace eng {
// A forward declaration is enough, since only pointers to textures are held here.
class Texture2D;
}

namespace MoreGame {

// The member's own name becomes the key: MOREGAME_MEMBER(R, act) expands to RecordMember("act",
// &R::act). Renaming a member therefore changes the wire format, which is why odd spellings must
// stay.
#define MOREGAME_MEMBER(R, name) RecordMember(#name, &R::name)

// A service reply: the status code act, a message and the data.
template <class Data>
struct ActReply {
  int act = 0;
  std::string msg;
  // The braces value-initialize, so numbers inside a Data start at zero even if the type gives
  // them no default.
  Data data{};
  static auto RecordMembers() {
    using R = ActReply;
    return std::make_tuple(MOREGAME_MEMBER(R, act), MOREGAME_MEMBER(R, msg), MOREGAME_MEMBER(R, data));
  }
};

// The manager fills this by position with channel, appId and language. All three are strings, so
// reordering the members would still compile but send the values under the wrong keys.
struct MoreGameEntryDataRequestModel {
  std::string channel, appId, language;
  static auto RecordMembers() {
    using R = MoreGameEntryDataRequestModel;
    return std::make_tuple(MOREGAME_MEMBER(R, channel), MOREGAME_MEMBER(R, appId), MOREGAME_MEMBER(R, language));
  }
};

// One promoted game shown as an entry icon; markType "ad" gets the corner mark.
struct MoreGameEntryData {
  std::string markType;
  // In degrees or pixels is up to the view; the manager copies it unchanged into
  // DisplayModel::roundAngle.
  int roundAngle = 0;
  std::string highIconUrl, lowIconUrl, appLaunchUrl, appName;
  static auto RecordMembers() {
    using R = MoreGameEntryData;
    return std::make_tuple(MOREGAME_MEMBER(R, markType), MOREGAME_MEMBER(R, roundAngle), MOREGAME_MEMBER(R, highIconUrl),
                           MOREGAME_MEMBER(R, lowIconUrl), MOREGAME_MEMBER(R, appLaunchUrl), MOREGAME_MEMBER(R, appName));
  }
};

// Exists to give the list its own level in the reply, as in {"act": 1, "data": {"appInfo":
// [...]}}.
struct MoreGameEntryDataList {
  std::vector<MoreGameEntryData> appInfo;
  static auto RecordMembers() { return std::make_tuple(MOREGAME_MEMBER(MoreGameEntryDataList, appInfo)); }
};

// Inherits RecordMembers from ActReply, whose member pointers also work on a derived object. The
// same holds for the other reply types here.
struct MoreGameEntryDataResponseModel : ActReply<MoreGameEntryDataList> {};

struct InterstitialRequestModel {
  std::string appId, channel, deviceType, landOrPort, language, udid, launchTime;
  // The manager's request builder leaves this empty.
  std::vector<std::string> installList;
  static auto RecordMembers() {
    using R = InterstitialRequestModel;
    return std::make_tuple(MOREGAME_MEMBER(R, appId), MOREGAME_MEMBER(R, channel), MOREGAME_MEMBER(R, deviceType),
                           MOREGAME_MEMBER(R, landOrPort), MOREGAME_MEMBER(R, language), MOREGAME_MEMBER(R, udid),
                           MOREGAME_MEMBER(R, launchTime), MOREGAME_MEMBER(R, installList));
  }
};

// A struct around a single string, so that the picture address sits one level down, under
// materialsPic.
struct PicMaterialModel {
  std::string pic;
  static auto RecordMembers() { return std::make_tuple(MOREGAME_MEMBER(PicMaterialModel, pic)); }
};

struct VidMaterialModel {
  std::string vid, name, pic, desc;
  static auto RecordMembers() {
    using R = VidMaterialModel;
    return std::make_tuple(MOREGAME_MEMBER(R, vid), MOREGAME_MEMBER(R, name), MOREGAME_MEMBER(R, pic),
                           MOREGAME_MEMBER(R, desc));
  }
};

// One own interstitial. isRecycled, triedCount and willDrop belong to the manager's queue.
struct InterstitialDataModel {
  std::string appLink, appName, appId;
  PicMaterialModel materialsPic;
  VidMaterialModel materialsVid;
  // These three are listed in RecordMembers like the rest, so they belong to the JSON form
  // although the queue owns their meaning.
  bool isRecycled = false;
  int triedCount = 0;
  bool willDrop = false;
  std::string materialType, icon, linkType, appLaunchUrl;
  float videoJumpDelay = 0;
  bool isVideoSkip = false;
  static auto RecordMembers() {
    using R = InterstitialDataModel;
    return std::make_tuple(MOREGAME_MEMBER(R, appLink), MOREGAME_MEMBER(R, appName), MOREGAME_MEMBER(R, appId),
                           MOREGAME_MEMBER(R, materialsPic), MOREGAME_MEMBER(R, materialsVid),
                           MOREGAME_MEMBER(R, isRecycled), MOREGAME_MEMBER(R, triedCount), MOREGAME_MEMBER(R, willDrop),
                           MOREGAME_MEMBER(R, materialType), MOREGAME_MEMBER(R, icon), MOREGAME_MEMBER(R, linkType),
                           MOREGAME_MEMBER(R, appLaunchUrl), MOREGAME_MEMBER(R, videoJumpDelay),
                           MOREGAME_MEMBER(R, isVideoSkip));
  }
};

struct InterstitialResponseModel : ActReply<InterstitialDataModel> {};

struct InterstitialImageModel {
  std::string portraitUrl, landscapeUrl;
  static auto RecordMembers() {
    using R = InterstitialImageModel;
    return std::make_tuple(MOREGAME_MEMBER(R, portraitUrl), MOREGAME_MEMBER(R, landscapeUrl));
  }
};

// Every field is text, times and ids included. The order in the tuple decides the order sent, so
// keep both lists in step when adding a field.
struct ReportRequestModel {
  std::string udid, appId, promoteAppId, deviceType, channel, version, actionType, adSource, adShowType,
      entranceSource, pictureId, videoName, videoId, pictureName, adLocation, localTime, localTimeZone;
  static auto RecordMembers() {
    using R = ReportRequestModel;
    return std::make_tuple(
        MOREGAME_MEMBER(R, udid), MOREGAME_MEMBER(R, appId), MOREGAME_MEMBER(R, promoteAppId),
        MOREGAME_MEMBER(R, deviceType), MOREGAME_MEMBER(R, channel), MOREGAME_MEMBER(R, version),
        MOREGAME_MEMBER(R, actionType), MOREGAME_MEMBER(R, adSource), MOREGAME_MEMBER(R, adShowType),
        MOREGAME_MEMBER(R, entranceSource), MOREGAME_MEMBER(R, pictureId), MOREGAME_MEMBER(R, videoName),
        MOREGAME_MEMBER(R, videoId), MOREGAME_MEMBER(R, pictureName), MOREGAME_MEMBER(R, adLocation),
        MOREGAME_MEMBER(R, localTime), MOREGAME_MEMBER(R, localTimeZone));
  }
};

// Keeps the data as raw JSON, so no particular shape is demanded of it.
struct ReportResponseModel : ActReply<nlohmann::json> {};

// The more-games page records (filled by no request in this edition).
struct MoreGameRequestModel {
  std::string channel, appId, language, deviceType, udid;
  std::vector<std::string> installList;
  static auto RecordMembers() {
    using R = MoreGameRequestModel;
    return std::make_tuple(MOREGAME_MEMBER(R, channel), MOREGAME_MEMBER(R, appId), MOREGAME_MEMBER(R, language),
                           MOREGAME_MEMBER(R, deviceType), MOREGAME_MEMBER(R, udid), MOREGAME_MEMBER(R, installList));
  }
};

// Common base for banners and table rows, which lets PromoteManager::ModelOf convert either
// through one reference.
struct MoreGameBaseItem {
  std::string desc, appName, icon, banPic, launchUrl, link, appId, isNew, linkType;
  static auto RecordMembers() {
    using R = MoreGameBaseItem;
    return std::make_tuple(MOREGAME_MEMBER(R, desc), MOREGAME_MEMBER(R, appName), MOREGAME_MEMBER(R, icon),
                           MOREGAME_MEMBER(R, banPic), MOREGAME_MEMBER(R, launchUrl), MOREGAME_MEMBER(R, link),
                           MOREGAME_MEMBER(R, appId), MOREGAME_MEMBER(R, isNew), MOREGAME_MEMBER(R, linkType));
  }
};
// These two add no fields and reuse the base's RecordMembers; separate types keep the two lists of
// the page from being mixed up.
struct BannerItem : MoreGameBaseItem {};
struct TableItem : MoreGameBaseItem {};

// PromoteManager holds this as an optional; while it is unset, GetBanners and GetTables return
// empty lists and GetTexAction returns none.
struct MoreGameDataModel {
  bool ifMoreGameOpen = false;
  int bannerRolliInterval = 0;
  int jumpOutTime = 0;
  std::vector<BannerItem> appBannerData;
  std::vector<TableItem> appTableData;
  static auto RecordMembers() {
    using R = MoreGameDataModel;
    return std::make_tuple(MOREGAME_MEMBER(R, ifMoreGameOpen), MOREGAME_MEMBER(R, bannerRolliInterval),
                           MOREGAME_MEMBER(R, jumpOutTime), MOREGAME_MEMBER(R, appBannerData),
                           MOREGAME_MEMBER(R, appTableData));
  }
};

struct MoreGameResponseModel : ActReply<MoreGameDataModel> {};

#undef MOREGAME_MEMBER

// One promoted game as icon and page views show it. The textures are the caller's to release.
struct DisplayModel {
  // Each source fills only some fields: entry icons set iconUrl and markType, page items set
  // banner and packageName. Readers must accept empty strings and null textures.
  std::string desc;
  eng::Texture2D* icon = nullptr;
  std::string iconUrl;
  eng::Texture2D* banner = nullptr;
  eng::Texture2D* interstitial = nullptr;
  std::string textureId, launchUrl, link, appName, packageName, buttonText;
  bool isNew = false;
  std::string markType;
  int roundAngle = 0;
};

// One own interstitial as a panel shows it; duration 0 means the video's own length.
struct DisplayInterstitialModel {
  // Holds addresses rather than textures, so a copy carries no picture that would need releasing.
  std::string videoUrl;
  float duration = 0;
  float videoSkipDelay = 0;
  std::string gameIconUrl, gameName, gameDesc;
  bool isShowSkip = false;
  std::string bgUrl, appLink, packageName, pictureId, pictureName, videoName, videoId;
};

}  // namespace MoreGame
