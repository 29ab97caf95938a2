#pragma once
// EventTriggerListener: the pointer and drag events of one canvas object, re-raised as
// callbacks that receive the object and the event data, so code can subscribe without a
// component per handler. A click raises OnClick, then the parameterless OnCoreClick list
// (which scene data may fill; a listener without one raises OnClick only).

#include <functional>
#include <optional>

#include "engine/canvas/event_handlers.h"
#include "engine/core/multicast.h"
#include "engine/ui/ui_event_list.h"

namespace eng {
class Graphic;
}

namespace VENKO::MODULE {

class EventTriggerListener : public eng::Component,
                             public eng::PointerClickHandler,
                             public eng::PointerDownHandler,
                             public eng::PointerEnterHandler,
                             public eng::DragHandler,
                             public eng::EndDragHandler,
                             public eng::BeginDragHandler,
                             public eng::InitializePotentialDragHandler,
                             public eng::PointerExitHandler,
                             public eng::PointerUpHandler {
  ENG_COMPONENT(EventTriggerListener, eng::Component)
 public:
  // Receives the listener's object and the event data as the event system gives it.
  using VoidDelegate = std::function<void(eng::Object* go, eng::PointerEventData& eventData)>;
  using Event = eng::Multicast<eng::Object*, eng::PointerEventData&>;

  static void Describe(eng::TypeBuilder<EventTriggerListener>& b);

  Event OnClick;
  Event OnDown;
  Event OnEnter;
  Event OnExit;
  Event OnUp;
  Event OnDragging;
  Event OnBeginDragging;
  Event OnEndDragging;
  Event OnInitializePotentialDragging;
  std::optional<eng::EventList> OnCoreClick;

  // The listener on go, added (with a fresh, empty OnCoreClick) when it has none; none for a
  // none object.
  static EventTriggerListener* Get(eng::Object* go);
  // Destroys the listener on the object (at the end of the frame), when there is one.
  static void Remove(eng::Object* go);
  static void Remove(eng::Graphic* graphic);

  // Replaces the press and release handlers (earlier ones are dropped).
  void SetCommonClick(VoidDelegate onPointDown, VoidDelegate onPointUp);

  void OnPointerClick(eng::PointerEventData& eventData) override;
  void OnPointerDown(eng::PointerEventData& eventData) override;
  void OnPointerEnter(eng::PointerEventData& eventData) override;
  void OnDrag(eng::PointerEventData& eventData) override;
  void OnEndDrag(eng::PointerEventData& eventData) override;
  void OnBeginDrag(eng::PointerEventData& eventData) override;
  void OnInitializePotentialDrag(eng::PointerEventData& eventData) override;
  void OnPointerExit(eng::PointerEventData& eventData) override;
  void OnPointerUp(eng::PointerEventData& eventData) override;
};

}  // namespace VENKO::MODULE

namespace eng {

// An optional event list: absent in content (or null) leaves the listener without a list.
template <>
struct FieldCodec<std::optional<EventList>> {
  static bool Read(std::optional<EventList>& out, const nlohmann::json& j, FieldContext& ctx, std::string& error);
  static nlohmann::json Write(const std::optional<EventList>& v);
  static void Remap(std::optional<EventList>& v, const RefRemap& remap);
};

}  // namespace eng
