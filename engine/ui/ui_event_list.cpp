/*
 * Keeps and runs the entries of an event, and reads and writes the part that comes from content.
 * Bindings from content live in persistent_, while whatever code adds goes to added_ with an id.
 * Invoke runs the first list and then the second, sending bindings through Call.
 */
#include "engine/ui/ui_event_list.h"

#include "engine/core/object.h"
#include "engine/core/runtime.h"

namespace eng {
namespace {

void Call(const EventBinding& b) {
  // A reference that was never set is a setup mistake and is logged; one whose component has since
  // gone is passed over quietly below.
  if (b.target.IsNull()) {
    LogError("Event list: the binding to \"" + b.method + "\" has no target");
    return;
  }
  Component* c = b.target.Get();
  if (!c) return;  // destroyed since it was bound
  c->GetRuntime().CallMethod(c, b.method, {}, true);
}

}  // namespace

void EventList::Add(Component* target, std::string method) {
  Entry e;
  // Bindings draw from the same counter as callbacks, so an id is unique within added_, and
  // clearing the list does not restart the numbering.
  e.id = next_id_++;
  e.binding = EventBinding{Ref<Component>(target), std::move(method)};
  added_.push_back(std::move(e));
}

int EventList::Add(std::function<void()> callback) {
  Entry e;
  e.id = next_id_++;
  e.callback = std::move(callback);
  const int id = e.id;
  added_.push_back(std::move(e));
  return id;
}

bool EventList::Remove(Component* target, std::string_view method) {
  Ref<Component> t(target);
  for (auto it = persistent_.begin(); it != persistent_.end(); ++it)
    if (it->target == t && it->method == method) {
      persistent_.erase(it);
      return true;
    }
  // Entries with a callback carry an empty binding, so they are skipped here and leave only by id.
  // Content bindings are searched first, and one call removes one entry.
  for (auto it = added_.begin(); it != added_.end(); ++it)
    if (!it->callback && it->binding.target == t && it->binding.method == method) {
      added_.erase(it);
      return true;
    }
  return false;
}

bool EventList::Remove(int id) {
  return std::erase_if(added_, [id](const Entry& e) { return e.id == id; }) > 0;
}

void EventList::RemoveAllListeners() { added_.clear(); }

void EventList::Clear() {
  persistent_.clear();
  added_.clear();
}

void EventList::Invoke() const {
  // Because of the copies, an entry removed during the run is still called this time, and one
  // added waits for the next Invoke.
  const std::vector<EventBinding> persistent = persistent_;
  const std::vector<Entry> added = added_;
  for (const EventBinding& b : persistent) Call(b);
  for (const Entry& e : added) {
    if (e.callback)
      e.callback();
    else
      Call(e.binding);
  }
}

bool FieldCodec<EventList>::Read(EventList& out, const nlohmann::json& j, FieldContext& ctx, std::string& error) {
  if (!j.is_array()) return error = "expected an array of {\"target\", \"method\"}", false;
  // All slots are created up front because the deferred callbacks below keep pointers to them;
  // growing the vector before they have run would leave those pointers dangling.
  out.persistent_.assign(j.size(), EventBinding{});
  for (std::size_t i = 0; i < j.size(); ++i) {
    const auto& e = j[i];
    auto target = e.is_object() ? e.find("target") : e.end();
    auto method = e.is_object() ? e.find("method") : e.end();
    if (!e.is_object() || target == e.end() || !target->is_string() || method == e.end() || !method->is_string() ||
        method->get_ref<const std::string&>().empty())
      return error = "[" + std::to_string(i) + "]: expected {\"target\": object path, \"method\": name}", false;
    EventBinding* slot = &out.persistent_[i];
    slot->method = method->get<std::string>();
    ctx.DeferObject(target->get<std::string>(), [slot](Object* o) {
      // If the object is missing or no component has the method, the target stays unset, and Call
      // logs it when the event runs.
      if (!o) return;
      for (Component* c : o->Components())
        if (c->Type().FindMethod(slot->method)) {
          slot->target = Ref<Component>(c);
          return;
        }
    });
  }
  return true;
}

nlohmann::json FieldCodec<EventList>::Write(const EventList& v) {
  nlohmann::json a = nlohmann::json::array();
  // Only persistent_ is written; entries added by code are not saved.
  for (const EventBinding& b : v.persistent_) {
    Component* c = b.target.Get();
    a.push_back({{"target", c ? nlohmann::json(c->GetName()) : nlohmann::json(nullptr)}, {"method", b.method}});
  }
  return a;
}

void FieldCodec<EventList>::Remap(EventList& v, const RefRemap& remap) {
  for (EventBinding& b : v.persistent_)
    if (Entity* e = remap.Find(b.target.Id())) b.target = Ref<Component>(dynamic_cast<Component*>(e));
  v.added_.clear();  // callbacks belong to the original's code, not to the copy
}

}  // namespace eng
