#pragma once
// The one- and two-finger classification shared by the gesture processor and the camera
// move-zoom, and the interface bar: a first finger that lands on a widget (a collider under
// the UI camera) bars every gesture until all fingers have lifted.

#include <vector>

#include "engine/input/input.h"
#include "engine/math/types.h"

namespace eng {
class Camera;
class Runtime;
}  // namespace eng

struct TouchGesture {
  enum class Kind { None, SingleBegin, SingleMove, SingleEnd, DoubleBegin, DoubleMove, DoubleEnd };
  Kind kind = Kind::None;
  eng::Vec2 position{0.0f};  // the finger, the midpoint, or (double end) the other finger
  float distance = 0;        // double begin and move: the fingers' distance in viewport units
};

// The gesture of this frame's touches; `camera` (may be none, or of zero pixel size: distance
// 0) converts the fingers' distance into viewport units. Three or more fingers: none.
TouchGesture ClassifyTouches(const std::vector<eng::Touch>& touches, const eng::Camera* camera);

// Whether a ray from the toolkit's UI camera through `screen` hits one of its colliders; no UI
// camera means not on the interface.
bool IsOverInterface(eng::Runtime& rt, eng::Vec2 screen);

// The bar state: Update answers whether this frame's touches may be classified.
class GestureBar {
 public:
  // While barred, waits until no finger is still down (then lifts the bar and goes on). Not
  // barred, a first finger in its began phase is offered to `bars`; true bars the frame.
  template <class BarTest>
  bool Update(const std::vector<eng::Touch>& touches, BarTest&& bars) {
    if (barred_) {
      for (const eng::Touch& t : touches)
        if (t.phase != eng::TouchPhase::Ended && t.phase != eng::TouchPhase::Canceled) return false;
      barred_ = false;
      return true;
    }
    if (!touches.empty() && touches[0].phase == eng::TouchPhase::Began && bars(touches[0].position)) {
      barred_ = true;
      return false;
    }
    return true;
  }
  bool Barred() const { return barred_; }
  void Bar() { barred_ = true; }

 private:
  bool barred_ = false;
};
