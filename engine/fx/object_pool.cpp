/*
 * Keeps two lists, the registered templates and the copies made from them, and reuses a copy by
 * flipping its spawned flag instead of destroying it. Spawn prunes dead records, finds the
 * template by name, takes the first free copy carrying that name and clones only when there is
 * none. Despawn flips the flag back. Both lists hold Ref handles, so an object may be destroyed
 * elsewhere while its record is still here, and the queries filter such records out.
 */
#include "engine/fx/object_pool.h"

#include <algorithm>

#include "engine/core/check.h"
#include "engine/core/runtime.h"

namespace eng {

void ObjectPool::Describe(TypeBuilder<ObjectPool>& b) { b.Field("poolName", &ObjectPool::pool_name_); }

ObjectPool* ObjectPool::Find(Runtime& rt, std::string_view pool_name) {
  for (ObjectPool* pool : rt.FindComponents<ObjectPool>(true))
    if (pool->pool_name_ == pool_name) return pool;
  return nullptr;
}

void ObjectPool::AddTemplate(Object* original, std::string name) {
  if (!Check(original != nullptr, "ObjectPool " + pool_name_ + ": no template object to add")) return;
  if (name.empty()) name = original->GetName();
  for (Template& t : templates_)
    if (t.name == name) {
      // Copies already made under this name stay in the pool and are still handed out; the new
      // template serves only the copies made from now on.
      t.original = Ref<Object>(original);
      return;
    }
  templates_.push_back({std::move(name), Ref<Object>(original)});
}

// The result points into templates_, so it is good only until a template is added.
const ObjectPool::Template* ObjectPool::FindTemplate(std::string_view name) const {
  for (const Template& t : templates_)
    if (t.name == name) return &t;
  return nullptr;
}

bool ObjectPool::HasTemplate(std::string_view name) const { return FindTemplate(name) != nullptr; }

void ObjectPool::Prune() {
  // Alive has to be tested first, because the second test dereferences the handle.
  std::erase_if(instances_, [](const Instance& i) { return !i.object.Alive() || i.object->IsMarkedForDestroy(); });
}

Object* ObjectPool::Spawn(std::string_view template_name) {
  // After this each record has a live object, so the loop below can use i.object without a null
  // test.
  Prune();
  std::string where = "ObjectPool " + pool_name_ + ": ";
  const Template* t = FindTemplate(template_name);
  if (!Check(t != nullptr, where + "no template \"" + std::string(template_name) + "\"")) return nullptr;
  for (Instance& i : instances_) {
    if (i.spawned || i.template_name != template_name) continue;
    // Marked before activation, so that any code run by SetActive already sees this copy as taken.
    i.spawned = true;
    Object* o = i.object.Get();
    o->SetActive(true);
    return o;
  }
  // Needed only for a new copy: free copies can still be spawned after the original is gone.
  Object* original = t->original.Get();
  if (!Check(original != nullptr, where + "the template \"" + t->name + "\" is gone")) return nullptr;
  const TemplateCloner& clone = cloner_ ? cloner_ : FxSystem::Of(GetRuntime()).Cloner();
  if (!Check(static_cast<bool>(clone), where + "no way to copy templates (no cloner)")) return nullptr;
  // t points into templates_, which may move when it grows, so t is not used after the clone call.
  std::string name = t->name;  // the cloner may add templates
  Object* copy = clone(*original, &GetObject());
  if (!Check(copy != nullptr, where + "the copy of \"" + name + "\" failed")) return nullptr;
  if (!copy->ActiveSelf()) copy->SetActive(true);
  instances_.push_back({Ref<Object>(copy), std::move(name), true});
  return copy;
}

Object* ObjectPool::Spawn(std::string_view template_name, Vec3 position, Quat rotation) {
  Object* o = Spawn(template_name);
  if (o) o->GetTransform().SetPositionAndRotation(position, rotation);
  return o;
}

bool ObjectPool::Despawn(Object* instance) {
  for (Instance& i : instances_) {
    // The null test matters because a record whose object is gone also yields null and would
    // match. Returning the same object twice fails here on the spawned flag and ends in the
    // warning.
    if (!i.spawned || i.object.Get() != instance || instance == nullptr) continue;
    i.spawned = false;
    instance->SetActive(false);
    if (instance->Parent() != &GetObject()) instance->SetParent(&GetObject(), true);  // back in its pool
    return true;
  }
  Check(false,
        "ObjectPool " + pool_name_ + ": " + (instance ? instance->GetName() : std::string("nothing")) +
            " is not a spawned instance of this pool",
        LogLevel::Warning);
  return false;
}

bool ObjectPool::IsSpawned(const Object* instance) const {
  return instance && std::any_of(instances_.begin(), instances_.end(), [instance](const Instance& i) {
           return i.spawned && i.object.Get() == instance && !instance->IsMarkedForDestroy();
         });
}

int ObjectPool::SpawnedCount() const {
  // Only Spawn prunes, so destroyed objects may still be listed and are skipped here.
  return static_cast<int>(std::count_if(instances_.begin(), instances_.end(), [](const Instance& i) {
    const Object* o = i.object.Get();
    return i.spawned && o && !o->IsMarkedForDestroy();
  }));
}

int ObjectPool::DespawnedCount() const {
  return static_cast<int>(std::count_if(instances_.begin(), instances_.end(), [](const Instance& i) {
    const Object* o = i.object.Get();
    return !i.spawned && o && !o->IsMarkedForDestroy();
  }));
}

}  // namespace eng
