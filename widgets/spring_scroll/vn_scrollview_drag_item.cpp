/*
 * Passes an item's press and drag messages up to its scroll view, which reads the touch position
 * itself, so the drag delta is dropped here.
 */
#include "widgets/spring_scroll/vn_scrollview_drag_item.h"

#include "engine/core/object.h"

void VnScrollviewDragItem::Describe(eng::TypeBuilder<VnScrollviewDragItem>& b) {
  b.Method("OnPress", &VnScrollviewDragItem::OnPress).Method("OnDrag", &VnScrollviewDragItem::OnDrag);
}

void VnScrollviewDragItem::OnStart() {
  ScrollView = nullptr;
  // The search begins at the parent, and the nearest view wins.
  for (eng::Object* o = GetObject().Parent(); o; o = o->Parent())
    if (auto* view = o->GetComponent<VnScrollview>()) {
      ScrollView = view;
      return;
    }
}

void VnScrollviewDragItem::OnPress(bool pressed) {
  if (VnScrollview* view = ScrollView.Get()) view->Press(pressed);
}

void VnScrollviewDragItem::OnDrag(eng::Vec2) {
  if (VnScrollview* view = ScrollView.Get()) view->Drag();
}
