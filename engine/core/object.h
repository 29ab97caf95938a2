#pragma once
// Scene objects: a name, an own active flag, a layer and tag, ordered children, a
// transform and ordered components. Lookups below an object include inactive children.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/entity.h"
#include "engine/core/object_list.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"

namespace eng {

class Runtime;

class Object final : public Entity {
 public:
  const std::string& GetName() const override { return name_; }
  void SetName(std::string name) override { name_ = std::move(name); }
  const char* KindName() const override { return "Object"; }

  Runtime& GetRuntime() const { return *runtime_; }
  Transform& GetTransform() { return transform_; }
  const Transform& GetTransform() const { return transform_; }

  bool ActiveSelf() const { return active_self_; }
  bool ActiveInHierarchy() const { return active_in_hierarchy_; }
  void SetActive(bool active);

  int Layer() const { return layer_; }
  void SetLayer(int layer);  // 0..31
  const std::string& Tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }

  // Scene membership: the scene it was made in; roots may be marked persistent.
  int Scene() const { return scene_; }
  bool Persistent() const { return persistent_; }

  // --- hierarchy ---
  Object* Parent() const { return parent_; }
  Object* Root();
  const ObjectList& Children() const { return children_; }
  int ChildCount() const { return static_cast<int>(children_.size()); }
  Object* Child(int index) const;
  // Re-parents (nullptr: to the root). keep_world keeps the world placement, else the
  // local values. The child is appended last.
  void SetParent(Object* parent, bool keep_world = true);
  int SiblingIndex() const;
  void SetSiblingIndex(int index);
  bool IsChildOf(const Object* ancestor) const;  // true for itself too

  // Direct child by name, inactive included, in child order.
  Object* FindChild(std::string_view name) const;
  // Below this object: every direct child first, then each child's subtree in child order
  // by the same rule; inactive included.
  Object* FindDescendant(std::string_view name) const;
  // A slash path of child names below this object ("Panel/Button"), inactive included.
  Object* FindPath(std::string_view path) const;

  // --- components (several of a kind allowed, in the order they were added) ---
  template <class T>
  T* AddComponent();
  // By registered type name; nullptr (and an error logged) when the name is unknown.
  Component* AddComponent(std::string_view type_name);
  // By a type registered with this object's runtime (content trees hold them): no lookup by
  // name. nullptr (and an error logged) when the type cannot be made by name.
  Component* AddComponent(const TypeInfo& type);
  const std::vector<Component*>& Components() const { return components_; }
  // Room for that many components and children, for a maker that knows how many come.
  void Reserve(std::size_t components, std::size_t children) {
    components_.reserve(components);
    children_.Reserve(children);
  }

  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetOrAddComponent();
  template <class T>
  std::vector<T*> GetComponents() const;
  // On this object or below it, depth first in pre-order (unlike FindDescendant): this
  // object, then each child's whole subtree in child order. Inactive objects only when asked.
  template <class T>
  T* GetComponentInChildren(bool include_inactive = false);
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool include_inactive = false);
  // This object, then its ancestors, nearest first.
  template <class T>
  T* GetComponentInParent(bool include_inactive = true);
  template <class T>
  std::vector<T*> GetComponentsInParent(bool include_inactive = true);

  // Visits this object and its subtree in pre-order (children in order).
  template <class F>
  void VisitSubtree(F&& visit);

 private:
  friend class Runtime;
  friend struct ObjectPlaces;
  Object(Runtime& runtime, std::string name)
      : Entity(Kind::Object), runtime_(&runtime), name_(std::move(name)), transform_(*this) {}
  Component* AddComponentImpl(std::unique_ptr<Component> c, const TypeInfo& type);
  const TypeInfo& TypeOf(const std::type_info& t) const;
  template <class T>
  const TypeInfo& RegisteredType();

  Runtime* runtime_;
  std::string name_;
  std::string tag_ = "Untagged";
  Transform transform_;
  Object* parent_ = nullptr;
  ObjectList children_;
  std::size_t list_index_ = 0;  // place in the parent's children (or the roots)
  std::vector<Component*> components_;
  int layer_ = 0;
  int scene_ = 0;
  bool active_self_ = true;
  bool active_in_hierarchy_ = true;
  bool persistent_ = false;
  bool dying_ = false;  // torn down, slot not yet freed
};

}  // namespace eng

#include "engine/core/object_inl.h"
