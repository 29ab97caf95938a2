/*
 * Adds the canvas layer's component types to the registry, with Graphic ahead of CanvasText, which
 * derives from it. A new component type of this layer needs its own line here.
 */
#include "engine/canvas/canvas_types.h"

#include "engine/canvas/canvas_button.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/event_system.h"
#include "engine/canvas/canvas_image.h"
#include "engine/canvas/scroll_rect.h"
#include "engine/canvas/canvas_text.h"

namespace eng {

void RegisterCanvasTypes(TypeRegistry& types) {
  types.Add<RectTransform>();
  types.Add<Canvas>();
  types.Add<CanvasScaler>();
  types.Add<Graphic>();
  types.Add<Mask>();
  types.Add<CanvasImage>();
  types.Add<CanvasRawImage>();
  types.Add<CanvasText>();
  types.Add<InputField>();
  types.Add<CanvasButton>();
  types.Add<ScrollRect>();
  types.Add<EventSystem>();
}

}  // namespace eng
