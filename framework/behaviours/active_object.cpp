/*
 * Every lookup walks the lists in order and compares names on the spot, so edits to the lists or
 * renamed objects count from the next call. Name lookups go through Search and list lookups
 * through GetList, both of which log a miss, and the object variants then narrow the result with a
 * cast.
 */
#include "framework/behaviours/active_object.h"

#include <string>

#include "engine/core/log.h"

void ActiveObject::Describe(eng::TypeBuilder<ActiveObject>& b) { b.Field("activeList", &ActiveObject::activeList); }

void ActiveObject::ReportMissing(std::string_view name) { eng::LogError("No Object" + std::string(name)); }

eng::Entity* ActiveObject::Search(std::string_view objName) {
  for (const ActiveOption& option : activeList.List)
    for (const EngineObjectRef& entry : option.objList) {
      eng::Entity* e = entry.Get();
      // An entry that gives null is passed over, so a later entry of the same name can still be
      // found.
      if (e && e->GetName() == objName) return e;
    }
  ReportMissing(objName);
  return nullptr;
}

eng::Entity* ActiveObject::FindObject(std::string_view objName) { return Search(objName); }

eng::Object* ActiveObject::FindGameObject(std::string_view objName) {
  return dynamic_cast<eng::Object*>(Search(objName));
}

void ActiveObject::ActiveGameObject(std::string_view objName) {
  if (eng::Object* o = FindGameObject(objName)) o->SetActive(true);
}

void ActiveObject::DisActiveGameObject(std::string_view objName) {
  if (eng::Object* o = FindGameObject(objName)) o->SetActive(false);
}

// The result points into activeList, so adding or removing lists can leave it dangling.
std::vector<EngineObjectRef>* ActiveObject::GetList(std::string_view listName) {
  for (ActiveOption& option : activeList.List)
    if (option.listName == listName) return &option.objList;
  ReportMissing(listName);
  return nullptr;
}

eng::Entity* ActiveObject::FindObject(std::string_view listName, int index) {
  std::vector<EngineObjectRef>* list = GetList(listName);
  if (!list) return nullptr;
  // With three entries, indices 0 to 2 pass, while -1 and 3 are logged and give null.
  if (index < 0 || index >= static_cast<int>(list->size())) {
    eng::LogError("Out of list");
    return nullptr;
  }
  return (*list)[static_cast<std::size_t>(index)].Get();
}

eng::Object* ActiveObject::FindGameObject(std::string_view objName, int index) {
  return dynamic_cast<eng::Object*>(FindObject(objName, index));
}
