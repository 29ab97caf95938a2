/*
 * Maps unwrapped playing positions into a clip, finds the events that play passes between two
 * positions, and calls an event's method on an object's components. Positions keep growing or
 * falling across passes, so the sweep can tell a second pass from the first. Sweeping yields event
 * indices and calls nothing; the caller fires them afterwards, one by one.
 */
#include "engine/anim/clip_events.h"

#include <algorithm>
#include <cmath>

#include "engine/core/runtime.h"
#include "engine/math/float_text.h"

namespace eng {
namespace {

// A step that spans more passes than this (an absurd speed) still meets every event of
// the last passes, but must not spin through millions of them.
constexpr double kMaxPasses = 1000;

// The start is left out unless inclusive and the end is included, so when one step starts where
// the last one ended, an event on that border is not met twice.
bool Within(double pos, double from, bool from_inclusive, double to, bool forward) {
  if (forward) return (pos > from || (from_inclusive && pos == from)) && pos <= to;
  return (pos < from || (from_inclusive && pos == from)) && pos >= to;
}

}  // namespace

float WrapClipTime(double position, float length, ClipSpan span) {
  if (length <= 0) return 0;
  const double l = length;
  switch (span) {
    case ClipSpan::Clamp: return static_cast<float>(std::clamp(position, 0.0, l));
    case ClipSpan::Loop: {
      // floor rounds down for negative positions as well, so backward play wraps from the end:
      // with length 2, position -0.5 is in pass -1 and gives 1.5. The clamp catches rounding just
      // outside the clip.
      double t = position - std::floor(position / l) * l;
      return static_cast<float>(std::clamp(t, 0.0, l));
    }
    case ClipSpan::PingPong: {
      double pass = std::floor(position / l);
      double t = position - pass * l;
      // Odd passes run backwards. With length 2, position 2.5 is 0.5 into pass 1 and gives 1.5.
      // fabs makes the parity test work for negative passes.
      bool backward = std::fmod(std::fabs(pass), 2.0) == 1.0;
      return static_cast<float>(std::clamp(backward ? l - t : t, 0.0, l));
    }
  }
  return 0;
}

void SweepClipEvents(const AnimationClipData& clip, ClipSpan span, double from, bool from_inclusive, double to,
                     std::vector<int>& out) {
  const auto& events = clip.events;
  const double length = clip.length;
  if (events.empty() || length <= 0 || (from == to && !from_inclusive)) return;
  const bool forward = to >= from;
  const int count = static_cast<int>(events.size());
  if (span == ClipSpan::Clamp) {
    // Once play is past the end, both positions clamp to the same value and an exclusive start
    // meets nothing, so the last event does not repeat while the state is held there.
    from = std::clamp(from, 0.0, length);
    to = std::clamp(to, 0.0, length);
    for (int k = 0; k < count; ++k) {
      int i = forward ? k : count - 1 - k;
      if (Within(events[i].time, from, from_inclusive, to, forward)) out.push_back(i);
    }
    return;
  }
  // Each event is placed at its unwrapped position in each pass touched. A loop of length 2 swept
  // from 1.5 to 4.5 covers passes 0 to 2; an event at 0.5 lies at 0.5, 2.5 and 4.5, and the last
  // two are met.
  double first = std::floor(from / length);
  double last = std::floor(to / length);
  if (std::fabs(last - first) > kMaxPasses) first = last - (forward ? kMaxPasses : -kMaxPasses);
  const double step = forward ? 1 : -1;
  for (double pass = first;; pass += step) {
    const double base = pass * length;
    const bool reversed = span == ClipSpan::PingPong && std::fmod(std::fabs(pass), 2.0) == 1.0;
    // Within a pass, play meets the events in time order unless exactly one of "the
    // pass runs backwards" and "play runs backwards" holds.
    const bool ascending = reversed != forward;
    for (int k = 0; k < count; ++k) {
      int i = ascending ? k : count - 1 - k;
      double offset = reversed ? length - events[i].time : events[i].time;
      if (span == ClipSpan::PingPong && offset == 0 && pass != 0) continue;  // the turn belongs to the pass before
      if (Within(base + offset, from, from_inclusive, to, forward)) out.push_back(i);
    }
    if (pass == last) break;
  }
}

bool FireClipEvent(Object& object, const ClipEvent& event, std::string_view clip_name) {
  // Like a message by name: an object switched off (perhaps by an earlier event of the
  // same step) receives nothing.
  if (!object.ActiveInHierarchy()) return false;
  Runtime& rt = object.GetRuntime();
  auto where = [&] {
    return "the clip event " + event.function + " at " + FloatToText(event.time) + " s of the clip \"" +
           std::string(clip_name) + "\"";
  };
  Value arg;
  switch (event.argument.index()) {
    case 1: arg = std::get<std::string>(event.argument); break;
    case 2: arg = std::get<float>(event.argument); break;
    case 3: arg = std::get<int>(event.argument); break;
    case 4: {
      const std::string& path = std::get<ClipObjectPath>(event.argument).path;
      Object* target = path.empty() ? &object : object.FindPath(path);
      if (!target) {
        rt.GetLog().Write(LogLevel::Error, where() + " names the object \"" + path + "\", which is not there",
                          object.GetName());
        return false;
      }
      arg = Ref<Object>(target);
      break;
    }
    default: break;
  }
  // A handler may destroy the object or its components, or change the component list. The
  // receivers are therefore gathered first and each reference is checked again before its call.
  Ref<Object> self(&object);
  std::vector<Ref<Component>> receivers;
  for (Component* c : object.Components())
    if (c->Type().FindMethod(event.function)) receivers.emplace_back(c);
  bool received = false;
  for (const Ref<Component>& r : receivers) {
    Component* c = r.Get();
    if (!c || !self || !self->ActiveInHierarchy()) continue;
    const MethodInfo* m = c->Type().FindMethod(event.function);
    // The bitwise form makes the call even when an earlier component has already received the
    // event; a logical or would skip it.
    received |= rt.CallMethod(c, event.function, m->arg == ValueKind::None ? Value{} : arg);
  }
  // Tests the gathered list, not the result, so receivers that disappear or are switched off
  // midway do not count as a missing receiver.
  if (receivers.empty()) rt.GetLog().Write(LogLevel::Error, where() + " has no receiver", object.GetName());
  return received;
}

}  // namespace eng
