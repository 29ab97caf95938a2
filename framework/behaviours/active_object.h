#pragma once
// ActiveObject: the scene's registry of named lists of objects (filled by scene data), so
// scene code can show, hide and find objects by name, by list and index, or as a component.
// Misses are logged as errors ("No Object" + name, "Out of list") and give none.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object.h"
#include "framework/app/singleton.h"
#include "framework/data/engine_object_ref.h"
#include "framework/data/reorderable_list.h"

class ActiveObject : public PrefabSingleton<ActiveObject> {
  ENG_COMPONENT(ActiveObject, PrefabSingleton<ActiveObject>)
 public:
  struct ActiveOption {
    std::string listName;
    std::vector<EngineObjectRef> objList;  // objects, components or assets

    static auto RecordMembers() {
      return std::make_tuple(RecordMember("listName", &ActiveOption::listName),
                             RecordMember("objList", &ActiveOption::objList));
    }
  };
  class RAnimationTargetOption : public ReorderableList<ActiveOption> {};

  static void Describe(eng::TypeBuilder<ActiveObject>& b);

  RAnimationTargetOption activeList;

  // The first live entry named objName, lists in order, each list in order; none when that
  // first match is not a scene object (without an error).
  eng::Object* FindGameObject(std::string_view objName);
  eng::Entity* FindObject(std::string_view objName);
  void ActiveGameObject(std::string_view objName);
  void DisActiveGameObject(std::string_view objName);
  // The objects of the first list named listName.
  std::vector<EngineObjectRef>* GetList(std::string_view listName);
  // Element `index` of the list named listName.
  eng::Entity* FindObject(std::string_view listName, int index);
  // Element `index` of the list named objName, when it is a scene object.
  eng::Object* FindGameObject(std::string_view objName, int index);
  // Component T of the object found by name.
  template <class T>
  T* FindGameObject(std::string_view objName) {
    eng::Object* o = FindGameObject(objName);
    if (!o) {
      ReportMissing(objName);
      return nullptr;
    }
    return o->GetComponent<T>();
  }

 private:
  // The first live entry of that name, or nullptr with the error logged.
  eng::Entity* Search(std::string_view objName);
  static void ReportMissing(std::string_view name);
};
