#pragma once
// Scene object utilities of YxUtils: objects by name, copies of templates attached under a
// parent, the click throttle, a random integer and layer masks. The unit conversions, screen
// queries, hit tests and mesh operations of this group live beside it (yx_utils.h lists them).

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object.h"

namespace eng {
class TemplateAsset;
}  // namespace eng

namespace YxUtilsSceneObjects {
inline constexpr std::string_view kDefaultClickKey = "_default_";

// The first direct child named `name` (exact), active or not; none for a none parent.
eng::Object* FindGameObjectByName(const eng::Object* parent, std::string_view name);
// Below parent, inactive objects included: every direct child first, then each child's
// subtree in child order by the same rule, so a direct child wins over a deeper namesake.
eng::Object* FindGameObjectByNameInAllChildren(const eng::Object* parent, std::string_view name);
// Component T of FindGameObjectByNameInAllChildren(go, name).
template <class T>
T* FindComponent(const eng::Object* go, std::string_view name) {
  eng::Object* found = FindGameObjectByNameInAllChildren(go, name);
  return found ? found->GetComponent<T>() : nullptr;
}

// A copy of the template at the resource path, in the active scene; none when the path
// holds no template.
eng::Object* InstantiatePrefab(std::string_view prefabFullpath);
// The same, then AddChild(parent, copy, layerFollowParent).
eng::Object* InstantiatePrefab(std::string_view prefabFullpath, eng::Object* parent,
                               bool layerFollowParent = true);
// The same for a template already loaded (callers making many copies look it up once).
eng::Object* InstantiatePrefab(const eng::TemplateAsset& prefab, eng::Object* parent, bool layerFollowParent = true);
// Puts child under parent (the root for none) with its local values reset; with
// layerFollowParent the child alone takes the parent's layer. Returns child, or parent
// (changing nothing) for a none child.
eng::Object* AddChild(eng::Object* parent, eng::Object* child, bool layerFollowParent = true);

// Uniform in [0, count); 0 when count is 0.
int RandomInt(int count);
// The mask of the named layers; a name that is no layer sets bit 31.
int CalcLayer(const std::vector<std::string>& layers);

// The click throttle: true, and the click recorded, when strictly more than `t` real seconds
// passed since the last accepted click of `key` (or there was none); refused clicks do not
// extend the wait.
bool CanClick(std::string_view key, float t = 0.5f);
inline bool CanClick(float t = 0.5f) { return CanClick(kDefaultClickKey, t); }
}  // namespace YxUtilsSceneObjects
