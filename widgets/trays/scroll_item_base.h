#pragma once
// ScrollItemBase: one item of an atlas tray (ScrollBase). Its icon carries the DragObject whose
// events it handles: a press, a drag that pulls the icon out of the tray once the tray's pull
// test passes, and a release that keeps the icon where it lies when the tray's OnItemMoving last
// answered true (a fresh icon then grows in the tray) or lets it fly back.

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/types.h"

class DragObject;
class ScrollBase;
namespace eng {
class UiDragScrollView;
class UiSprite;
}  // namespace eng

class ScrollItemBase : public eng::Component {
  ENG_COMPONENT(ScrollItemBase, eng::Component)
 public:
  static constexpr float kGrowTime = 0.3f;

  static void Describe(eng::TypeBuilder<ScrollItemBase>& b);

  eng::Ref<eng::UiSprite> icon;
  eng::Ref<ScrollBase> scroll;
  eng::Ref<eng::UiDragScrollView> drag;
  eng::Ref<eng::Object> rootWidget;  // whose panel draws a pulled-out icon
  int index = 0;
  bool collided = false;
  bool hasMoved = false;

  // The icon's DragObject, added when it has none.
  DragObject* dragObj();
  bool Enabled() const;
  void SetEnabled(bool enable);
  void InitEvent(DragObject* drag);
  eng::UiSprite* CloneIcon(bool createEvent = false);
  // The pull-out test of one drag step.
  void OpenMove(DragObject* sender, eng::Vec2 delta);

  virtual bool OnClickItem(DragObject* sender);
  virtual bool OnTouchBegin(DragObject* sender);
  virtual bool OnTouchEnd(DragObject* sender);
  virtual bool OnMoveBegin(DragObject* sender);
  virtual bool OnMoving(DragObject* sender, eng::Vec2 delta);
  virtual bool OnMoveEnd(DragObject* sender);
  virtual bool OnGoBack(DragObject* sender);

 protected:
  void OnStart() override;
};
