#pragma once
// YxMoveZoomScreen: on a camera, one finger pans a 3D view and flings it, two fingers pinch
// it, over a ground plane whose movable area follows the zoom. The camera keeps a fixed
// offset from a pivot (`Player`) that the gestures move on the plane; zooming changes the
// offset along the line from the pivot. While a finger is down the view may go a buffer
// beyond the area and springs back within 0.2 s after; a quick swipe flings it on. Touches
// that begin on the interface are left alone; a projection that misses the plane skips its
// step.

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/bounds.h"
#include "engine/math/plane.h"
#include "engine/math/types.h"

namespace eng {
class Camera;
}

class YxMoveZoomScreen : public eng::Component {
  ENG_COMPONENT(YxMoveZoomScreen, eng::Component)
 public:
  static void Describe(eng::TypeBuilder<YxMoveZoomScreen>& b);

  eng::Ref<eng::Object> Player;
  eng::Ref<eng::Object> MoveAbleBottomLeft;
  eng::Ref<eng::Object> MoveAbleTopRight;
  eng::Ref<eng::Object> MoveAbleBottomLeftWhenZoomToMaxY;
  eng::Ref<eng::Object> MoveAbleTopRightWhenZoomToMaxY;
  float MoveAbleBufferDistance = 10;
  float ZoomMinY = 5;
  float ZoomMaxY = 30;
  float ZoomSpeedTouch = 1;
  float ZoomSpeedMouse = 1;  // not read

  // The most recently created instance (none once it is destroyed).
  static YxMoveZoomScreen* Current();

  bool MoveEnabled() const { return m_isMoveEnabled; }
  void SetMoveEnabled(bool enabled);
  bool ZoomEnabled() const { return m_isZoomEnabled; }
  void SetZoomEnabled(bool enabled);
  // Holds trans on the line from the camera to the ground at the screen centre, at
  // distancePercent of the way (0: the camera, 1: the ground).
  void FollowMe(eng::Object* trans, float distancePercent);
  void SetCameraPosition(eng::Vec3 pos);
  void RefreshEdgeBounds();
  // The view's centre travels to toPosWorld; speed in seconds per world unit (at least 1 s).
  void MoveScreenCenterTo(eng::Vec3 toPosWorld, float speed);

  const eng::Bounds& MoveAbleBounds() const { return m_moveAbleBounds; }
  const eng::Bounds& NormalBounds() const { return m_moveAbleNormalBounds; }
  const eng::Bounds& BufferBounds() const { return m_moveAbleBufferBounds; }
  bool IsCameraDirty() const { return m_isCameraDirty; }

 protected:
  void OnCreate() override;
  void OnDestroy() override;
  void OnFrame() override;
  void OnAfterFrame() override;

 private:
  bool Ready() const;
  bool Project(eng::Vec3 screen, eng::Vec3& point) const;
  void UpdateEdgeBounds();
  void MoveScreen();
  void ZoomScreen();
  void EndTouch(eng::Vec3 s);
  void KeepInside(const eng::Bounds& b);
  void StopPivotTweens();
  eng::Transform& Pivot() const;
  void PlaceCamera();

  eng::Camera* camera_ = nullptr;
  eng::Vec3 m_cameraPlayerOffset{0.0f};
  eng::Plane m_playerPlane;
  bool m_isTouchBegan = false;
  bool m_isTouchMoving = false;
  bool m_runTouchEndedTween = false;
  bool m_touchEndedTweenRunning = false;
  eng::Vec3 m_touchBeganScreenPos{0.0f};
  eng::Vec3 m_touchBeganPlayerPos{0.0f};
  float m_touchBeganTime = 0;
  eng::Bounds m_moveAbleBounds;
  eng::Bounds m_moveAbleNormalBounds;
  eng::Bounds m_moveAbleBufferBounds;
  float m_zoomPrevDis = 0;
  bool m_isZoomBegan = false;
  bool m_isCameraDirty = false;
  bool m_isMoveEnabled = true;
  bool m_isZoomEnabled = true;
  eng::Ref<eng::Object> m_followMeTransform;
  float m_followMeDistancePercent = 0;
  eng::Vec3 m_screenCenterPos{0.0f};
};
