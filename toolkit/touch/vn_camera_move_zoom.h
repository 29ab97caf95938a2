#pragma once
// VnCameraMoveZoom: on a perspective camera, one finger pans over a horizontal ground plane
// and two fingers zoom along the viewing direction; the camera glides towards a target that
// the gestures and the operations move. Its distance to the ground along the view stays
// within [MinCameraDis, MaxCameraDis] and the ground point at the view's centre inside
// GroundRegionPolys. A step whose projection misses the ground is skipped.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/multicast.h"
#include "engine/math/plane.h"
#include "engine/math/types.h"
#include "toolkit/touch/touch_gestures.h"

namespace eng {
class Camera;
}

class VnCameraMoveZoom : public eng::Component {
  ENG_COMPONENT(VnCameraMoveZoom, eng::Component)
 public:
  static void Describe(eng::TypeBuilder<VnCameraMoveZoom>& b);
  using EventZoomInOut = eng::Multicast<VnCameraMoveZoom*, float>;

  EventZoomInOut OnZoom;
  float GroundHeight = 0;
  float MoveRatio = -1;
  float ZoomInRatio = 1;
  float MoveSmoothness = 1;
  float MinCameraDis = 10;
  float MaxCameraDis = 50;
  std::vector<eng::Vec2> GroundRegionPolys;  // (x, z); empty: no limit
  bool CanMove = true;
  bool CanZoom = true;
  bool IsUiObstacle = true;
  int ObstacleLayer = 0;

  void Pause() { mPause = true; }
  // Resumes; fingers down now are ignored until all have lifted.
  void Play(bool needSavePos = true);
  void SavePosition();
  void FixPositionToDest();
  void MoveToTarget(eng::Vec3 targetPosInWorld) { MoveToTarget(targetPosInWorld, eng::Vec2(0.5f, 0.5f)); }
  // Shifts the target so that targetPosInWorld comes to lie at the viewport point.
  void MoveToTarget(eng::Vec3 targetPosInWorld, eng::Vec2 ancInViewPort);
  void LimitTargetInViewPortRegion(eng::Vec3 targetPosInWorld, float minvpX = 0.1f, float minvpY = 0.1f,
                                   float maxvpX = 0.9f, float maxvpY = 0.9f);
  void LimitTargetInViewPortRegion(eng::Vec3 targetPosInWorld, eng::Vec2 screenMinViewPort,
                                   eng::Vec2 screenMaxViewPort);
  void SetCameraDisToGround(float d);
  // Along the object's view from pos to the ground; 0 when that ray does not meet it ahead.
  float CalcDistanceOfPointToGround(eng::Vec3 pos) const;

  eng::Vec3 DestPosition() const { return mDestPosition; }
  bool IsObstacleTouched() const { return bar_.Barred(); }

 protected:
  void OnStart() override;
  void OnFrame() override;

 private:
  bool GroundPoint(eng::Vec2 screen, eng::Vec3& point) const;
  bool GroundPointOfViewport(eng::Vec2 viewport, eng::Vec3& point) const;
  bool BarsAt(eng::Vec2 screen);
  void OnSingleMoving(eng::Vec2 pos);
  void OnDoubleMoving(float d);
  void LimitMoving();
  eng::Vec3 ClampCameraDis(eng::Vec3 pos, eng::Vec3 dir) const;
  eng::Vec3 ViewDirection() const;
  // Runs f with the camera put at the target for a moment.
  template <class F>
  void AtTarget(F&& f);

  eng::Camera* camera_ = nullptr;
  eng::Plane mGroundPlane;
  eng::Vec3 mDestPosition{0.0f};
  eng::Vec2 mLastScreenPos{0.0f};
  eng::Vec3 mLastHitGroundPos{0.0f};
  bool mLastHitGroundValid = false;
  float m2PointDistance = 0;
  bool mPause = false;
  GestureBar bar_;
};
