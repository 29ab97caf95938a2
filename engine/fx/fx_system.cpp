/*
 * Stamps an effect event with the object's name and id and the clock's current frame and time.
 */
#include "engine/fx/fx_system.h"

#include "engine/core/runtime.h"

namespace eng {

FxSystem& FxSystem::Of(Runtime& rt) { return rt.Service<FxSystem>(); }

void FxSystem::Record(FxEvent event, const Object& object) {
  const Clock& clock = rt_.GetClock();
  recorder_.Add(FxRecord{event, object.GetName(), object.InstanceId(), clock.FrameCount(), clock.Time()});
}

}  // namespace eng
