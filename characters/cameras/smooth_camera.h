#pragma once
// SmoothCamera: trails behind its target along the target's own heading, easing the height,
// the heading (the short way round) and the distance towards their goals after every frame.
// Without Init the eased heading and distance start from 0, so the camera swings in from
// the target's position facing the world's forward direction.

#include "engine/core/component.h"
#include "engine/core/object.h"

class SmoothCamera : public eng::Component {
  ENG_COMPONENT(SmoothCamera, eng::Component)
 public:
  static void Describe(eng::TypeBuilder<SmoothCamera>& b);

  eng::Ref<eng::Object> Target;
  float Height = 3;    // above the target's position
  float Distance = 5;  // behind the target
  float Rise = 0;      // height above the target's position that the camera looks at
  float HeightAdvance = 1;    // easing rates, per second
  float AngleAdvance = 1;
  float DistanceAdvance = 3;

  // Places the camera on its goal at once and starts the easing from the target's heading.
  void Init();

 protected:
  void OnCreate() override;
  void OnAfterFrame() override;

  float mLastRotateY = 0;   // eased heading, degrees
  float mLastDistance = 0;  // eased distance

 private:
  // The camera `distance` back from `from` along the heading, looking at the target's rise point.
  void PlaceBehind(eng::Vec3 from, float heading, float distance);
};
