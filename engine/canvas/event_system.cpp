/*
 * Turns the frame's touches into pointer events. Process keeps one PointerEventData per finger,
 * refreshes it with the touch and its top hit, and passes it to Press, Move or Release according
 * to the phase. Those three share the press, drag and hover state stored in that data, so what
 * Press records decides who later receives drags, up and click. EnterExit keeps the hover chain in
 * step with the object under the finger, and selection is one value shared by all fingers.
 */
#include "engine/canvas/event_system.h"

#include <algorithm>

#include "engine/math/vector.h"

#include "engine/canvas/canvas_system.h"

namespace eng {
namespace {
// Presses on one object closer together than this count as one multi-click.
constexpr float kMultiClickTime = 0.3f;

bool Contains(const std::vector<Ref<Object>>& list, Object* o) {
  return std::any_of(list.begin(), list.end(), [o](const Ref<Object>& r) { return r.Get() == o; });
}
}  // namespace

void EventSystem::Describe(TypeBuilder<EventSystem>& b) { b.Field("pixelDragThreshold", &EventSystem::pixel_drag_threshold); }

EventSystem* EventSystem::Current(Runtime& rt) {
  CanvasSystem* s = CanvasSystem::Find(rt);
  return s ? s->Current() : nullptr;
}

void EventSystem::OnEnable() { CanvasSystem::Of(GetRuntime()).Add(this); }

void EventSystem::OnDisable() {
  if (CanvasSystem* s = CanvasSystem::Find(GetRuntime())) s->Remove(this);
}

void EventSystem::SetSelectedGameObject(Object* object) {
  Object* old = selected_.Get();
  if (old == object) return;
  // Stored before the handlers run, so they already see the new selection, and selecting the same
  // object again from a handler returns at once.
  selected_ = Ref<Object>(object);
  PointerEventData& data = blank_;
  if (old) ExecuteEvent<DeselectHandler>(old, [&](DeselectHandler& h) { h.OnDeselect(data); });
  if (object) ExecuteEvent<SelectHandler>(object, [&](SelectHandler& h) { h.OnSelect(data); });
}

std::vector<RaycastResult> EventSystem::RaycastAll(Vec2 screen) const {
  return CanvasSystem::Of(GetRuntime()).RaycastAll(screen);
}

bool EventSystem::IsPointerOverGameObject(int pointer_id) const {
  auto it = pointers_.find(pointer_id);
  return it != pointers_.end() && it->second.pointer_enter.Get() != nullptr;
}

PointerEventData* EventSystem::GetPointer(int pointer_id) {
  auto it = pointers_.find(pointer_id);
  return it == pointers_.end() ? nullptr : &it->second;
}

void EventSystem::Process(Input& input) {
  const std::vector<Touch> touches = input.Touches();
  for (const Touch& t : touches) {
    // A finger is followed only from its Began phase on; later phases of an unknown id are
    // skipped, since no press was recorded for them.
    if (t.phase != TouchPhase::Began && !pointers_.count(t.id)) continue;
    PointerEventData& data = pointers_[t.id];
    data.pointer_id = t.id;
    data.position = t.position;
    data.delta = t.delta;
    data.button = PointerButton::Left;
    data.touch_count = input.TouchCount();
    // Clears only the used mark. The press, drag and hover state must survive from frame to frame.
    data.Reset();
    std::vector<RaycastResult> hits = RaycastAll(t.position);
    data.pointer_current_raycast = hits.empty() ? RaycastResult{} : hits.front();
    switch (t.phase) {
      case TouchPhase::Began: Press(data); break;
      case TouchPhase::Moved:
      case TouchPhase::Stationary: Move(data); break;
      case TouchPhase::Ended:
      case TouchPhase::Canceled:
        Release(data, t.phase == TouchPhase::Canceled);
        pointers_.erase(t.id);
        break;
    }
  }
  // Ended touches were erased above; this drops entries whose finger the input no longer finds for
  // any other reason.
  std::erase_if(pointers_, [&input](const auto& e) { return input.FindTouch(e.first) == nullptr; });
}

void EventSystem::Press(PointerEventData& data) {
  Object* over = data.pointer_current_raycast.object.Get();
  data.eligible_for_click = true;
  data.delta = Vec2(0.0f);
  data.dragging = false;
  data.use_drag_threshold = true;
  data.press_position = data.position;
  data.pointer_press_raycast = data.pointer_current_raycast;
  EnterExit(data, over);
  // A press with no select handler at or above it passes null here, which deselects the current
  // object.
  SetSelectedGameObject(GetEventHandler<SelectHandler>(over));

  Object* pressed = ExecuteHierarchy<PointerDownHandler>(over, [&](PointerDownHandler& h) { h.OnPointerDown(data); });
  // Without a down handler the click handler becomes the pressed object, because Release considers
  // a click only when something was pressed.
  if (!pressed) pressed = GetEventHandler<PointerClickHandler>(over);
  const float now = GetRuntime().GetClock().RealTimeSinceStartup();
  if (pressed && pressed == data.last_press.Get() && now - data.click_time < kMultiClickTime)
    ++data.click_count;
  else
    data.click_count = 1;
  data.click_time = now;
  data.pointer_press = Ref<Object>(pressed);
  data.raw_pointer_press = Ref<Object>(over);
  data.last_press = Ref<Object>(pressed);

  Object* drag = GetEventHandler<DragHandler>(over);
  // Recorded before the handler below is called, so the handler can still change the drag, for
  // example by clearing use_drag_threshold to let it begin at the first movement.
  data.pointer_drag = Ref<Object>(drag);
  if (drag)
    ExecuteEvent<InitializePotentialDragHandler>(drag, [&](InitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(data); });
}

void EventSystem::Move(PointerEventData& data) {
  // A resting finger sends nothing, not even enter or exit when objects move beneath it.
  if (!data.IsPointerMoving()) return;
  EnterExit(data, data.pointer_current_raycast.object.Get());
  Object* drag = data.pointer_drag.Get();
  if (!drag) return;
  if (!data.dragging) {
    float travel = Magnitude(data.position - data.press_position);
    // Travel is measured from the press position, not summed over frames. With a threshold of 10
    // and a press at (100, 100), a finger at (106, 108) has travelled exactly 10 and still waits,
    // while (107, 108) is about 10.6 away and begins the drag.
    if (data.use_drag_threshold && travel <= static_cast<float>(pixel_drag_threshold)) return;
    ExecuteEvent<BeginDragHandler>(drag, [&](BeginDragHandler& h) { h.OnBeginDrag(data); });
    data.dragging = true;
  }
  // The drag takes the press away from a different object, which gets its up now and no click
  // later. An object that is both pressed and dragged keeps its press and can still be clicked on
  // release.
  if (Object* pressed = data.pointer_press.Get(); pressed && pressed != drag) {
    ExecuteEvent<PointerUpHandler>(pressed, [&](PointerUpHandler& h) { h.OnPointerUp(data); });
    data.eligible_for_click = false;
    data.pointer_press.Reset();
    data.raw_pointer_press.Reset();
  }
  // Read again from the handle, since the begin and up handlers may have cleared or destroyed the
  // drag object.
  if (Object* d = data.pointer_drag.Get()) ExecuteEvent<DragHandler>(d, [&](DragHandler& h) { h.OnDrag(data); });
}

void EventSystem::Release(PointerEventData& data, bool cancelled) {
  Object* over = data.pointer_current_raycast.object.Get();
  if (Object* pressed = data.pointer_press.Get()) {
    ExecuteEvent<PointerUpHandler>(pressed, [&](PointerUpHandler& h) { h.OnPointerUp(data); });
    // The click needs the nearest click handler at the lift point to be the pressed object itself.
    // If a down handler on a child took the press and only its parent handles clicks, the two
    // differ and no click is sent.
    Object* click = GetEventHandler<PointerClickHandler>(over);
    if (!cancelled && data.eligible_for_click && click == data.pointer_press.Get())
      ExecuteEvent<PointerClickHandler>(click, [&](PointerClickHandler& h) { h.OnPointerClick(data); });
  }
  data.eligible_for_click = false;
  data.pointer_press.Reset();
  data.raw_pointer_press.Reset();
  // A finger that never passed the threshold has a drag object but no begun drag, so it gets no
  // end event. The dragging flag is still set while the handler runs.
  if (Object* drag = data.pointer_drag.Get(); drag && data.dragging)
    ExecuteEvent<EndDragHandler>(drag, [&](EndDragHandler& h) { h.OnEndDrag(data); });
  data.dragging = false;
  data.pointer_drag.Reset();
  // Comes last, so up, click and end drag are delivered while the finger still counts as over its
  // object.
  EnterExit(data, nullptr);
}

void EventSystem::EnterExit(PointerEventData& data, Object* now) {
  Object* old = data.pointer_enter.Get();
  if (old == now) return;
  if (!now) {
    // Innermost first: from the object under the pointer up through what it had entered.
    std::vector<Ref<Object>> hovered = std::exchange(data.hovered, {});
    // Only ancestors in the moved-out list get an exit, so those that were never entered are
    // skipped.
    for (Object* o = old; o; o = o->Parent())
      if (Contains(hovered, o)) ExecuteEvent<PointerExitHandler>(o, [&](PointerExitHandler& x) { x.OnPointerExit(data); });
    data.pointer_enter.Reset();
    return;
  }
  // The nearest ancestor of both keeps the pointer: nothing is sent at or above it.
  Object* common = nullptr;
  // Moving from button A to its sibling B under one panel finds the panel as common: A gets an
  // exit, B an enter, and the panel neither. Coming from nothing there is no common ancestor, so
  // the whole chain up to the root is entered.
  for (Object* a = old; a && !common; a = a->Parent())
    if (now->IsChildOf(a)) common = a;
  for (Object* o = old; o && o != common; o = o->Parent()) {
    ExecuteEvent<PointerExitHandler>(o, [&](PointerExitHandler& x) { x.OnPointerExit(data); });
    std::erase_if(data.hovered, [o](const Ref<Object>& r) { return r.Get() == o; });
  }
  data.pointer_enter = Ref<Object>(now);
  // Enters run from the hit object upwards. Each object is recorded even if it has no enter
  // handler, and the check keeps it from being listed twice.
  for (Object* o = now; o && o != common; o = o->Parent()) {
    ExecuteEvent<PointerEnterHandler>(o, [&](PointerEnterHandler& x) { x.OnPointerEnter(data); });
    if (!Contains(data.hovered, o)) data.hovered.emplace_back(o);
  }
}

}  // namespace eng
