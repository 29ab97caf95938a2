#pragma once
// KeepCoordinate: pins one world coordinate of an object to its value at start while the
// other two move freely.

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/math/types.h"

class KeepCoordinate : public eng::Component {
  ENG_COMPONENT(KeepCoordinate, eng::Component)
 public:
  enum class Axis { XAXIS = 0, YAXIS = 1, ZAXIS = 2 };

  static void Describe(eng::TypeBuilder<KeepCoordinate>& b);

  eng::Ref<eng::Object> target;  // none at start: this component's own object
  Axis axis = Axis::YAXIS;

 protected:
  void OnStart() override;
  // After the frame's tweens and animation, so that what moves the object this frame does
  // not win over the pinned coordinate.
  void OnAfterFrame() override;

 private:
  eng::Vec3 originCoordinate{0};
};
