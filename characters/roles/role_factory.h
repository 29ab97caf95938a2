#pragma once
// Creation of a role model object from the role catalogue, and its replacement in a scene.

#include <string>

#include "catalogue/role_template.h"
#include "engine/core/check.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "framework/utils/scene_object_utils.h"

namespace role_factory {

// The model template of the role key under parent (a zero local transform, its own layer),
// named by the key, with T added (its whole creation runs now). None, logged, for a key
// without a catalogue record or a record whose template is missing.
template <class T>
T* Create(const std::string& key, eng::Object* parent) {
  const RoleTemplate* record = RoleTemplate::Tem(key);
  if (!eng::Check(record != nullptr, "Create role: no role record \"" + key + "\"")) return nullptr;
  eng::Object* instance = YxUtilsSceneObjects::InstantiatePrefab(record->PrefabPathName, parent, false);
  if (!eng::Check(instance != nullptr, "Create role: no model template at " + record->PrefabPathName)) return nullptr;
  instance->SetName(key);
  return instance->AddComponent<T>();
}

// A new model of the key in old's place (local position, scale and rotation); old goes.
// None, leaving old in place, when the model cannot be made.
template <class T>
T* Replace(const std::string& key, eng::Object* old) {
  if (!eng::Check(old != nullptr, "Replace role: no object to replace")) return nullptr;
  T* component = Create<T>(key, old->Parent());
  if (!component) return nullptr;
  eng::Transform& to = component->GetObject().GetTransform();
  const eng::Transform& from = old->GetTransform();
  to.SetLocalPosition(from.LocalPosition());
  to.SetLocalScale(from.LocalScale());
  to.SetLocalRotation(from.LocalRotation());
  old->GetRuntime().Destroy(old);
  return component;
}

}  // namespace role_factory
