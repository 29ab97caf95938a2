#pragma once
// Registers the widgets that derive from the canvas layer's images (kept apart from the
// renderer's headers, whose picture type shares the image's name).

#include "engine/core/type_registry.h"

void RegisterCanvasWidgetTypes(eng::TypeRegistry& registry);
