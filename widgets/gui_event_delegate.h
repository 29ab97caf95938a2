#pragma once
// GuiEventDelegate: re-raises the toolkit's press, drag and double-click messages on its
// object as four events whose handlers read the touch's positions off the adapter. The
// positions change only when the event about to be raised has a handler.

#include "engine/core/multicast.h"
#include "engine/core/runtime.h"
#include "engine/math/types.h"

class GuiEventDelegate : public eng::Component {
  ENG_COMPONENT(GuiEventDelegate, eng::Component)
 public:
  static void Describe(eng::TypeBuilder<GuiEventDelegate>& b);

  using EventParams = eng::Multicast<GuiEventDelegate*>;

  EventParams OnTouchBegin;
  EventParams OnTouchEnd;
  EventParams OnMoving;
  EventParams OnDoubleTouch;

  // Screen pixels.
  eng::Vec2 PixelTouchBeginPos{0.0f};
  eng::Vec2 PixelLastTouchPos{0.0f};
  eng::Vec2 PixelOffsetPos{0.0f};       // the toolkit's delta of the latest event
  eng::Vec2 PixelTotalOffsetPos{0.0f};  // last minus begin

  // The same in UI units.
  eng::Vec2 GuiTouchBeginPos() const;
  eng::Vec2 GuiLastTouchPos() const;
  eng::Vec2 GuiOffsetPos() const;
  eng::Vec2 GuiTotalOffsetPos() const;

  // Toolkit messages.
  void OnPress(bool pressed);
  void OnDrag(eng::Vec2 delta);  // the delta comes from the touch record instead
  void OnDoubleClick();

  // Ends the toolkit's hold of the current touch on this object: no further drag or release.
  void RemoveEventFocus();

 private:
  // Last position, total and per-event offset from the current touch.
  void TrackCurrentTouch();
};
