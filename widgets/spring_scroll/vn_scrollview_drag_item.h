#pragma once
// VnScrollviewDragItem: an item of a VnScrollview grid; forwards the toolkit's press and
// drag messages to the first view above it (found at start). Without a view it ignores them.

#include "widgets/spring_scroll/vn_scrollview.h"

class VnScrollviewDragItem : public eng::Component {
  ENG_COMPONENT(VnScrollviewDragItem, eng::Component)
 public:
  static void Describe(eng::TypeBuilder<VnScrollviewDragItem>& b);

  eng::Ref<VnScrollview> ScrollView;

  void OnPress(bool pressed);
  void OnDrag(eng::Vec2 delta);

 protected:
  void OnStart() override;
};
