/*
 * Turns injected touch, key and pointer events into a per-frame picture of input. Injection calls
 * append to a queue per finger or key; Advance takes at most one event from each queue and updates
 * touches_, the key flags and pointer_, and DispatchInput then calls the consumers in order. Each
 * queue has a queued_down flag describing the state after its last event, so a call is checked
 * against what is already queued and not against what the current frame shows.
 */
#include "engine/input/input.h"

#include <algorithm>
#include <string>

namespace eng {

Input::Input(Runtime& rt) : rt_(rt) { rt_.AddSystem(this, SystemOrder::Input); }

Input::~Input() { rt_.RemoveSystem(this); }

const Touch& Input::GetTouch(int index) const {
  // Static, so the reference returned for a bad index stays valid after the call.
  static const Touch kNone{};
  if (!Check(index >= 0 && index < TouchCount(),
             "Input: no touch at index " + std::to_string(index) + " (" + std::to_string(TouchCount()) + " down)"))
    return kNone;
  return touches_[static_cast<std::size_t>(index)];
}

const Touch* Input::FindTouch(int id) const {
  for (const Touch& t : touches_)
    if (t.id == id) return &t;
  return nullptr;
}

bool Input::GetKey(int code) const {
  auto it = keys_.find(code);
  return it != keys_.end() && it->second.held;
}

bool Input::GetKeyDown(int code) const {
  auto it = keys_.find(code);
  return it != keys_.end() && it->second.down;
}

bool Input::GetKeyUp(int code) const {
  auto it = keys_.find(code);
  return it != keys_.end() && it->second.up;
}

bool Input::Queue(int id, EventKind kind, Vec2 position, const char* what) {
  Finger& f = fingers_[id];
  const bool wants_down = kind == EventKind::Press;
  // A press needs a finger that is up and every other kind needs one that is down, so equal flags
  // mean the event does not fit. Example: a move with queued_down false compares false with false
  // and is refused.
  if (f.queued_down == wants_down) {
    LogWarning(std::string("Input: ") + what + " of touch " + std::to_string(id) + " ignored: the finger is " +
               (f.queued_down ? "already down" : "not down"));
    return false;
  }
  // The sequence number spans all fingers, which lets Advance order presses made in the same
  // frame.
  f.queue.push_back(TouchEvent{kind, position, ++sequence_});
  if (kind == EventKind::Press) f.queued_down = true;
  if (kind == EventKind::Release || kind == EventKind::Cancel) f.queued_down = false;
  return true;
}

void Input::PressTouch(int id, Vec2 position) { Queue(id, EventKind::Press, position, "press"); }

void Input::MoveTouch(int id, Vec2 position) { Queue(id, EventKind::Move, position, "move"); }

void Input::ReleaseTouch(int id) { Queue(id, EventKind::Release, Vec2(0.0f), "release"); }

void Input::ReleaseTouch(int id, Vec2 position) {
  // A refused move means the finger is not down, so the release is skipped too and only one
  // warning is logged.
  if (Queue(id, EventKind::Move, position, "move")) Queue(id, EventKind::Release, position, "release");
}

void Input::CancelTouch(int id) { Queue(id, EventKind::Cancel, Vec2(0.0f), "cancel"); }

void Input::PressKey(int code) {
  KeyState& k = keys_[code];
  if (!Check(!k.queued_down, "Input: press of key " + std::to_string(code) + " ignored: it is already down",
             LogLevel::Warning))
    return;
  k.queue.push_back(true);
  k.queued_down = true;
}

void Input::ReleaseKey(int code) {
  KeyState& k = keys_[code];
  if (!Check(k.queued_down, "Input: release of key " + std::to_string(code) + " ignored: it is not down",
             LogLevel::Warning))
    return;
  k.queue.push_back(false);
  k.queued_down = false;
}

void Input::SetPointerPosition(Vec2 position) {
  // Not queued: the last position set before the next Advance wins.
  pending_pointer_ = position;
  has_pending_pointer_ = true;
}

void Input::Tap(Vec2 position, int id) {
  if (Queue(id, EventKind::Press, position, "press")) Queue(id, EventKind::Release, position, "release");
}

void Input::Drag(Vec2 from, Vec2 to, int steps, int id) {
  if (!Queue(id, EventKind::Press, from, "press")) return;
  for (int i = 1; i <= steps; ++i) {
    // With 4 steps from x = 0 to x = 100 the moves go to 25, 50, 75 and 100; the last lands on the
    // end point, where the release then shows.
    float t = static_cast<float>(i) / static_cast<float>(steps);
    Queue(id, EventKind::Move, from + (to - from) * t, "move");
  }
  Queue(id, EventKind::Release, to, "release");
}

void Input::TapKey(int code) {
  PressKey(code);
  ReleaseKey(code);
}

// Looks at the queues only: a waiting pointer position does not count, and a touch may still be
// down when this gives false.
bool Input::HasPending() const {
  for (const auto& [id, f] : fingers_)
    if (!f.queue.empty()) return true;
  for (const auto& [code, k] : keys_)
    if (!k.queue.empty()) return true;
  return false;
}

void Input::AddConsumer(InputConsumer* consumer, int order) {
  // Adding a consumer again moves it to the new order instead of listing it twice.
  RemoveConsumer(consumer);
  auto at = std::upper_bound(consumers_.begin(), consumers_.end(), order,
                             [](int o, const std::pair<int, InputConsumer*>& e) { return o < e.first; });
  consumers_.insert(at, {order, consumer});
}

void Input::RemoveConsumer(InputConsumer* consumer) {
  std::erase_if(consumers_, [consumer](const auto& e) { return e.second == consumer; });
}

void Input::Advance() {
  // Touches that ended were visible for one whole frame and go now, before a queued press of the
  // same finger is looked at.
  std::erase_if(touches_, [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
  for (Touch& t : touches_) {
    // Reset first, so a finger without an event reads as stationary with no movement.
    t.delta = Vec2(0.0f);
    t.phase = TouchPhase::Stationary;
    Finger& f = fingers_[t.id];
    if (f.queue.empty()) continue;
    TouchEvent e = f.queue.front();
    f.queue.pop_front();
    if (e.kind == EventKind::Move) {
      t.delta = e.position - t.position;
      t.position = e.position;
      // A move to the same position leaves the touch stationary.
      if (t.delta != Vec2(0.0f)) t.phase = TouchPhase::Moved;
    } else {
      // Releases carry no position of their own: a release "at" a point was queued as a move.
      t.phase = e.kind == EventKind::Release ? TouchPhase::Ended : TouchPhase::Canceled;
    }
  }
  // Fingers that go down this frame join in the order they were pressed.
  std::vector<std::pair<std::uint64_t, Touch>> began;
  for (auto& [id, f] : fingers_) {
    // FindTouch holds back a new press while the finger's old touch is still listed. Release and
    // press queued together show as ended in this frame and began in the next.
    if (f.queue.empty() || f.queue.front().kind != EventKind::Press || FindTouch(id)) continue;
    TouchEvent e = f.queue.front();
    f.queue.pop_front();
    began.push_back({e.sequence, Touch{id, e.position, Vec2(0.0f), TouchPhase::Began}});
  }
  // The map runs by finger id, so sorting by sequence is what restores the order of the presses.
  std::sort(began.begin(), began.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (auto& [seq, t] : began) touches_.push_back(t);
  // An entry stays while it has events, is down, or its touch is still listed; queued_down must
  // outlive an empty queue or the later release would be refused.
  std::erase_if(fingers_, [this](const auto& e) { return e.second.queue.empty() && !e.second.queued_down && !FindTouch(e.first); });

  for (auto& [code, k] : keys_) {
    // down and up last one frame, while held stays until the next event. A press and release
    // queued together give down and held first, then up without held.
    k.down = k.up = false;
    if (k.queue.empty()) continue;
    bool press = k.queue.front();
    k.queue.pop_front();
    k.held = press;
    (press ? k.down : k.up) = true;
  }

  if (has_pending_pointer_) {
    pointer_ = pending_pointer_;
    has_pending_pointer_ = false;
  }
  // A listed touch overrides an injected pointer position. Once the last touch is gone, pointer_
  // keeps its final place until a new position is set.
  if (!touches_.empty()) pointer_ = touches_.front().position;
}

void Input::DispatchInput() {
  Advance();
  // A consumer may remove itself (or another) while it runs: walk a copy.
  dispatching_ = consumers_;
  for (const auto& entry : dispatching_) {
    // Skips a consumer removed earlier in this dispatch, whose pointer may no longer be valid. The
    // order is compared too, so one added again under another order waits for the next frame.
    if (std::find(consumers_.begin(), consumers_.end(), entry) == consumers_.end()) continue;
    rt_.Guard("input dispatch", [&] { entry.second->ConsumeInput(*this); });
  }
}

}  // namespace eng
