#include "widgets/widget_types.h"

#include "widgets/event_trigger_listener.h"

void RegisterWidgetTypes(eng::TypeRegistry& registry) { registry.Add<VENKO::MODULE::EventTriggerListener>(); }
