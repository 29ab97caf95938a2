#include "widgets/canvas/canvas_widget_types.h"

#include "widgets/canvas/floating_image.h"

void RegisterCanvasWidgetTypes(eng::TypeRegistry& registry) { registry.Add<VENKO::MODULE::FloatingImage>(); }
