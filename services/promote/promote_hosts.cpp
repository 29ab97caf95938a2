/*
 * Supplies the service hosts for a run from two sources, an explicit SetAll or a JSON file in the
 * data folder. Both pass each address through Checked, so a stored host is either in checked form
 * or empty. The loaded flag decides which source wins: whichever of SetAll and Of runs first sets
 * it, and Of reads the file only while it is false.
 */
#include "services/promote/promote_hosts.h"

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/platform/files.h"

namespace MoreGame {
namespace {

bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

void LoadFromDataFolder(eng::Runtime& rt, PromoteHosts& hosts) {
  eng::Files* files = rt.GetServices().Find<eng::Files>();
  if (!files) return;
  const auto path = files->Roots().data / PromoteHosts::kFileName;
  if (!files->Exists(path)) return;
  const std::optional<std::string> text = files->ReadText(path);
  // With exceptions off, malformed or empty text yields a discarded value, which is_object() below
  // rejects, so one check covers both.
  const nlohmann::json j = nlohmann::json::parse(text.value_or(""), nullptr, false);
  if (!j.is_object()) {
    eng::LogError(path.string() + ": not a JSON object; cross-promotion hosts stay unset");
    return;
  }
  auto read = [&](const char* key, std::string& into) {
    if (!j.contains(key)) return;
    if (!j[key].is_string()) {
      eng::LogError(path.string() + ": \"" + key + "\" is not a text");
      return;
    }
    into = PromoteHosts::Checked(j[key].get<std::string>(), path.string() + " \"" + key + "\"").value_or("");
  };
  read("promote", hosts.promote);
  read("adManage", hosts.adManage);
  read("tracking", hosts.tracking);
}

}  // namespace

// A rejected host clears all three fields and still sets loaded, so the file is not consulted
// instead.
void PromoteHosts::SetAll(std::string_view host) {
  const std::string checked = Checked(host, "cross-promotion host").value_or("");
  promote = adManage = tracking = checked;
  loaded = true;
}

PromoteHosts& PromoteHosts::Of(eng::Runtime& rt) {
  PromoteHosts& hosts = rt.Service<PromoteHosts>();
  if (!hosts.loaded) {
    // Set before loading, so a missing or broken file is not tried again on each call.
    hosts.loaded = true;
    LoadFromDataFolder(rt, hosts);
  }
  return hosts;
}

std::optional<std::string> PromoteHosts::Checked(std::string_view host, std::string_view what) {
  std::string h(host);
  if (!h.empty() && h.back() == '/') h.pop_back();
  const std::size_t scheme = StartsWith(h, "http://") ? 7 : StartsWith(h, "https://") ? 8 : 0;
  const std::string_view authority = std::string_view(h).substr(scheme);
  const bool ok = scheme > 0 && !authority.empty() &&
                  authority.find_first_of("/?#@ \t\r\n\\") == std::string_view::npos;
  if (!ok) {
    eng::LogError(std::string(what) + ": '" + std::string(host) +
                  "' is not a host (http:// or https:// and a name or address with an optional port)");
    return std::nullopt;
  }
  return h;
}

}  // namespace MoreGame
