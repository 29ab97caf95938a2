/*
 * Relays toolkit messages by name. Each handler passes its own method-name field, plus its
 * argument if it has one, to Forward, which sends the message on to EventTarget. Current is static
 * and so shared by all instances: a receiver reads it during delivery to learn which object sent
 * the message.
 */
#include "widgets/yx_gui_event_delegate.h"

void YxGuiEventDelegate::Describe(eng::TypeBuilder<YxGuiEventDelegate>& b) {
  b.Field("EventTarget", &YxGuiEventDelegate::EventTarget)
      .Field("OnClickMethod", &YxGuiEventDelegate::OnClickMethod)
      .Field("OnDoubleClickMethod", &YxGuiEventDelegate::OnDoubleClickMethod)
      .Field("OnPressMethod", &YxGuiEventDelegate::OnPressMethod)
      .Field("OnSelectMethod", &YxGuiEventDelegate::OnSelectMethod)
      .Field("OnDragStartMethod", &YxGuiEventDelegate::OnDragStartMethod)
      .Field("OnDragMethod", &YxGuiEventDelegate::OnDragMethod)
      .Field("OnDragOverMethod", &YxGuiEventDelegate::OnDragOverMethod)
      .Field("OnDragOutMethod", &YxGuiEventDelegate::OnDragOutMethod)
      .Field("OnDragEndMethod", &YxGuiEventDelegate::OnDragEndMethod)
      .Method("OnClick", &YxGuiEventDelegate::OnClick)
      .Method("OnDoubleClick", &YxGuiEventDelegate::OnDoubleClick)
      .Method("OnPress", &YxGuiEventDelegate::OnPress)
      .Method("OnSelect", &YxGuiEventDelegate::OnSelect)
      .Method("OnDragStart", &YxGuiEventDelegate::OnDragStart)
      .Method("OnDrag", &YxGuiEventDelegate::OnDrag)
      .Method("OnDragOver", &YxGuiEventDelegate::OnDragOver)
      .Method("OnDragOut", &YxGuiEventDelegate::OnDragOut)
      .Method("OnDragEnd", &YxGuiEventDelegate::OnDragEnd);
}

void YxGuiEventDelegate::OnClick() { Forward(OnClickMethod); }
void YxGuiEventDelegate::OnDoubleClick() { Forward(OnDoubleClickMethod); }
void YxGuiEventDelegate::OnPress(bool isDown) { Forward(OnPressMethod, isDown); }
void YxGuiEventDelegate::OnSelect(bool selected) { Forward(OnSelectMethod, selected); }
void YxGuiEventDelegate::OnDragStart() { Forward(OnDragStartMethod); }
void YxGuiEventDelegate::OnDrag(eng::Vec2 delta) { Forward(OnDragMethod, delta); }
void YxGuiEventDelegate::OnDragOver(eng::Ref<eng::Object> draggedObject) { Forward(OnDragOverMethod, draggedObject); }
void YxGuiEventDelegate::OnDragOut(eng::Ref<eng::Object> draggedObject) { Forward(OnDragOutMethod, draggedObject); }
void YxGuiEventDelegate::OnDragEnd() { Forward(OnDragEndMethod); }

// Handlers without an argument leave arg at its default, so the target is sent an empty value.
void YxGuiEventDelegate::Forward(const std::string& method, const eng::Value& arg) {
  eng::Object* target = EventTarget.Get();
  // Returning before Current is touched means that a forward with nowhere to go cannot disturb one
  // already being delivered.
  if (!target || method.empty()) return;
  // Set only when empty: if object A's message makes object B forward in turn, B's receiver still
  // sees A here.
  if (!Current) Current = eng::Ref<eng::Object>(&GetObject());
  GetRuntime().SendMessage(target, method, arg);
  Current = nullptr;
}
