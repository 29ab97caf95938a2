#pragma once
// G: the shared constants of the cross-promotion module: service addresses (hosts from
// PromoteHosts, fixed paths), the report vocabulary, the cache validity and the waits.
// MoreGame::C repeats the report address, the vocabulary and the cache validity.

#include <string>

#include "engine/sched/routine.h"

namespace MoreGame {

class G {
 public:
  // Paths on the services' hosts.
  static constexpr const char* PATH_ICON_ENTRY = "/promote_app/more/icon_info/v1";
  static constexpr const char* PATH_INTERSITIAL = "/cross_promote_manage/app/an/ad_manage_info";
  static constexpr const char* PATH_REPORT_AD = "/v2/promo";
  static constexpr const char* PATH_BASE_PROMOTE = "/promote_app";
  static constexpr const char* PATH_REPORT_BASE = "/v2";
  static constexpr const char* PATH_MANAGE_INFO = "/moregame_manage/app/an/ad_manage_info/v0827";

  // Full addresses; empty while the service's host is not configured.
  static std::string AD_ICON_ENTRY_URL();
  static std::string AD_URL_INTERSITIAL();
  static std::string REPORT_URL_AD();
  static std::string BASE_PROMOTE_URL();
  static std::string REPORT_BASE_URL();
  static std::string BASE_URL();  // the more-games host: the ad-management service's
  static std::string AD_URL_MANAGE_INFO();

  // "market://details?id=" + the package id; for the "norvesta" channel the developer page.
  static std::string DEFAULT_URL_ANDROID();
  static constexpr const char* DEVELOPER_PAGE_URL = "market://search?q=pub:Norvesta";

  static constexpr int CACHE_DATA_HOURS = 24;
  // The file exists and was written at most CACHE_DATA_HOURS before now (exactly 24 h is valid).
  static bool IsCacheValid(const std::string& path);

  static constexpr const char* AD_ACTION_GET = "get";
  static constexpr const char* AD_ACTION_BUFFER = "buffer";
  static constexpr const char* AD_ACTION_SHOW = "show";
  static constexpr const char* AD_ACTION_CLICK = "click";
  static constexpr const char* AD_ACTION_INSTALL = "install";
  static constexpr const char* GAME_ACTION_LAUNCH = "launch";
  static constexpr const char* GAME_ACTION_INSTALL = "install";
  static constexpr const char* GAME_ACTION_ACTIVE = "active";
  static constexpr const char* GAME_ACTION_SESSION_IN = "sessionIn";
  static constexpr const char* GAME_ACTION_SESSION_OUT = "sessionOut";
  static constexpr const char* AD_SOURCE_INNER = "inner";
  static constexpr const char* AD_SOURCE_OUTER = "outer";
  static constexpr const char* AD_SOURCE_MOREGAME = "moregame";
  static constexpr const char* AD_SHOW_TYPE_SPLASH = "splash";
  static constexpr const char* AD_SHOW_TYPE_BANNER = "banner";
  static constexpr const char* AD_SHOW_TYPE_INTER = "inter";
  static constexpr const char* AD_SHOW_TYPE_VIDEO = "video";
  static constexpr const char* AD_SHOW_TYPE_FLOAT = "float";
  static constexpr const char* AD_SHOW_TYPE_MOREGAME_BUTTON_MAIN_ENTRY = "moregame_butt_main_entry";
  static constexpr const char* AD_SHOW_TYPE_MOREGAME_BUTTON_GAME_OWN = "moregame_butt_game_own";
  static constexpr const char* AD_SHOW_TYPE_MOREGAME_PROMOTION = "moregame_promotion";

  static inline const eng::WaitSeconds QuarterSeconds{0.25f};
  static inline const eng::WaitSeconds HalfSeconds{0.5f};
  static inline const eng::WaitSeconds OneSecond{1.0f};
  static inline const eng::WaitSeconds TwoSeconds{2.0f};
  static inline const eng::WaitSeconds FiveSeconds{5.0f};
  static inline const eng::WaitSeconds TenSeconds{10.0f};
};

class C : public G {
 public:
  static std::string REPORT_BASE_URL() { return G::REPORT_BASE_URL(); }
  static std::string REPORT_URL_AD() { return G::REPORT_URL_AD(); }
  static std::string DEFAULT_URL_ANDROID() { return G::DEFAULT_URL_ANDROID(); }
};

}  // namespace MoreGame
