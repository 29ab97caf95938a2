#pragma once
// GestureProcessor: a plain object whose owner steps it once per frame; it turns the engine's
// raw touches into single- and double-finger begin, move and end events. A finger that lands
// on the interface bars every event until all fingers have lifted.

#include "engine/math/types.h"
#include "framework/timers/yx_event.h"
#include "toolkit/touch/touch_gestures.h"

namespace eng {
class Runtime;
}

class GestureProcessor {
 public:
  explicit GestureProcessor(eng::Runtime& rt) : rt_(rt) {}

  YxEvent<eng::Vec2> onSingleTouchBegin;
  YxEvent<eng::Vec2> onSingleMoving;
  YxEvent<eng::Vec2> onSingleTouchEnd;
  YxEvent<eng::Vec2, float> onDoubleTouchBegin;  // midpoint (pixels), viewport distance
  YxEvent<eng::Vec2, float> onDoubleTouchEnd;    // the other finger, always 0
  YxEvent<eng::Vec2, float> onDoubleMoving;
  bool UIObstacle = true;

  void Update();
  bool IsObstacleTouched() const { return bar_.Barred(); }

 private:
  eng::Runtime& rt_;
  GestureBar bar_;
};
