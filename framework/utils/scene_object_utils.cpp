/*
 * Passes name searches, template copies and random numbers to the engine, and builds parenting,
 * layer masks and a click throttle on top. Both InstantiatePrefab forms that take a parent make
 * the copy first and let AddChild place it. The times of accepted clicks are the only state
 * defined here, kept in FrameworkState and used by CanClick alone.
 */
#include "framework/utils/scene_object_utils.h"

#include <cstdint>
#include <map>
#include <string>

#include "engine/res/instantiate.h"
#include "framework/app/framework_runtime.h"

namespace {

struct ClickThrottleState {
  // std::less<> lets find take a string_view without building a string. Entries are never removed,
  // so the map grows by one per distinct key.
  std::map<std::string, double, std::less<>> s_canClickLastTimeMap;  // key -> real time of the last accepted click
};

}  // namespace

eng::Object* YxUtilsSceneObjects::FindGameObjectByName(const eng::Object* parent, std::string_view name) {
  return parent ? parent->FindChild(name) : nullptr;
}

eng::Object* YxUtilsSceneObjects::FindGameObjectByNameInAllChildren(const eng::Object* parent,
                                                                    std::string_view name) {
  return parent ? parent->FindDescendant(name) : nullptr;
}

eng::Object* YxUtilsSceneObjects::InstantiatePrefab(std::string_view prefabFullpath) {
  return eng::Instantiate(FrameworkRuntime(), prefabFullpath);
}

eng::Object* YxUtilsSceneObjects::InstantiatePrefab(std::string_view prefabFullpath, eng::Object* parent,
                                                    bool layerFollowParent) {
  eng::Object* copy = InstantiatePrefab(prefabFullpath);
  // A none copy would make AddChild hand back the parent, which is no copy at all.
  if (!copy) return nullptr;
  return AddChild(parent, copy, layerFollowParent);
}

eng::Object* YxUtilsSceneObjects::InstantiatePrefab(const eng::TemplateAsset& prefab, eng::Object* parent,
                                                    bool layerFollowParent) {
  eng::Object* copy = eng::Instantiate(FrameworkRuntime(), prefab);
  if (!copy) return nullptr;
  return AddChild(parent, copy, layerFollowParent);
}

eng::Object* YxUtilsSceneObjects::AddChild(eng::Object* parent, eng::Object* child, bool layerFollowParent) {
  if (!child) return parent;
  // Without a parent the child keeps its own layer.
  if (layerFollowParent && parent) child->SetLayer(parent->Layer());
  child->SetParent(parent, false);
  // The resets follow SetParent because local values are relative to the new parent; set earlier,
  // they would describe a pose under the old one.
  eng::Transform& t = child->GetTransform();
  t.SetLocalScale(eng::Vec3(1));
  t.SetLocalRotation(eng::Quat(1, 0, 0, 0));
  t.SetLocalPosition(eng::Vec3(0));
  return child;
}

int YxUtilsSceneObjects::RandomInt(int count) { return FrameworkRuntime().GetRandom().Range(0, count); }

int YxUtilsSceneObjects::CalcLayer(const std::vector<std::string>& layers) {
  const eng::LayerTable& table = FrameworkRuntime().Layers();
  // Names are OR-ed together, so duplicates change nothing and an empty list gives 0; indices 0
  // and 5 give 1 | 32 = 33.
  std::uint32_t mask = 0;
  for (const std::string& name : layers) {
    const int index = table.IndexOf(name);
    // An unknown name would be a shift by -1; it stands for the last layer instead.
    mask |= index < 0 ? (1u << 31) : (1u << (index % 32));
  }
  // With bit 31 set the result is a negative int, so test it with & rather than by sign.
  return static_cast<int>(mask);
}

bool YxUtilsSceneObjects::CanClick(std::string_view key, float t) {
  eng::Runtime& rt = FrameworkRuntime();
  const double now = rt.GetClock().RealTimeExact();
  auto& last = FrameworkState<ClickThrottleState>().s_canClickLastTimeMap;
  const auto it = last.find(key);
  // Returns before the time is stored. With t = 0.5 and a click accepted at 10.0, one at 10.5 is
  // refused, and one at 10.75 passes and restarts the wait from there.
  if (it != last.end() && now - it->second <= t) return false;
  last.insert_or_assign(std::string(key), now);
  return true;
}
