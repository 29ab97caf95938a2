/*
 * Gives effect events their printable names and counts recorded events by scanning the whole list.
 */
#include "engine/fx/fx_recorder.h"

#include <algorithm>

namespace eng {

const char* FxEventName(FxEvent event) {
  switch (event) {
    case FxEvent::Play: return "play";
    case FxEvent::Stop: return "stop";
    case FxEvent::Pause: return "pause";
    case FxEvent::Clear: return "clear";
    case FxEvent::EmitOn: return "emit-on";
    case FxEvent::EmitOff: return "emit-off";
  }
  return "?";
}

std::size_t FxRecorder::Count(FxEvent event, std::string_view object) const {
  return static_cast<std::size_t>(std::count_if(records_.begin(), records_.end(), [&](const FxRecord& r) {
    // Matches on the name, not the instance id, so objects that share a name are counted together.
    return r.event == event && r.object == object;
  }));
}

}  // namespace eng
