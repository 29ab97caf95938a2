#pragma once
// FloatingImage: a canvas image the player drags freely; when the drag ends it snaps, one
// frame later, to the nearest edge of its parent's rectangle (its anchor point on the edge
// line, a tie going to the left or right edge) and reports the edge.

#include <functional>

#include "engine/canvas/event_handlers.h"
#include "engine/canvas/canvas_image.h"
#include "engine/sched/routine.h"
#include "engine/ui/ui_texture_ref.h"

namespace VENKO::MODULE {

class FloatingImage : public eng::CanvasImage,
                      public eng::BeginDragHandler,
                      public eng::DragHandler,
                      public eng::EndDragHandler {
  ENG_COMPONENT(FloatingImage, eng::CanvasImage)
 public:
  using AdhereCallback = std::function<void(eng::RectTransform*)>;

  AdhereCallback OnAdhereLeft;
  AdhereCallback OnAdhereRight;
  AdhereCallback OnAdhereUp;
  AdhereCallback OnAdhereDown;
  // Pictures for each edge, kept for scene data; the component does not draw them.
  eng::TextureRef LeftTex;
  eng::TextureRef RightTex;
  eng::TextureRef UpTex;
  eng::TextureRef DownTex;
  // The pointer at the previous drag step (pixels); zero: no previous step.
  eng::Vec2 lastMousePos{0.0f};

  void OnDrag(eng::PointerEventData& eventData) override;
  void OnBeginDrag(eng::PointerEventData& eventData) override;
  void OnEndDrag(eng::PointerEventData& eventData) override;

  // Starts the snap to the nearest edge; nothing when the parent has no rectangle.
  void AdhereEdge();

 protected:
  // Waits one frame, then jumps to target and calls callback with the rectangle.
  eng::Routine Move(eng::Vec2 target, AdhereCallback callback);
};

}  // namespace VENKO::MODULE
