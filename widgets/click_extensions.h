#pragma once
// The widgets' part of ContainerCoreMain::Extensions (framework/utils/extensions.h): a
// press-and-release click with scale feedback on an object's pointer-event listener.

#include "engine/core/object.h"
#include "widgets/event_trigger_listener.h"

namespace ContainerCoreMain::Extensions {

// A press-and-release click with scale feedback on go's pointer-event listener: a press
// shrinks go to 0.8 (with doScale); every release that ends a press, wherever the finger
// lifts, grows it back to 1 after 0.1 s and then calls onClick with go and the release's
// event data (0.2 s after the release). go's other handlers stay.
void OnUpClick(eng::Object* go, VENKO::MODULE::EventTriggerListener::VoidDelegate onClick, bool doScale = true);

}  // namespace ContainerCoreMain::Extensions
