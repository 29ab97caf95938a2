#include "engine/canvas/canvas_types.h"

#include "engine/canvas/button.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/event_system.h"
#include "engine/canvas/image.h"
#include "engine/canvas/scroll_rect.h"
#include "engine/canvas/text.h"

namespace eng {

void RegisterCanvasTypes(TypeRegistry& types) {
  types.Add<RectTransform>();
  types.Add<Canvas>();
  types.Add<CanvasScaler>();
  types.Add<Graphic>();
  types.Add<Mask>();
  types.Add<Image>();
  types.Add<RawImage>();
  types.Add<Text>();
  types.Add<InputField>();
  types.Add<Button>();
  types.Add<ScrollRect>();
  types.Add<EventSystem>();
}

}  // namespace eng
