/*
 * Limits how often a click is accepted, with one timestamp for each key, so different keys do not
 * block one another.
 */
#include "framework/scene_object_utils.h"

#include <map>
#include <string>

#include "framework/framework_runtime.h"

namespace {

struct ClickThrottleState {
  std::map<std::string, double, std::less<>> s_canClickLastTimeMap;  // key -> real time of the last accepted click
};

}  // namespace

bool YxUtilsSceneObjects::CanClick(std::string_view key, float t) {
  eng::Runtime& rt = FrameworkRuntime();
  const double now = rt.GetClock().RealTimeExact();
  auto& last = FrameworkState<ClickThrottleState>().s_canClickLastTimeMap;
  const auto it = last.find(key);
  // With t = 0.5 and a click accepted at 10.0, one at 10.5 is refused and one at 10.6 passes.
  if (it != last.end() && now - it->second <= t) return false;
  last.insert_or_assign(std::string(key), now);
  return true;
}
