#pragma once
// Which clip events a step of play passes over, and calling them on the animated object.

#include <string_view>
#include <vector>

#include "engine/anim/clip_data.h"

namespace eng {

class Object;

// How a playing position beyond the clip's span maps into it.
enum class ClipSpan { Clamp, Loop, PingPong };

// Clip time (seconds within 0..length) at an unwrapped playing position.
float WrapClipTime(double position, float length, ClipSpan span);

// Appends to `out` the index of every event that play meets on its way from `from` to
// `to` (unwrapped positions in clip seconds; to < from plays backwards), in the order it
// meets them. An event exactly at `from` counts only when `from_inclusive` (the state
// starts there); one exactly at `to` always counts. Looping and ping-pong play meet each
// event once per pass (a ping-pong turn is one instant: its event fires once); clamped
// play meets only the clip's own span once.
void SweepClipEvents(const AnimationClipData& clip, ClipSpan span, double from, bool from_inclusive, double to,
                     std::vector<int>& out);

// Calls the event's method by name on every component of `object` that has it, with the
// event's argument (a method that takes none is called without). An object argument is
// the object at the event's path below `object`. Logs an error naming the clip, the
// event and the object when nobody receives it or the object path names nothing.
// Returns whether somebody received it.
bool FireClipEvent(Object& object, const ClipEvent& event, std::string_view clip_name);

}  // namespace eng
