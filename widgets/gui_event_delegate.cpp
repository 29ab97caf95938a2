/*
 * Copies the current touch's position into pixel fields just before raising an event, so handlers
 * need only the adapter they are given. OnPress records the start, while drags and releases go
 * through TrackCurrentTouch. The Gui getters convert those fields on each call and store nothing.
 */
#include "widgets/gui_event_delegate.h"

#include "engine/ui/ui_system.h"
#include "framework/utils/screen_units.h"

void GuiEventDelegate::Describe(eng::TypeBuilder<GuiEventDelegate>& b) {
  b.Method("OnPress", &GuiEventDelegate::OnPress)
      .Method("OnDrag", &GuiEventDelegate::OnDrag)
      .Method("OnDoubleClick", &GuiEventDelegate::OnDoubleClick);
}

eng::Vec2 GuiEventDelegate::GuiTouchBeginPos() const { return YxUtilsScreen::Pixel2Gui(PixelTouchBeginPos); }
eng::Vec2 GuiEventDelegate::GuiLastTouchPos() const { return YxUtilsScreen::Pixel2Gui(PixelLastTouchPos); }
eng::Vec2 GuiEventDelegate::GuiOffsetPos() const { return YxUtilsScreen::Pixel2Gui(PixelOffsetPos); }
eng::Vec2 GuiEventDelegate::GuiTotalOffsetPos() const { return YxUtilsScreen::Pixel2Gui(PixelTotalOffsetPos); }

void GuiEventDelegate::OnPress(bool pressed) {
  eng::TouchRecord* rec = eng::UiSystem::Of(GetRuntime()).Touches().CurrentTouch();
  if (pressed) {
    // Without a begin handler the start position is not recorded either, so code that reads
    // PixelTotalOffsetPos needs a handler on OnTouchBegin as well.
    if (OnTouchBegin.Empty()) return;
    if (rec) PixelTouchBeginPos = PixelLastTouchPos = rec->pos;
    OnTouchBegin.Invoke(this);
    return;
  }
  if (OnTouchEnd.Empty()) return;
  TrackCurrentTouch();
  OnTouchEnd.Invoke(this);
}

void GuiEventDelegate::OnDrag(eng::Vec2 /*delta*/) {
  if (OnMoving.Empty()) return;
  TrackCurrentTouch();
  OnMoving.Invoke(this);
}

void GuiEventDelegate::OnDoubleClick() {
  if (!OnDoubleTouch.Empty()) OnDoubleTouch.Invoke(this);
}

void GuiEventDelegate::RemoveEventFocus() {
  if (eng::TouchRecord* rec = eng::UiSystem::Of(GetRuntime()).Touches().CurrentTouch()) rec->RemoveFocus();
}

void GuiEventDelegate::TrackCurrentTouch() {
  eng::TouchRecord* rec = eng::UiSystem::Of(GetRuntime()).Touches().CurrentTouch();
  // With no current touch the fields keep their earlier values, and the caller still raises its
  // event.
  if (!rec) return;
  PixelLastTouchPos = rec->pos;
  // A touch that began at (100, 200) and is now at (130, 180) gives (30, -20), however many drag
  // steps lay between.
  PixelTotalOffsetPos = PixelLastTouchPos - PixelTouchBeginPos;
  PixelOffsetPos = rec->delta;
}
