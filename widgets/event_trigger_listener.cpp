/*
 * Forwards every pointer and drag callback of the event system to the matching multicast, passing
 * on the listener's own object and the caller's event data by reference. Get is the usual way in:
 * it finds or adds the listener, and owners then add handlers to its public events. Only a click
 * has a second stage, the optional OnCoreClick list. The codec at the end lets content tell a
 * listener without that list from one that has it.
 */
#include "widgets/event_trigger_listener.h"

#include "engine/canvas/graphic.h"
#include "engine/core/runtime.h"

namespace VENKO::MODULE {

void EventTriggerListener::Describe(eng::TypeBuilder<EventTriggerListener>& b) {
  b.Field("OnCoreClick", &EventTriggerListener::OnCoreClick);
}

EventTriggerListener* EventTriggerListener::Get(eng::Object* go) {
  if (!go) return nullptr;
  if (auto* listener = go->GetComponent<EventTriggerListener>()) return listener;
  auto* listener = go->AddComponent<EventTriggerListener>();
  // Only a listener added here gets a list. One that was already on the object is returned as it
  // stands, so its OnCoreClick may still be absent and callers must test it before use.
  listener->OnCoreClick.emplace();
  return listener;
}

void EventTriggerListener::Remove(eng::Object* go) {
  if (!go) return;
  if (auto* listener = go->GetComponent<EventTriggerListener>()) go->GetRuntime().Destroy(listener);
}

void EventTriggerListener::Remove(eng::Graphic* graphic) {
  if (graphic) Remove(&graphic->GetObject());
}

void EventTriggerListener::SetCommonClick(VoidDelegate onPointDown, VoidDelegate onPointUp) {
  // Clearing first means repeated calls leave one handler per event instead of piling up. It also
  // drops handlers that other code added to OnDown and OnUp, while the remaining events keep
  // theirs.
  OnDown.Clear();
  OnDown.Add(std::move(onPointDown));
  OnUp.Clear();
  OnUp.Add(std::move(onPointUp));
}

void EventTriggerListener::OnPointerClick(eng::PointerEventData& eventData) {
  // Taken before the handlers run: once they return, members may be touched only after this
  // reference has been tested.
  eng::Ref<EventTriggerListener> self(this);
  OnClick.Invoke(&GetObject(), eventData);
  // A click handler may have ended the listener.
  if (self && OnCoreClick) OnCoreClick->Invoke();
}

void EventTriggerListener::OnPointerDown(eng::PointerEventData& eventData) { OnDown.Invoke(&GetObject(), eventData); }
void EventTriggerListener::OnPointerEnter(eng::PointerEventData& eventData) { OnEnter.Invoke(&GetObject(), eventData); }
void EventTriggerListener::OnDrag(eng::PointerEventData& eventData) { OnDragging.Invoke(&GetObject(), eventData); }
void EventTriggerListener::OnEndDrag(eng::PointerEventData& eventData) {
  OnEndDragging.Invoke(&GetObject(), eventData);
}
void EventTriggerListener::OnBeginDrag(eng::PointerEventData& eventData) {
  OnBeginDragging.Invoke(&GetObject(), eventData);
}
void EventTriggerListener::OnInitializePotentialDrag(eng::PointerEventData& eventData) {
  OnInitializePotentialDragging.Invoke(&GetObject(), eventData);
}
void EventTriggerListener::OnPointerExit(eng::PointerEventData& eventData) { OnExit.Invoke(&GetObject(), eventData); }
void EventTriggerListener::OnPointerUp(eng::PointerEventData& eventData) { OnUp.Invoke(&GetObject(), eventData); }

}  // namespace VENKO::MODULE

namespace eng {

bool FieldCodec<std::optional<EventList>>::Read(std::optional<EventList>& out, const nlohmann::json& j,
                                                FieldContext& ctx, std::string& error) {
  // Null makes the list absent, even if out held one before. Other values start from a fresh list,
  // so no old entries survive, and the result of reading that list is passed on.
  if (j.is_null()) {
    out.reset();
    return true;
  }
  out.emplace();
  return FieldCodec<EventList>::Read(*out, j, ctx, error);
}

nlohmann::json FieldCodec<std::optional<EventList>>::Write(const std::optional<EventList>& v) {
  // An absent list is written as null, which Read turns back into an absent one.
  return v ? FieldCodec<EventList>::Write(*v) : nlohmann::json(nullptr);
}

void FieldCodec<std::optional<EventList>>::Remap(std::optional<EventList>& v, const RefRemap& remap) {
  if (v) FieldCodec<EventList>::Remap(*v, remap);
}

}  // namespace eng
