// The scenario commands of the cross-promotion client: a stand-in for its services on this
// machine, the start the home scene gives the manager, a report as a panel records it, waits
// on finished requests, and checks of the requests made and the files cached.

#include <chrono>
#include <filesystem>
#include <thread>

#include "app/promote_stand_in.h"
#include "app/scenario_runner.h"
#include "engine/core/runtime.h"
#include "engine/platform/files.h"
#include "framework/native/native_services.h"
#include "framework/utils/yx_utils.h"
#include "services/promote/promote_g.h"
#include "services/promote/promote_hosts.h"
#include "services/promote/promote_manager.h"
#include "services/promote/yx_utils_promote.h"

namespace tiara {
namespace {

// The path of an http event's address ("http://host:port/a/b?q" -> "/a/b?q").
std::string PathOf(const nlohmann::json& event) {
  // An event without an address gives an empty text, which ends up as the path "/".
  const std::string url = event.value("url", "");
  const std::size_t scheme = url.find("://");
  const std::size_t slash = scheme == std::string::npos ? std::string::npos : url.find('/', scheme + 3);
  return slash == std::string::npos ? "/" : url.substr(slash);
}

}  // namespace

// Defined here, not in the header, because the header only declares PromoteStandIn and the
// unique_ptr needs its full type to delete it.
ScenarioRunner::~ScenarioRunner() { ReleaseTrace(); }

// The query is part of the key, so "/a?x=1" and "/a?x=2" are counted apart.
void ScenarioRunner::TallyHttp(const nlohmann::json& event) {
  if (Trace::IsKind(event, "http")) ++http_counts_[PathOf(event)];
}

bool ScenarioRunner::PromoteServe(const ScriptCommand& c) {
  if (!stand_in_) {
    const std::string appKey = YxUtilsNativeServices::GetAppBundleID().value_or("");
    auto stand_in = std::make_unique<PromoteStandIn>(appKey);
    std::string error;
    if (!stand_in->Start(error)) return Fail(c, "the cross-promotion stand-in cannot start: " + error);
    stand_in_ = std::move(stand_in);
  }
  MoreGame::PromoteHosts::Of(host_.rt()).SetAll(stand_in_->Host());
  return true;
}

bool ScenarioRunner::PromoteInit(const ScriptCommand&) {
  YxUtils::InitPromote();
  Frames(1);
  return true;
}

bool ScenarioRunner::PromoteReport(const ScriptCommand& c) {
  using G = MoreGame::G;
  MoreGame::PromoteManager::ReportAd("com.example.game", c.args[0], "", G::AD_SOURCE_INNER, G::AD_SHOW_TYPE_INTER,
                                     "inner", "", "", "", "");
  return true;
}

// Uses find, not [], so asking about a path adds no entry for it.
int ScenarioRunner::HttpCount(const std::string& path) const {
  const auto it = http_counts_.find(path);
  return it == http_counts_.end() ? 0 : it->second;
}

// Counts requests since the start of the run, not since this line: waiting for 3 passes at once if
// 3 have already finished.
bool ScenarioRunner::UntilHttp(const ScriptCommand& c) {
  const std::string& path = c.args[0];
  const int wanted = static_cast<int>(*ParseNumber(c.args[1]));
  const double seconds = c.args.size() > 2 ? *ParseNumber(c.args[2]) : 30.0;
  // Loopback transfers take real time; each frame gives them a moment.
  const int limit = static_cast<int>(seconds * 60.0);
  for (int i = 0; i <= limit && host_.Running(); ++i) {
    if (HttpCount(path) >= wanted) return true;
    Frames(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return Fail(c, std::to_string(HttpCount(path)) + " requests to " + path + " finished within " +
                     (c.args.size() > 2 ? c.args[2] : "30") + " s, not " + c.args[1]);
}

void ScenarioRunner::ExpectPromote(const ScriptCommand& c) {
  const auto& a = c.args;
  const int wanted = static_cast<int>(*ParseNumber(a[2]));
  if (a[0] == "http-count") {
    const int count = HttpCount(a[1]);
    ExpectResult(c, count == wanted,
                 "expected " + a[2] + " finished requests to " + a[1] + ", found " + std::to_string(count));
    return;
  }
  const auto folder = host_.rt().GetServices().Find<eng::Files>()->Roots().data / a[1];
  // With an error code, a missing folder gives an empty listing instead of an exception, so it
  // counts as 0 files.
  std::error_code ec;
  int count = 0;
  // Looks only at the folder itself; subfolders are neither entered nor counted.
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
    count += entry.is_regular_file();
  ExpectResult(c, count == wanted, "expected " + a[2] + " files in " + a[1] + ", found " + std::to_string(count));
}

}  // namespace tiara
