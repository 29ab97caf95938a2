/*
 * Keeps the scene tree's links and looks objects and components up in it. An object is listed
 * among its parent's children or, without a parent, among the runtime's roots, and SetParent moves
 * it between those lists. Changes of the active flag or the parent end by telling the runtime.
 * Both ways of adding a component by type meet in AddComponentImpl, which hands ownership to the
 * runtime's store and keeps a raw pointer here.
 */
#include "engine/core/object.h"

#include <algorithm>

#include "engine/core/check.h"
#include "engine/core/runtime.h"

namespace eng {

void Object::SetActive(bool active) {
  if (active_self_ == active) return;
  active_self_ = active;
  runtime_->OnActiveChanged(this);
}

void Object::SetLayer(int layer) {
  // A layer out of range is reported and the old one stays.
  if (Check(layer >= 0 && layer < LayerTable::kCount, "a layer must lie in 0..31", LogLevel::Error, name_))
    layer_ = layer;
}

Object* Object::Root() {
  Object* o = this;
  while (o->parent_) o = o->parent_;
  return o;
}

Object* Object::Child(int index) const {
  return index >= 0 && index < ChildCount() ? children_[static_cast<std::size_t>(index)] : nullptr;
}

bool Object::IsChildOf(const Object* ancestor) const {
  for (const Object* o = this; o; o = o->parent_)
    if (o == ancestor) return true;
  return false;
}

void Object::SetParent(Object* parent, bool keep_world) {
  if (parent == parent_) return;
  // IsChildOf is true for the object itself, so this refuses self-parenting too; a cycle would
  // make Root loop forever.
  if (parent && parent->IsChildOf(this)) {
    LogError("cannot make an object a child of its own descendant", name_);
    return;
  }
  // The world values are derived only when they are to be kept.
  const Vec3 world_pos = keep_world ? transform_.Position() : Vec3(0);
  const Quat world_rot = keep_world ? transform_.Rotation() : QuatIdentity();
  const Vec3 world_scale = keep_world ? transform_.LossyScale() : Vec3(1);
  runtime_->DetachFromParent(this);
  ++runtime_->moves_;
  parent_ = parent;
  transform_.ParentChanged();
  if (parent) {
    parent->children_.PushBack(this);
    // Only roots stay persistent; moving back to the root later does not restore the flag.
    persistent_ = false;
  } else {
    runtime_->roots_.PushBack(this);
  }
  if (keep_world) {
    transform_.SetPosition(world_pos);
    transform_.SetRotation(world_rot);
    // World scale 6 under a parent scale of 2 gives local 3; an axis the parent scales to 0 gets 0
    // instead of a division by zero.
    Vec3 parent_scale = parent ? parent->transform_.LossyScale() : Vec3(1);
    auto div = [](float a, float b) { return b == 0.0f ? 0.0f : a / b; };
    transform_.SetLocalScale(Vec3(div(world_scale.x, parent_scale.x), div(world_scale.y, parent_scale.y),
                                  div(world_scale.z, parent_scale.z)));
  }
  runtime_->OnActiveChanged(this);
}

int Object::SiblingIndex() const {
  const ObjectList& list = parent_ ? parent_->children_ : runtime_->roots_;
  return list.IndexOf(this);
}

void Object::SetSiblingIndex(int index) {
  ObjectList& list = parent_ ? parent_->children_ : runtime_->roots_;
  if (list.IndexOf(this) < 0) return;
  list.Remove(this);
  // The index counts the list without this object: in A, B, C, moving A to 1 gives B, A, C.
  // Negative values mean first.
  list.Insert(static_cast<std::size_t>(std::max(index, 0)), this);
}

Object* Object::FindChild(std::string_view name) const {
  for (Object* c : children_)
    if (c->name_ == name) return c;
  return nullptr;
}

Object* Object::FindDescendant(std::string_view name) const {
  // A direct child wins over a deeper match, even one below an earlier sibling.
  if (Object* c = FindChild(name)) return c;
  for (Object* c : children_)
    if (Object* d = c->FindDescendant(name)) return d;
  return nullptr;
}

Object* Object::FindPath(std::string_view path) const {
  const Object* o = this;
  while (!path.empty()) {
    auto slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    // Empty parts are skipped, so "/Panel//Button/" finds what "Panel/Button" does, and an empty
    // path gives this object.
    if (part.empty()) continue;
    o = o->FindChild(part);
    if (!o) return nullptr;
  }
  return const_cast<Object*>(o);
}

Component* Object::AddComponentImpl(std::unique_ptr<Component> c, const TypeInfo& type) {
  c->object_ = this;
  c->type_ = &type;
  Component* raw = static_cast<Component*>(runtime_->store_.Insert(std::move(c)));
  // Object and type are set before this, so Register receives a component that already knows both.
  components_.push_back(raw);
  runtime_->Register(raw);
  return raw;
}

Component* Object::AddComponent(std::string_view type_name) {
  const TypeInfo* type = runtime_->types_.Find(type_name);
  if (!type) {
    LogError("no component type is named " + std::string(type_name), name_);
    return nullptr;
  }
  return AddComponent(*type);
}

Component* Object::AddComponent(const TypeInfo& type) {
  std::unique_ptr<Component> c = type.Create();
  if (!c) {
    LogError("the component type " + type.Name() + " cannot be created by name", name_);
    return nullptr;
  }
  return AddComponentImpl(std::move(c), type);
}

Component* FirstComponentOfType(Object* object, const std::function<bool(Component*)>& is_type) {
  if (!object) return nullptr;
  for (Component* c : object->Components())
    if (is_type(c)) return c;
  return nullptr;
}

}  // namespace eng
