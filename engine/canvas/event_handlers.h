#pragma once
// The handler interfaces of the canvas event system. A component implements the ones it
// answers; the event system calls them on every active and enabled component of the
// receiving object that implements them.

#include "engine/canvas/pointer_event_data.h"
#include "engine/core/runtime.h"

namespace eng {

class PointerDownHandler {
 public:
  virtual ~PointerDownHandler() = default;
  virtual void OnPointerDown(PointerEventData& data) = 0;
};

class PointerUpHandler {
 public:
  virtual ~PointerUpHandler() = default;
  virtual void OnPointerUp(PointerEventData& data) = 0;
};

class PointerClickHandler {
 public:
  virtual ~PointerClickHandler() = default;
  virtual void OnPointerClick(PointerEventData& data) = 0;
};

class PointerEnterHandler {
 public:
  virtual ~PointerEnterHandler() = default;
  virtual void OnPointerEnter(PointerEventData& data) = 0;
};

class PointerExitHandler {
 public:
  virtual ~PointerExitHandler() = default;
  virtual void OnPointerExit(PointerEventData& data) = 0;
};

class InitializePotentialDragHandler {
 public:
  virtual ~InitializePotentialDragHandler() = default;
  virtual void OnInitializePotentialDrag(PointerEventData& data) = 0;
};

class BeginDragHandler {
 public:
  virtual ~BeginDragHandler() = default;
  virtual void OnBeginDrag(PointerEventData& data) = 0;
};

class DragHandler {
 public:
  virtual ~DragHandler() = default;
  virtual void OnDrag(PointerEventData& data) = 0;
};

class EndDragHandler {
 public:
  virtual ~EndDragHandler() = default;
  virtual void OnEndDrag(PointerEventData& data) = 0;
};

class SelectHandler {
 public:
  virtual ~SelectHandler() = default;
  virtual void OnSelect(PointerEventData& data) = 0;
};

class DeselectHandler {
 public:
  virtual ~DeselectHandler() = default;
  virtual void OnDeselect(PointerEventData& data) = 0;
};

// Calls `call` on every active and enabled component of `object` implementing H; false
// when none does.
template <class H, class F>
bool ExecuteEvent(Object* object, F&& call) {
  if (!object || !object->ActiveInHierarchy()) return false;
  bool any = false;
  // A handler may add or remove components: walk a copy of handles.
  std::vector<Ref<Component>> comps(object->Components().begin(), object->Components().end());
  for (const Ref<Component>& r : comps) {
    Component* c = r.Get();
    auto* h = dynamic_cast<H*>(c);
    if (!h || !c->IsActiveAndEnabled()) continue;
    any = true;
    c->GetRuntime().Guard(c, "canvas event", [&] { call(*h); });
  }
  return any;
}

// The object itself or its nearest ancestor with an active and enabled H; none otherwise.
template <class H>
Object* GetEventHandler(Object* object) {
  for (Object* o = object; o; o = o->Parent()) {
    if (!o->ActiveInHierarchy()) continue;
    for (Component* c : o->Components())
      if (dynamic_cast<H*>(c) && c->IsActiveAndEnabled()) return o;
  }
  return nullptr;
}

// Sends to the nearest object at or above `object` that handles H; that object, or none.
template <class H, class F>
Object* ExecuteHierarchy(Object* object, F&& call) {
  Object* target = GetEventHandler<H>(object);
  if (target) ExecuteEvent<H>(target, call);
  return target;
}

}  // namespace eng
