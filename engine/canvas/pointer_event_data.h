#pragma once
// What the canvas event system tells handlers about a pointer (a finger).

#include <vector>

#include "engine/core/object.h"

namespace eng {

class Graphic;

enum class PointerButton { Left = 0, Right = 1, Middle = 2 };

// One graphic under the pointer.
struct RaycastResult {
  Ref<Object> object;
  Ref<Graphic> graphic;
  float distance = 0.0f;
  int sorting_order = 0;  // its canvas's
  int depth = 0;          // its place in its canvas's drawing order (higher: on top)
  Vec2 screen_position{0.0f};
  Vec3 world_position{0.0f};

  bool IsValid() const { return object.Get() != nullptr; }
};

class PointerEventData {
 public:
  int pointer_id = 0;
  Vec2 position{0.0f};
  Vec2 delta{0.0f};  // since the previous frame
  Vec2 press_position{0.0f};
  PointerButton button = PointerButton::Left;
  int touch_count = 0;  // fingers down this frame

  Ref<Object> pointer_enter;      // the object the pointer is over (its enter handler)
  Ref<Object> pointer_press;      // receives up and click
  Ref<Object> raw_pointer_press;  // what was under the pointer at the press
  Ref<Object> last_press;
  Ref<Object> pointer_drag;       // receives the drag events
  RaycastResult pointer_current_raycast;
  RaycastResult pointer_press_raycast;
  std::vector<Ref<Object>> hovered;

  bool eligible_for_click = false;
  bool dragging = false;
  bool use_drag_threshold = true;
  int click_count = 0;
  float click_time = 0.0f;  // real time of the last press

  bool IsPointerMoving() const { return delta != Vec2(0.0f); }
  // Marks the event as handled (for handlers that share it).
  void Use() { used_ = true; }
  bool Used() const { return used_; }
  void Reset() { used_ = false; }

 private:
  bool used_ = false;
};

}  // namespace eng
