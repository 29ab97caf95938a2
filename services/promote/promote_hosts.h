#pragma once
// Where the three cross-promotion services live: a setting of the run. Without a configured
// host the manager sends nothing. `tiara play --promote-host` sets all three; otherwise they
// are read once from "promote_hosts.json" in the persistent data folder:
//   {"promote": "http://127.0.0.1:8080", "adManage": "http://...", "tracking": "http://..."}
// A host is "http://" or "https://" + authority, without a path (one trailing "/" is dropped).

#include <optional>
#include <string>
#include <string_view>

namespace eng {
class Runtime;
}

namespace MoreGame {

struct PromoteHosts {
  static constexpr const char* kFileName = "promote_hosts.json";

  std::string promote;   // entry icons
  std::string adManage;  // own interstitials
  std::string tracking;  // reports
  bool loaded = false;   // the data folder's file has been looked at

  bool Configured() const { return !promote.empty() || !adManage.empty() || !tracking.empty(); }
  // The same host for all three services.
  void SetAll(std::string_view host);

  // The run's hosts; the first read looks in the data folder unless SetAll came first.
  static PromoteHosts& Of(eng::Runtime& rt);
  // The host in its checked form; none (with an error naming `what`) when it is not one.
  static std::optional<std::string> Checked(std::string_view host, std::string_view what);
};

}  // namespace MoreGame
