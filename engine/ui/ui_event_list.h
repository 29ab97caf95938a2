#pragma once
// Lists of things to run on an event (a click, a value change): bindings of a target
// component and a method name (callable by name), and callbacks added by code. Bindings
// from content run first, in their order, then what code added, in adding order. A
// binding whose target has been destroyed is skipped; one that never had a target, or
// whose target lacks the method, is logged as an error.
//
// In content a list is an array of {"target": "<object path>", "method": "<name>"}; the
// target is the first component of that object that has the method.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/field_codec.h"

namespace eng {

struct EventBinding {
  Ref<Component> target;
  std::string method;
};

class EventList {
 public:
  // Appends a binding (a method called by name on `target`).
  void Add(Component* target, std::string method);
  // Appends a callback; the id removes it.
  int Add(std::function<void()> callback);
  // Removes the first binding of that target and method.
  bool Remove(Component* target, std::string_view method);
  bool Remove(int id);
  // Removes everything code added; bindings from content stay.
  void RemoveAllListeners();
  // Removes everything.
  void Clear();
  bool Empty() const { return persistent_.empty() && added_.empty(); }
  std::size_t Count() const { return persistent_.size() + added_.size(); }
  const std::vector<EventBinding>& Persistent() const { return persistent_; }

  // Runs every entry in order (over a copy, so entries may change the list meanwhile).
  void Invoke() const;

 private:
  friend struct FieldCodec<EventList>;
  struct Entry {
    int id = 0;
    EventBinding binding;
    std::function<void()> callback;
  };
  std::vector<EventBinding> persistent_;
  std::vector<Entry> added_;
  int next_id_ = 1;
};

template <>
struct FieldCodec<EventList> {
  static bool Read(EventList& out, const nlohmann::json& j, FieldContext& ctx, std::string& error);
  static nlohmann::json Write(const EventList& v);
  static void Remap(EventList& v, const RefRemap& remap);
};

}  // namespace eng
