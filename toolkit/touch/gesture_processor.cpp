/*
 * Turns the touches of a frame into at most one event. Update asks the bar first, then classifies
 * the touches and raises the matching event with its position and, for two fingers, their
 * distance.
 */
#include "toolkit/touch/gesture_processor.h"

#include "engine/core/runtime.h"
#include "engine/render/camera.h"

void GestureProcessor::Update() {
  const std::vector<eng::Touch>& touches = rt_.Service<eng::Input>().Touches();
  // The interface test runs only for a first finger that has just landed, so a drag that starts
  // outside and slides over a widget goes on.
  if (!bar_.Update(touches, [this](eng::Vec2 p) { return UIObstacle && IsOverInterface(rt_, p); })) return;
  const TouchGesture g = ClassifyTouches(touches, eng::Camera::Main(rt_));
  using Kind = TouchGesture::Kind;
  switch (g.kind) {
    case Kind::SingleBegin: onSingleTouchBegin.Raise(g.position); break;
    case Kind::SingleMove: onSingleMoving.Raise(g.position); break;
    case Kind::SingleEnd: onSingleTouchEnd.Raise(g.position); break;
    case Kind::DoubleBegin: onDoubleTouchBegin.Raise(g.position, g.distance); break;
    case Kind::DoubleMove: onDoubleMoving.Raise(g.position, g.distance); break;
    case Kind::DoubleEnd: onDoubleTouchEnd.Raise(g.position, 0.0f); break;
    case Kind::None: break;
  }
}
