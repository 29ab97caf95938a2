#pragma once
// SwitchGameObject: the scene's registry of (origin, destination) object pairs. A switch
// deactivates the origin and activates the destination (only when both still exist);
// `autoList` is applied at creation when `autoReplace` is set. A name pair that is not listed
// logs "Switch Failed " + destination and changes nothing.

#include <string>
#include <string_view>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "framework/app/singleton.h"
#include "framework/data/reorderable_list.h"

class SwitchGameObject : public PrefabSingleton<SwitchGameObject> {
  ENG_COMPONENT(SwitchGameObject, PrefabSingleton<SwitchGameObject>)
 public:
  static void Describe(eng::TypeBuilder<SwitchGameObject>& b);

  RRangeGameObjectList switchList;
  RRangeGameObjectList autoList;
  bool autoReplace = true;

  // Applies the first pair of switchList named (originName, destName); its destination, or
  // none when no pair matches.
  eng::Object* Switch(std::string_view originName, std::string_view destName);
  eng::Object* Switch(const eng::Object* obj, std::string_view destName);
  // The same; then, when `change` refers to a live component and the destination has a T,
  // `change` becomes that T.
  template <class T>
  void Switch(std::string_view originName, std::string_view destName, eng::Ref<T>& change) {
    RangeOfGameObject* pair = Find(originName, destName);
    if (!pair) return;
    Apply(*pair);
    eng::Object* dest = pair->Dest.Get();
    if (!change || !dest) return;
    if (T* t = dest->GetComponent<T>()) {
      change = t;
      eng::LogInfo("Switch Succeed");
    }
  }
  template <class T>
  void Switch(const eng::Object* obj, std::string_view destName, eng::Ref<T>& change) {
    Switch<T>(obj ? std::string_view(obj->GetName()) : std::string_view(), destName, change);
  }

 protected:
  void OnCreate() override;

 private:
  // The first matching pair, or nullptr with "Switch Failed " + destName logged.
  RangeOfGameObject* Find(std::string_view originName, std::string_view destName);
  static void Apply(const RangeOfGameObject& pair);
};
