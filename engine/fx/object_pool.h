#pragma once
// A named pool of template copies. Spawn hands out a despawned copy of the template when
// it has one (activated again), else a new copy made under the pool's object by the
// pool's cloner (or, without one, the runtime's: FxSystem::Cloner). Despawn deactivates an
// instance, puts it back under the pool's object and keeps it for the next spawn. The
// spawned count is the number of live instances handed out and not returned.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/fx/fx_system.h"

namespace eng {

class ObjectPool : public Component {
  ENG_COMPONENT(ObjectPool, Component)
 public:
  static void Describe(TypeBuilder<ObjectPool>& b);

  // The first pool of that name in the loaded scenes (inactive ones included), or nullptr.
  static ObjectPool* Find(Runtime& rt, std::string_view pool_name);

  const std::string& PoolName() const { return pool_name_; }
  void SetPoolName(std::string name) { pool_name_ = std::move(name); }
  void SetCloner(TemplateCloner cloner) { cloner_ = std::move(cloner); }

  // Registers `original` under `name` (empty: the object's own name); a name registered
  // again takes the new template.
  void AddTemplate(Object* original, std::string name = {});
  bool HasTemplate(std::string_view name) const;

  // A copy of the named template, active; nullptr (and an error naming the pool and the
  // template) when the name is unknown, the template is gone or the copy fails.
  Object* Spawn(std::string_view template_name);
  // The same, placed at a world position and rotation.
  Object* Spawn(std::string_view template_name, Vec3 position, Quat rotation);
  // Returns an instance: false (and a warning) when this pool did not hand it out.
  bool Despawn(Object* instance);
  bool IsSpawned(const Object* instance) const;
  int SpawnedCount() const;
  int DespawnedCount() const;

 private:
  struct Template {
    std::string name;
    Ref<Object> original;
  };
  struct Instance {
    Ref<Object> object;
    std::string template_name;
    bool spawned = true;
  };
  const Template* FindTemplate(std::string_view name) const;
  void Prune();

  std::string pool_name_;
  TemplateCloner cloner_;
  std::vector<Template> templates_;
  std::vector<Instance> instances_;
};

}  // namespace eng
