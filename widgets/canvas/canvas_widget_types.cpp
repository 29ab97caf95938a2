/*
 * Adds five canvas image types to the registry it is given, so the registry knows them; a new
 * widget of this kind needs its own line here.
 */
#include "widgets/canvas/canvas_widget_types.h"

#include "widgets/canvas/floating_image.h"
#include "widgets/canvas_images/advanced_image.h"
#include "widgets/canvas_images/extend_image.h"
#include "widgets/canvas_images/round_corner_raw_image.h"

void RegisterCanvasWidgetTypes(eng::TypeRegistry& registry) {
  registry.Add<VENKO::MODULE::FloatingImage>();
  registry.Add<ExtendImage>();
  registry.Add<ExtendRawImage>();
  registry.Add<RoundCornerRawImage>();
  registry.Add<AdvancedImage>();
}
