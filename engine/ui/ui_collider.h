#pragma once
// The box that makes a toolkit object touchable: centre and size in the object's local
// space. The UI is flat, so UI cameras test touches exactly against these boxes (a ray
// against an axis-aligned box in the object's frame; a box of zero depth is a rectangle).

#include <optional>

#include "engine/core/runtime.h"
#include "engine/math/ray.h"

namespace eng {

class UiCollider : public Component {
  ENG_COMPONENT(UiCollider, Component)
 public:
  static void Describe(TypeBuilder<UiCollider>& b) { b.Field("center", &UiCollider::center).Field("size", &UiCollider::size); }

  Vec3 center{0.0f};
  Vec3 size{0.0f};

  // The ray parameter where a ray given in the object's local space first meets the box
  // (edges included); none when it misses or the box lies behind the origin.
  std::optional<float> Intersect(Vec3 local_origin, Vec3 local_direction) const {
    return Intersect(local_origin, local_direction, 1.0f / local_direction);
  }
  // The same with the direction's reciprocal (per axis) already at hand.
  std::optional<float> Intersect(Vec3 local_origin, Vec3 local_direction, Vec3 inverse_direction) const;
  // Fits the box to the object's widget, or, without one, to the bounds of the widgets
  // below it, inactive ones included. Depth stays 0.
  void FitToWidgets();
  // Fits the box to the bounds of every widget of the object and below it, inactive ones
  // included, even when the object has a widget of its own.
  void FitToAllWidgets();

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace eng
