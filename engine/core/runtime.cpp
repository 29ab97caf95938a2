#include "engine/core/runtime.h"

#include <algorithm>

#include "engine/core/transform_changes.h"

namespace eng {
namespace {
Runtime* g_current = nullptr;
}  // namespace

Object* Runtime::AsObject(Entity* e) { return e->kind_ == Entity::Kind::Object ? static_cast<Object*>(e) : nullptr; }
Component* Runtime::AsComponent(Entity* e) {
  return e->kind_ == Entity::Kind::Component ? static_cast<Component*>(e) : nullptr;
}

TypeRegistry& RuntimeTypes(Runtime& runtime) { return runtime.types_; }

Runtime* Runtime::Current() { return g_current; }

// Delayed calls and routines know their owner by id, and the callbacks look it up when they fire,
// so a call whose owner is gone does nothing. The runtime that was current is remembered in
// previous_ before this one takes its place.
Runtime::Runtime()
    : delayed_([this](const EntityId& owner, const std::string& name) {
        if (auto* c = static_cast<Component*>(store_.Resolve(owner))) CallMethod(c, name, {}, true);
      }),
      delayed_real_([this](const EntityId& owner, const std::string& name) {
        if (auto* c = static_cast<Component*>(store_.Resolve(owner))) CallMethod(c, name, {}, true);
      }),
      routines_(clock_, store_,
                [this](const EntityId& owner, const std::string& what) {
                  // May be nullptr when the owner went before the error was reported;
                  // ReportHookError has a wording for that.
                  auto* c = static_cast<Component*>(store_.Resolve(owner));
                  ReportHookError(c, "a routine", what.c_str());
                }),
      previous_(g_current) {
  g_current = this;
  SlotStore::SetCurrent(&store_);
  Log::SetCurrent(&log_);
  RoutineScheduler::SetCurrent(&routines_);
}

// Shutdown does nothing when it has already run, hence the second clearing of the services. The
// previous runtime is put back without a check, so nested runtimes must end in the reverse order
// of their construction.
Runtime::~Runtime() {
  Shutdown();
  services_.Clear();  // those made since a kill or a shutdown, while the system lists still stand
  g_current = previous_;
  SlotStore::SetCurrent(previous_ ? &previous_->store_ : nullptr);
  Log::SetCurrent(previous_ ? &previous_->log_ : nullptr);
  RoutineScheduler::SetCurrent(previous_ ? &previous_->routines_ : nullptr);
}

const char* SystemOrderName(SystemOrder order) {
  switch (order) {
    case SystemOrder::Native: return "the native module";
    case SystemOrder::Input: return "the input module";
    case SystemOrder::Physics: return "the physics module";
    case SystemOrder::Ui: return "the widget module";
    case SystemOrder::Canvas: return "the canvas module";
    case SystemOrder::Tweens: return "the tween module";
    case SystemOrder::Animation: return "the animation module";
    case SystemOrder::Render: return "the render module";
    case SystemOrder::Resources: return "the resource module";
    case SystemOrder::Scenes: return "the scene module";
    case SystemOrder::Game: return "a game module";
  }
  // Reached only by a value outside the enumerators.
  return "a module";
}

void Runtime::AddSystem(FrameSystem* system, SystemOrder order, unsigned hooks) {
  if (system_pass_depth_ > 0) {
    added_systems_.push_back(SystemEntry{system, order, hooks});
    return;
  }
  auto after = std::upper_bound(systems_.begin(), systems_.end(), order,
                                [](SystemOrder o, const SystemEntry& e) { return o < e.order; });
  systems_.insert(after, SystemEntry{system, order, hooks});
  ListSystemHooks();
}

void Runtime::ListSystemHooks() {
  for (std::size_t h = 0; h < kSystemHookCount; ++h) {
    system_hooks_[h].clear();
    for (std::size_t i = 0; i < systems_.size(); ++i)
      if (systems_[i].hooks & (1u << h)) system_hooks_[h].push_back(i);
  }
}

// A nulled entry is skipped by the passes and dropped at the end of Step; one still waiting to
// join is dropped by JoinAddedSystems.
void Runtime::RemoveSystem(FrameSystem* system) {
  // Marked, not erased, so a pass over the systems that is under way stays valid.
  for (auto* list : {&systems_, &added_systems_})
    for (SystemEntry& e : *list)
      if (e.system == system) e.system = nullptr;
}

// Runs once no pass is open, so AddSystem inserts straight into systems_ instead of queueing
// again.
void Runtime::JoinAddedSystems() {
  if (added_systems_.empty()) return;
  std::vector<SystemEntry> added;
  added.swap(added_systems_);
  for (const SystemEntry& e : added)
    if (e.system) AddSystem(e.system, e.order, e.hooks);
}

template <class F>
void Runtime::ForEachSystem(SystemHook hook, const char* phase, F&& f) {
  ++system_pass_depth_;
  const std::vector<std::size_t>& places = system_hooks_[static_cast<std::size_t>(std::countr_zero(unsigned{hook}))];
  for (std::size_t i : places) {
    const SystemEntry& e = systems_[i];
    if (!e.system) continue;
    // As for components' hooks: a module that throws must not end the frame before the flush.
    try {
      f(*e.system);
    } catch (const std::exception& ex) {
      ReportSystemError(e.order, phase, ex.what());
    } catch (...) {
      ReportSystemError(e.order, phase, "unknown exception");
    }
  }
  if (--system_pass_depth_ == 0) JoinAddedSystems();
}

void Runtime::ReportSystemError(SystemOrder order, const char* phase, const char* what) {
  log_.Write(LogLevel::Error, std::string("exception in ") + phase + " of " + SystemOrderName(order) + ": " + what);
}

// Takes nullptr for a component that is already gone. Otherwise the message names the object and
// the component's type.
void Runtime::ReportHookError(Component* c, const char* hook, const char* what) {
  std::string where = c ? c->GetName() + " (" + c->Type().Name() + ")" : std::string("a destroyed component");
  log_.Write(LogLevel::Error, std::string("exception in ") + hook + " of " + where + ": " + what, where);
}

void Runtime::Guard(const char* what, const std::function<void()>& f) {
  try {
    f();
  } catch (const std::exception& e) {
    log_.Write(LogLevel::Error, std::string("exception in ") + what + ": " + e.what());
  } catch (...) {
    log_.Write(LogLevel::Error, std::string("exception in ") + what);
  }
}

// --- objects ---

Object* Runtime::CreateObject(std::string name, Object* parent) {
  auto* o = static_cast<Object*>(store_.Insert(std::unique_ptr<Entity>(new Object(*this, std::move(name)))));
  o->scene_ = ConstructingScene();
  if (parent && parent->active_in_hierarchy_) {
    // What SetParent would do to a new object under an active parent: it has nothing below it,
    // no component and no world values kept, and stays active.
    o->parent_ = parent;
    NoteTransformChange();
    parent->children_.PushBack(o);
    return o;
  }
  roots_.PushBack(o);
  if (parent) o->SetParent(parent, false);
  return o;
}

// The flag is set on this object alone, not on its children, and the object is made a root first.
void Runtime::MarkPersistent(Object* object) {
  if (!Check(object != nullptr, "MarkPersistent: no object")) return;
  if (object->parent_) object->SetParent(nullptr, true);
  object->persistent_ = true;
}

// Takes the object out of whichever list holds it. The caller must put it into another one, or it
// can no longer be reached from the roots.
void Runtime::DetachFromParent(Object* o) {
  (o->parent_ ? o->parent_->children_ : roots_).Remove(o);
  o->parent_ = nullptr;
}

Object* Runtime::Find(std::string_view path) const {
  // A leading slash is optional: "/UI/Menu" and "UI/Menu" search alike.
  if (!path.empty() && path.front() == '/') path.remove_prefix(1);
  auto slash = path.find('/');
  if (slash == std::string_view::npos) {
    Object* found = nullptr;
    auto search = [&](auto& self, Object* o) -> void {
      // An inactive object ends the search of its branch, as nothing below it can be active in the
      // hierarchy. The test of found stops the remaining siblings once there is a match.
      if (found || !o->ActiveInHierarchy()) return;
      if (o->GetName() == path) {
        found = o;
        return;
      }
      for (Object* c : o->children_) self(self, c);
    };
    for (Object* r : roots_) search(search, r);
    return found;
  }
  // "UI/Menu/Play" splits into the root name "UI" and the rest "Menu/Play", which FindPath
  // resolves below that root.
  std::string_view first = path.substr(0, slash);
  std::string_view rest = path.substr(slash + 1);
  for (Object* r : roots_) {
    if (!r->ActiveInHierarchy() || r->GetName() != first) continue;
    // Several roots may share a name, so a miss under one goes on to the next instead of ending
    // the search.
    Object* o = r->FindPath(rest);
    if (o && o->ActiveInHierarchy()) return o;
  }
  return nullptr;
}

std::vector<Object*> Runtime::FindWithTag(std::string_view tag) const {
  std::vector<Object*> out;
  for (Object* r : roots_)
    r->VisitSubtree([&](Object* o) {
      if (o->ActiveInHierarchy() && o->Tag() == tag) out.push_back(o);
    });
  return out;
}

// --- lifecycle ---

void Runtime::Register(Component* c) {
  c->registry_index_ = components_.size();
  components_.push_back(c);
  ListIndexed(c->registry_index_);
  if (construction_depth_ > 0) {  // the scope's end runs the hooks
    deferred_creation_.push_back(c->object_->Id());
    return;
  }
  if (!c->object_->ActiveInHierarchy()) return;
  Awaken(c);
  EnableIfDue(c);
}

// Runs OnCreate at most once. The flag is set before the call, so an activation from inside the
// hook does not run it again, and a hook that throws still counts as run.
void Runtime::Awaken(Component* c) {
  if (c->created_ || c->destroyed_) return;
  c->created_ = true;
  Guard(c, "OnCreate", [c] { c->OnCreate(); });
}

// Brings the component into the enabled state if it is created, switched on and on an active
// object. It may be called at any time, since enable_state_ records whether OnEnable has already
// had its turn.
void Runtime::EnableIfDue(Component* c) {
  if (!c->created_ || c->destroyed_ || c->enable_state_) return;
  if (!c->enabled_ || !c->object_->ActiveInHierarchy()) return;
  c->enable_state_ = true;
  Guard(c, "OnEnable", [c] { c->OnEnable(); });
  // Queued even when OnEnable threw, because Guard has swallowed the exception by then.
  QueueStart(c);
}

// The counterpart of EnableIfDue: OnDisable runs only after an OnEnable, and not while the
// component is still due to be enabled.
void Runtime::DisableIfDue(Component* c) {
  if (!c->enable_state_) return;
  if (c->enabled_ && c->object_->ActiveInHierarchy() && !c->destroyed_) return;
  c->enable_state_ = false;
  Guard(c, "OnDisable", [c] { c->OnDisable(); });
}

// A component switched off and on again before its start is in the queue once, thanks to
// start_queued_.
void Runtime::QueueStart(Component* c) {
  if (c->started_ || c->start_queued_) return;
  c->start_queued_ = true;
  pending_starts_.push_back(c->Id());
}

void Runtime::RunStarts() {
  // Components queued while these starts run wait for the next start point.
  starts_scratch_.swap(pending_starts_);
  for (const EntityId& id : starts_scratch_) {
    auto* c = static_cast<Component*>(store_.Resolve(id));
    if (!c) continue;
    c->start_queued_ = false;
    if (c->started_ || c->destroyed_ || !c->IsActiveAndEnabled()) continue;
    c->started_ = true;
    NoteDue(c);
    Guard(c, "OnStart", [c] { c->OnStart(); });
  }
  starts_scratch_.clear();
}

void Runtime::RunCreationHooks(Object* root) {
  if (!root->ActiveInHierarchy()) return;  // waits for the first activation
  std::vector<Ref<Component>>& comps = creation_stack_;  // read by place: hooks may grow it
  const std::size_t first = comps.size();
  root->VisitSubtree([&](Object* o) {
    if (o->ActiveInHierarchy())
      for (Component* c : o->components_) comps.emplace_back(c);
  });
  WakeStacked(first);
}

void Runtime::WakeStacked(std::size_t first) {
  std::vector<Ref<Component>>& comps = creation_stack_;  // read by place: hooks may grow it
  const std::size_t end = comps.size();
  for (std::size_t i = first; i < end; ++i)
    if (Component* c = comps[i].Get()) Awaken(c);
  for (std::size_t i = first; i < end; ++i)
    if (Component* c = comps[i].Get()) EnableIfDue(c);
  comps.resize(first);
}

Runtime::ConstructionScope::~ConstructionScope() {
  if (--rt_.construction_depth_ > 0) return;
  // Run the hooks of every root that was made or changed inside the scope. An object is listed
  // once per component and its children after it, but a pass over a subtree leaves nothing in
  // it to wake (what its hooks add or activate wakes at once) until an object is moved into
  // it: while none has moved, an entry inside the subtree last passed over would do nothing.
  std::vector<EntityId> objects;
  if (!rt_.spare_deferred_.empty()) {
    objects = std::move(rt_.spare_deferred_.back());
    rt_.spare_deferred_.pop_back();
  }
  objects.swap(rt_.deferred_creation_);
  Ref<Object> passed;
  std::uint64_t moves_then = 0;
  for (const EntityId& id : objects) {
    auto* o = static_cast<Object*>(rt_.store_.Resolve(id));
    if (!o) continue;
    if (moves_then == rt_.moves_ && passed && o->IsChildOf(passed.Get())) continue;
    if (!o->ActiveInHierarchy()) continue;  // waits for the first activation
    moves_then = rt_.moves_;  // a move made by the pass's own hooks counts too
    rt_.RunCreationHooks(o);
    passed = o;
  }
  objects.clear();
  rt_.spare_deferred_.push_back(std::move(objects));
}

void Runtime::OnActiveChanged(Object* object) {
  // Recompute active-in-hierarchy below `object`, then run hooks for what changed: first the
  // disable hooks of what went inactive, then the creation and enable hooks of what came
  // active. The objects that changed (with their new state) and the components whose hooks
  // run are the parts of two shared stacks above what this call found, since the hooks may
  // change activity again; that way moving a tree in or out of an inactive parent makes no
  // list of its own.
  std::vector<std::pair<Object*, bool>>& changed = active_changes_;
  const std::size_t first = changed.size();
  struct Pop {
    std::vector<std::pair<Object*, bool>>& list;
    std::size_t first;
    ~Pop() { list.resize(first); }
  } pop{changed, first};
  bool any_activated = false;
  auto update = [&](auto& self, Object* o) -> void {
    bool now = o->active_self_ && (!o->parent_ || o->parent_->active_in_hierarchy_);
    if (now != o->active_in_hierarchy_) {
      o->active_in_hierarchy_ = now;
      for (Component* c : o->components_) NoteDue(c);
      changed.emplace_back(o, now);
      any_activated |= now;
    }
    for (Object* c : o->children_) self(self, c);
  };
  update(update, object);
  const std::size_t end = changed.size();
  std::vector<Ref<Component>>& comps = creation_stack_;  // read by place: hooks may grow it
  for (std::size_t i = first; i < end; ++i) {
    if (changed[i].second) continue;
    Object* o = changed[i].first;
    const std::size_t from = comps.size();
    for (Component* c : o->components_) comps.emplace_back(c);
    const std::size_t to = comps.size();
    for (std::size_t k = from; k < to; ++k)
      if (Component* c = comps[k].Get()) DisableIfDue(c);
    comps.resize(from);
    routines_.StopAllOfObject(o->Id());
  }
  if (!any_activated) return;
  if (construction_depth_ > 0) {
    deferred_creation_.push_back(object->Id());
    return;
  }
  const std::size_t from = comps.size();
  for (std::size_t i = first; i < end; ++i)
    if (changed[i].second)
      for (Component* c : changed[i].first->components_) comps.emplace_back(c);
  WakeStacked(from);
}

// --- destruction ---

void Runtime::MarkSubtree(Object* object) {
  // Sets flags only. No hook runs and nothing is detached, so the subtree works as before until it
  // is torn down.
  object->VisitSubtree([](Object* o) {
    o->marked_for_destroy_ = true;
    for (Component* c : o->components_) c->marked_for_destroy_ = true;
  });
}

void Runtime::Destroy(Entity* entity, float delay) {
  if (!Check(entity != nullptr, "Destroy: nothing to destroy", LogLevel::Warning)) return;
  if (delay > 0) {
    EntityId id = entity->Id();
    delayed_.AddAction(id, clock_.TimeExact(), delay, [this, id] {
      if (Entity* e = store_.Resolve(id)) Destroy(e, 0);
    });
    return;
  }
  Object* object = AsObject(entity);
  if (entity->marked_for_destroy_ && object == nullptr) return;
  if (auto* o = object)
    MarkSubtree(o);
  else
    entity->marked_for_destroy_ = true;
  destroy_queue_.push_back(entity->Id());
}

void Runtime::DestroyImmediate(Entity* entity) {
  if (!Check(entity != nullptr, "DestroyImmediate: nothing to destroy", LogLevel::Warning)) return;
  if (auto* o = AsObject(entity)) MarkSubtree(o);
  DestroyNow(entity);
}

void Runtime::DestroyNow(Entity* entity) {
  if (auto* o = AsObject(entity)) {
    std::vector<Object*> dead;
    Teardown(o, dead);
    ReleaseDead(dead);
  } else if (auto* c = AsComponent(entity)) {
    DestroyComponentNow(c, true);
  } else {
    entity->marked_for_destroy_ = true;
    ForEachSystem(kEntityDestroyedHook, "the destruction hook", [&](FrameSystem& s) { s.OnEntityDestroyed(*entity); });
    delayed_.CancelAll(entity->Id());
    delayed_real_.CancelAll(entity->Id());
    store_.Release(entity->Id());
  }
}

void Runtime::DestroyComponentNow(Component* c, bool detach_from_object) {
  if (c->destroyed_) return;
  c->marked_for_destroy_ = true;
  c->destroyed_ = true;  // from here on no hook but the two below
  NoteDue(c);
  if (c->enable_state_) {
    c->enable_state_ = false;
    if (!killed_) Guard(c, "OnDisable", [c] { c->OnDisable(); });
  }
  if (c->created_ && !killed_) Guard(c, "OnDestroy", [c] { c->OnDestroy(); });
  EntityId id = c->Id();
  routines_.StopAllOf(id);
  delayed_.CancelAll(id);
  delayed_real_.CancelAll(id);
  ForEachSystem(kEntityDestroyedHook, "the destruction hook", [&](FrameSystem& s) { s.OnEntityDestroyed(*c); });
  if (detach_from_object && !c->object_->dying_) std::erase(c->object_->components_, c);
  components_[c->registry_index_] = nullptr;
  ++removed_components_;
  store_.Release(id);
}

// Tears down an object and what is below it, adding each to the list of dead, but leaves the slots
// of the objects to ReleaseDead. The caller must pass the list on to it.
void Runtime::Teardown(Object* o, std::vector<Object*>& dead) {
  if (o->dying_) return;
  // Set before any hook runs, so a destroy of the same object from its own hooks returns above.
  o->dying_ = true;
  o->marked_for_destroy_ = true;
  // The object lists its components until all of them are gone: a later one's OnDestroy may
  // look up an earlier one, so their memory stays (handles already read as none) until the
  // outermost teardown ends.
  store_.HoldFrees();
  // Children first, in order; hooks may add children or components, which go too.
  for (std::size_t i = 0; i < o->children_.size(); ++i) Teardown(o->children_[i], dead);
  // The size is read anew each turn, because a hook may add a component while the loop runs.
  for (std::size_t i = 0; i < o->components_.size(); ++i) DestroyComponentNow(o->components_[i], false);
  // A second look for children added by the component hooks just run; those already torn down
  // return at once.
  for (std::size_t i = 0; i < o->children_.size(); ++i) Teardown(o->children_[i], dead);
  o->components_.clear();
  routines_.StopAllOfObject(o->Id());
  delayed_.CancelAll(o->Id());
  delayed_real_.CancelAll(o->Id());
  ForEachSystem(kEntityDestroyedHook, "the destruction hook", [&](FrameSystem& s) { s.OnEntityDestroyed(*o); });
  // Children come before their parent: an object A with children B and C gives B, C, A.
  dead.push_back(o);
  store_.EndHoldFrees();
}

void Runtime::ReleaseDead(std::vector<Object*>& dead) {
  // A hook later in the flush may have put a live object under one already torn down. It
  // goes too, as a child added during a teardown does, rather than keep a parent that is
  // about to be freed. Its teardown runs hooks again, so the look repeats until a pass
  // finds none; a flush without such hooks makes one pass.
  std::size_t detached = 0;
  for (bool found = true; found;) {
    found = false;
    for (std::size_t i = 0; i < dead.size(); ++i) {
      Object* o = dead[i];
      for (std::size_t c = 0; c < o->children_.size(); ++c)
        if (!o->children_[c]->dying_) {
          Teardown(o->children_[c], dead);
          found = true;
        }
      if (i < detached) continue;
      // Detach first, then free the slots. A dying parent's list is left too: the parent
      // may belong to a teardown still under way (a hook destroyed this object at once),
      // which reads its children again after this object's memory is gone.
      (o->parent_ ? o->parent_->children_ : roots_).Remove(o);
      detached = i + 1;
    }
  }
  for (Object* o : dead) store_.Release(o->Id());
  dead.clear();
}

void Runtime::FlushDestroyed() {
  std::vector<Object*>& dead = dead_scratch_;
  while (!destroy_queue_.empty()) {
    destroy_scratch_.swap(destroy_queue_);
    for (const EntityId& id : destroy_scratch_) {
      Entity* e = store_.Resolve(id);
      if (!e) continue;
      if (auto* o = AsObject(e))
        Teardown(o, dead);
      else
        DestroyNow(e);
    }
    destroy_scratch_.clear();
    ReleaseDead(dead);
  }
  // Squeezed once the holes make up half the list: a flush costs what it destroys, not what
  // is left.
  if (removed_components_ * 2 > components_.size()) {
    std::erase(components_, nullptr);
    for (PlaceSet& due : hook_due_) due.Clear();
    for (auto& [type, places] : indexed_) places.clear();
    for (std::size_t i = 0; i < components_.size(); ++i) {
      components_[i]->registry_index_ = i;
      ListIndexed(i);
      NoteDue(components_[i]);
    }
    removed_components_ = 0;
  }
}

void Runtime::NoteDue(Component* c) {
  // A destroyed component leaves its place at once; the place may since belong to another.
  if (c->registry_index_ >= components_.size() || components_[c->registry_index_] != c) return;
  if (!c->started_) return;  // it has never been in hook_due_: a start comes first
  const bool due = c->enabled_ && !c->destroyed_ && c->object_->active_in_hierarchy_;
  for (FrameHook hook : {kFixedStepHook, kFrameHook, kAfterFrameHook}) {
    if (!c->type_->Runs(hook)) continue;
    if (due)
      DueFor(hook).Insert(c->registry_index_);
    else
      DueFor(hook).Erase(c->registry_index_);
  }
}

void Runtime::ListIndexed(std::size_t registry_index) {
  for (const TypeInfo* t = components_[registry_index]->type_; t != nullptr; t = t->Base()) {
    if (!t->Indexed()) continue;
    auto it = std::find_if(indexed_.begin(), indexed_.end(), [t](const auto& entry) { return entry.first == t; });
    if (it == indexed_.end()) it = indexed_.insert(indexed_.end(), {t, {}});
    it->second.push_back(registry_index);
  }
}

// nullptr tells the caller to scan all components, an empty list that there is nothing to find.
// The pointer leads into indexed_ and goes stale when a component of a newly seen indexed type is
// registered, so use it at once.
const std::vector<std::size_t>* Runtime::IndexOf(const TypeInfo* type) const {
  if (type == nullptr || !type->Indexed()) return nullptr;
  for (const auto& [t, places] : indexed_)
    if (t == type) return &places;
  return &no_places_;  // indexed, and none made yet
}

// --- messages ---

bool Runtime::CallMethod(Component* c, std::string_view name, const Value& arg, bool log_missing) {
  if (!c) return false;
  const MethodInfo* m = c->type_->FindMethod(name);
  if (!m) {
    if (log_missing)
      log_.Write(LogLevel::Error, "the type " + c->type_->Name() + " has no method " + std::string(name), c->GetName());
    return false;
  }
  Value coerced;
  // Logged whatever log_missing says; that flag only silences a method that does not exist.
  if (!CoerceValue(arg, m->arg, coerced)) {
    log_.Write(LogLevel::Error,
               "the method " + c->type_->Name() + "." + m->name + " takes " + ValueKindName(m->arg) + ", not " +
                   ValueKindName(KindOf(arg)),
               c->GetName());
    return false;
  }
  if (m->routine) {
    // As StartRoutine: a routine on an inactive object would run on with nothing to stop it.
    if (!c->object_->ActiveInHierarchy()) {
      log_.Write(LogLevel::Error, "the routine " + c->type_->Name() + "." + m->name + " cannot start on an inactive object",
                 c->GetName());
      return false;
    }
    // Stays empty when the method throws while making its routine, and is then not started.
    Routine r;
    Guard(c, m->name.c_str(), [&] { r = m->routine(*c, coerced); });
    if (r.Valid()) routines_.Start(std::move(r), c->Id(), c->object_->Id());
  } else {
    Guard(c, m->name.c_str(), [&] { m->call(*c, coerced); });
  }
  // True means the method was called. One that threw has been logged by Guard and still counts.
  return true;
}

bool Runtime::DeliverMessage(Component* c, std::string_view name, const Value& arg) {
  // A message's argument is the receiver's to take: a method without a parameter gets none.
  const MethodInfo* m = c->type_->FindMethod(name);
  if (!m) return false;
  return CallMethod(c, name, m->arg == ValueKind::None ? Value() : arg, false);
}

bool Runtime::SendMessage(Object* object, std::string_view name, const Value& arg, bool required) {
  bool received = false;
  if (object && object->ActiveInHierarchy()) {
    // The receivers are taken first (a method may add or remove components), on a stack shared
    // with the messages their methods send in turn: read by place, since those may grow it.
    std::vector<Ref<Component>>& comps = message_stack_;
    const std::size_t first = comps.size();
    comps.insert(comps.end(), object->components_.begin(), object->components_.end());
    const std::size_t end = comps.size();
    for (std::size_t i = first; i < end; ++i)
      if (Component* c = comps[i].Get()) received |= DeliverMessage(c, name, arg);
    comps.resize(first);
  }
  if (!received && required)
    log_.Write(LogLevel::Error, "SendMessage " + std::string(name) + " has no receiver!",
               object ? object->GetName() : std::string());
  return received;
}

bool Runtime::SendMessageUpwards(Object* object, std::string_view name, const Value& arg, bool required) {
  bool received = false;
  // An inactive object receives nothing but does not stop the climb. The objects are asked without
  // required, so a message nobody takes logs one error at the end and not one for each ancestor.
  for (Ref<Object> o(object); o; o = Ref<Object>(o->Parent())) received |= SendMessage(o.Get(), name, arg, false);
  if (!received && required)
    log_.Write(LogLevel::Error, "SendMessageUpwards " + std::string(name) + " has no receiver!",
               object ? object->GetName() : std::string());
  return received;
}

bool Runtime::BroadcastMessage(Object* object, std::string_view name, const Value& arg, bool required) {
  bool received = false;
  if (object) {
    // The subtree is listed before the first delivery: objects added by a receiver get nothing,
    // and those destroyed by one are passed over.
    std::vector<Ref<Object>> order;
    object->VisitSubtree([&](Object* o) { order.emplace_back(o); });
    for (auto& r : order)
      if (Object* o = r.Get()) received |= SendMessage(o, name, arg, false);
  }
  if (!received && required)
    log_.Write(LogLevel::Error, "BroadcastMessage " + std::string(name) + " has no receiver!",
               object ? object->GetName() : std::string());
  return received;
}

// Receivers are collected first, since a method may register components and so grow components_.
// Activity is tested again at delivery, because an earlier receiver may have switched the object
// off.
void Runtime::BroadcastAll(std::string_view name, const Value& arg) {
  std::vector<Ref<Component>> comps;
  for (Component* c : components_)
    if (c && c->object_->ActiveInHierarchy() && c->type_->FindMethod(name)) comps.emplace_back(c);
  for (auto& r : comps)
    if (Component* c = r.Get(); c && c->object_->ActiveInHierarchy()) DeliverMessage(c, name, arg);
}

// --- the frame ---

void Runtime::Step(float real_delta) {
  // 1. clocks
  clock_.BeginFrame(real_delta);
  // 2. incoming native messages
  ForEachSystem(kDeliverIncomingHook, "the native delivery", [&](FrameSystem& s) { s.DeliverIncoming(); });
  // 3. fixed steps
  while (clock_.TakeFixedStep()) {
    RunStarts();
    ForEachRunning(kFixedStepHook, [this](Component* c) { Guard(c, "OnFixedStep", [c] { c->OnFixedStep(); }); });
    routines_.ResumeFixedStep();
    ForEachSystem(kPhysicsStepHook, "the physics step", [&](FrameSystem& s) { s.PhysicsStep(clock_.FixedStep()); });
  }
  clock_.EndFixedSteps();
  // 4. input
  ForEachSystem(kDispatchInputHook, "the input dispatch", [&](FrameSystem& s) { s.DispatchInput(); });
  // 5. starts, per-frame hooks
  RunStarts();
  ForEachRunning(kFrameHook, [this](Component* c) { Guard(c, "OnFrame", [c] { c->OnFrame(); }); });
  // 6. delayed calls
  delayed_.RunDue(clock_.TimeExact());
  delayed_real_.RunDue(clock_.RealTimeExact());
  // 7. routines
  routines_.ResumeFrame();
  // 8. tweens; 9. animation
  ForEachSystem(kStepTweensHook, "the tween step", [&](FrameSystem& s) { s.StepTweens(); });
  ForEachSystem(kStepAnimationHook, "the animation step", [&](FrameSystem& s) { s.StepAnimation(); });
  // 10. after-frame hooks, layout
  ForEachRunning(kAfterFrameHook, [this](Component* c) { Guard(c, "OnAfterFrame", [c] { c->OnAfterFrame(); }); });
  ForEachSystem(kLayoutHook, "the layout", [&](FrameSystem& s) { s.Layout(); });
  // 11. renders
  ForEachSystem(kRenderHook, "the render", [&](FrameSystem& s) { s.Render(); });
  // 12. end-of-frame routines
  routines_.ResumeEndOfFrame();
  // 13. destruction flush
  FlushDestroyed();
  // 14. scene loads
  ForEachSystem(kApplySceneLoadsHook, "the scene loads", [&](FrameSystem& s) { s.ApplySceneLoads(); });
  if (std::erase_if(systems_, [](const SystemEntry& e) { return e.system == nullptr; }) > 0) ListSystemHooks();
}

// Who is told is settled before the first hook: a component that a hook switches off still gets
// the call, one that it switches on does not.
void Runtime::SetFocus(bool focused) {
  std::vector<Ref<Component>> comps;
  for (Component* c : components_)
    if (c && c->IsActiveAndEnabled()) comps.emplace_back(c);
  for (auto& r : comps)
    if (Component* c = r.Get()) Guard(c, "OnFocus", [c, focused] { c->OnFocus(focused); });
  ForEachSystem(kFocusHook, "the focus change", [focused](FrameSystem& s) { s.OnApplicationFocus(focused); });
}

// Picks its receivers as SetFocus does, and tells the systems after the components.
void Runtime::SetPause(bool paused) {
  std::vector<Ref<Component>> comps;
  for (Component* c : components_)
    if (c && c->IsActiveAndEnabled()) comps.emplace_back(c);
  for (auto& r : comps)
    if (Component* c = r.Get()) Guard(c, "OnPause", [c, paused] { c->OnPause(paused); });
  ForEachSystem(kPauseHook, "the pause change", [paused](FrameSystem& s) { s.OnApplicationPause(paused); });
}

void Runtime::Kill() {
  // Has to be set before Shutdown, as DestroyComponentNow reads it to leave out OnDisable and
  // OnDestroy. The systems' destruction hook still runs.
  killed_ = true;
  Shutdown();
}

void Runtime::DestroyAllObjects() {
  // Hooks may make new objects while they go; keep going until none is left.
  for (int round = 0; round < 8 && !roots_.empty(); ++round) {
    // At most eight rounds, so an OnDestroy that makes a new object each time cannot keep this
    // going forever; what the eighth round leaves stays in roots_.
    std::vector<Ref<Object>> roots(roots_.begin(), roots_.end());
    for (auto& r : roots)
      if (Object* o = r.Get()) DestroyImmediate(o);
    // Takes care of what the hooks of this round passed to Destroy, before the roots are looked at
    // again.
    FlushDestroyed();
  }
}

void Runtime::Shutdown() {
  if (shut_down_) return;
  shut_down_ = true;
  DestroyAllObjects();
  services_.Clear();
  systems_.clear();
  added_systems_.clear();
  ListSystemHooks();
}

}  // namespace eng
