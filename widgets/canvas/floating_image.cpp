/*
 * Moves the image by the pointer's change between drag steps and, at the end of the drag, snaps it
 * to an edge of its parent. lastMousePos links the steps and is reset at the end, so the next drag
 * starts without a jump.
 */
#include "widgets/canvas/floating_image.h"

#include <cmath>

namespace VENKO::MODULE {

void FloatingImage::OnDrag(eng::PointerEventData& eventData) {
  eng::RectTransform* rect = GetRectTransform();
  // The first step of a drag has no previous position, so it just records one.
  if (lastMousePos != eng::Vec2(0.0f) && rect)
    rect->SetAnchoredPosition(rect->AnchoredPosition() + (eventData.position - lastMousePos));
  lastMousePos = eventData.position;
}

void FloatingImage::OnBeginDrag(eng::PointerEventData&) {}

void FloatingImage::OnEndDrag(eng::PointerEventData&) {
  lastMousePos = eng::Vec2(0.0f);
  AdhereEdge();
}

void FloatingImage::AdhereEdge() {
  eng::RectTransform* rect = GetRectTransform();
  eng::RectTransform* parent = rect ? rect->Parent() : nullptr;
  if (!parent) return;
  const eng::Rect area = parent->GetRect();
  const float w = area.width, h = area.height;
  const eng::Vec2 p = rect->AnchoredPosition();
  const bool left = p.x <= 0.0f, down = p.y <= 0.0f;
  const eng::Vec2 side(left ? -w / 2 : w / 2, p.y);
  const eng::Vec2 other(p.x, down ? -h / 2 : h / 2);
  // In a 400 by 200 parent, a point at (150, -80) is 50 from the right edge and 20 from the bottom
  // one, so it moves to (150, -100) and OnAdhereDown is called.
  if (std::abs(side.x - p.x) <= std::abs(other.y - p.y))
    StartRoutine(Move(side, left ? OnAdhereLeft : OnAdhereRight));
  else
    StartRoutine(Move(other, down ? OnAdhereDown : OnAdhereUp));
}

eng::Routine FloatingImage::Move(eng::Vec2 target, AdhereCallback callback) {
  eng::NextFrame next;
  co_await next;
  eng::RectTransform* rect = GetRectTransform();
  if (!rect) co_return;
  rect->SetAnchoredPosition(target);
  if (callback) callback(rect);
}

}  // namespace VENKO::MODULE
