#pragma once
// AutoFollowingCamera: orbits a look point on its target at a height, a horizontal distance
// and an angle (as AnimationCamera does), lets one finger turn and raise the camera and two
// fingers change the distance, and keeps the camera in front of colliders on BoundaryLayer.
//
// A touch sequence whose first touch lands on the interface (or on an object of
// TouchEventObstacleLayer) is barred until every finger is up. A boundary ray that hits
// nothing is no boundary.

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/types.h"

namespace eng {
class Camera;
struct Touch;
}  // namespace eng

class AutoFollowingCamera : public eng::Component {
  ENG_COMPONENT(AutoFollowingCamera, eng::Component)
 public:
  static void Describe(eng::TypeBuilder<AutoFollowingCamera>& b);

  eng::Ref<eng::Object> Target;
  eng::Vec3 TargetOffset{0.0f};  // in the target's local frame
  float Height = 8;
  float MinHeight = 0, MaxHeight = 10;
  float Distance = 12;
  float MinDistance = 0, MaxDistance = 12;
  float Angle = 0;  // degrees about the vertical axis; never clamped
  float HeightSlideSpeed = 0.01f;   // per UI unit of vertical finger travel
  float AngleSlideSpeed = 0.125f;   // degrees per UI unit of horizontal finger travel
  float DistanceSlideSpeed = 2;     // per unit of change of the two-finger spread (viewport units)
  bool OpenSmooth = true;
  float SmoothFactor = 1;           // easing rate per second
  int BoundaryLayer = -1;           // layer mask; all layers
  int TouchEventObstacleLayer = 0;  // layer mask; none
  bool CanControl = true;
  bool CameraCanMove = true;        // false: only the view direction follows

  // Puts the camera on its goal at once (no clamping, boundary or easing) and looks at the look point.
  void Reach();
  // The point one unit in front of the camera becomes the last look point, so easing starts
  // from the current view.
  void ResetLastTargetPos();
  // From the look point towards the camera's side at `Angle`: the nearest boundary hit's
  // distance, or the largest float when nothing is hit.
  float CalcDistanceTargetToBoundary() const;

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnFrame() override;
  void OnAfterFrame() override;

  void OnSingleTouchBegin(eng::Vec2 pos);
  void OnSingleMoving(eng::Vec2 pos);
  void OnSingleTouchEnd(eng::Vec2 pos);
  void OnDoubleTouchBegin(eng::Vec2 focus, float d);
  void OnDoubleMoving(float d);
  void OnDoubleTouchEnd(eng::Vec2 focus, float d);

  eng::Vec3 mLastTargetPos{0.0f};
  bool mIsObstacleTouched = false;
  eng::Vec3 mLastMousePosition{0.0f};
  float mSimulateDis = 0;
  eng::Vec2 mLastScreenPos{0.0f};
  float m2PointDistance = 0;

 private:
  eng::Vec3 LookPoint() const;
  eng::Vec3 Goal(eng::Vec3 look) const;
  // True when the touch lands on the interface or on an obstacle layer object.
  bool TouchBlocked(const eng::Touch& touch) const;
  void DoubleTouch(const eng::Touch& a, const eng::Touch& b);
  eng::Vec2 Viewport(eng::Vec2 pixels) const;

  eng::Ref<eng::Camera> camera;
};
