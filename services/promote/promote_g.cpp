/*
 * Joins the current runtime's configured hosts with fixed paths, builds the store link and judges
 * cached files by their age. Nothing is kept between calls: the runtime, hosts and services are
 * looked up each time, and without a runtime addresses are empty and no file is valid.
 */
#include "services/promote/promote_g.h"

#include <chrono>

#include "engine/core/runtime.h"
#include "engine/platform/files.h"
#include "framework/native/native_services.h"
#include "services/promote/promote_hosts.h"

namespace MoreGame {
namespace {

// The member pointer picks which host to use. An empty host gives an empty address, not a bare
// path that could pass for one.
std::string At(std::string PromoteHosts::*host, const char* path) {
  eng::Runtime* rt = eng::Runtime::Current();
  if (!rt) return {};
  const std::string& h = PromoteHosts::Of(*rt).*host;
  return h.empty() ? std::string() : h + path;
}

std::string Lower(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

}  // namespace

std::string G::AD_ICON_ENTRY_URL() { return At(&PromoteHosts::promote, PATH_ICON_ENTRY); }
std::string G::AD_URL_INTERSITIAL() { return At(&PromoteHosts::adManage, PATH_INTERSITIAL); }
std::string G::REPORT_URL_AD() { return At(&PromoteHosts::tracking, PATH_REPORT_AD); }
std::string G::BASE_PROMOTE_URL() { return At(&PromoteHosts::promote, PATH_BASE_PROMOTE); }
std::string G::REPORT_BASE_URL() { return At(&PromoteHosts::tracking, PATH_REPORT_BASE); }
std::string G::BASE_URL() { return At(&PromoteHosts::adManage, ""); }
std::string G::AD_URL_MANAGE_INFO() { return At(&PromoteHosts::adManage, PATH_MANAGE_INFO); }

std::string G::DEFAULT_URL_ANDROID() {
  // The channel is lowered first, so its case does not matter; an absent channel counts as empty
  // and takes the package link below.
  if (Lower(YxUtilsNativeServices::GetChannelName().value_or("")) == "norvesta") return DEVELOPER_PAGE_URL;
  return "market://details?id=" + YxUtilsNativeServices::GetAppBundleID().value_or("");
}

bool G::IsCacheValid(const std::string& path) {
  eng::Runtime* rt = eng::Runtime::Current();
  eng::Files* files = rt ? rt->GetServices().Find<eng::Files>() : nullptr;
  if (!files || path.empty() || !files->Exists(path)) return false;
  const std::optional<eng::FileTime> written = files->LastWriteTime(path);
  if (!written) return false;
  return rt->GetClock().Now() - *written <= std::chrono::hours(CACHE_DATA_HOURS);
}

}  // namespace MoreGame
