/*
 * Touch input and placement meet through Height, Distance and Angle: the frame step turns finger
 * travel into changes of those values, and the after-frame step clamps height and distance,
 * shortens the goal at the first boundary hit and places the camera. The previous finger position
 * and spread are kept between frames, so each frame applies only the change since the last.
 * mIsObstacleTouched bars input from a blocked first touch, or while control is off, until the
 * fingers are up. mLastTargetPos carries the eased look point from one placement to the next.
 */
#include "characters/cameras/auto_following_camera.h"

#include <limits>

#include "characters/cameras/orbit_placement.h"
#include "engine/core/runtime.h"
#include "engine/input/input.h"
#include "engine/math/scalar.h"
#include "engine/math/vector.h"
#include "engine/physics/physics_world.h"
#include "engine/render/camera.h"
#include "engine/ui/ui_camera.h"
#include "framework/utils/game_utils_rays.h"
#include "framework/utils/screen_units.h"

namespace {

// A finger resting without moving still counts as down, so it keeps a barred gesture barred.
bool Over(eng::TouchPhase p) { return p == eng::TouchPhase::Ended || p == eng::TouchPhase::Canceled; }

// Has length 1, so Distance can scale it and ray distances along it come out in world units.
eng::Vec3 AngleDirection(float degrees) { return characters::OrbitOffset(1, degrees); }

}  // namespace

void AutoFollowingCamera::Describe(eng::TypeBuilder<AutoFollowingCamera>& b) {
  b.Field("Target", &AutoFollowingCamera::Target)
      .Field("TargetOffset", &AutoFollowingCamera::TargetOffset)
      .Field("Height", &AutoFollowingCamera::Height)
      .Field("MinHeight", &AutoFollowingCamera::MinHeight)
      .Field("MaxHeight", &AutoFollowingCamera::MaxHeight)
      .Field("Distance", &AutoFollowingCamera::Distance)
      .Field("MinDistance", &AutoFollowingCamera::MinDistance)
      .Field("MaxDistance", &AutoFollowingCamera::MaxDistance)
      .Field("Angle", &AutoFollowingCamera::Angle)
      .Field("HeightSlideSpeed", &AutoFollowingCamera::HeightSlideSpeed)
      .Field("AngleSlideSpeed", &AutoFollowingCamera::AngleSlideSpeed)
      .Field("DistanceSlideSpeed", &AutoFollowingCamera::DistanceSlideSpeed)
      .Field("OpenSmooth", &AutoFollowingCamera::OpenSmooth)
      .Field("SmoothFactor", &AutoFollowingCamera::SmoothFactor)
      .Field("BoundaryLayer", &AutoFollowingCamera::BoundaryLayer)
      .Field("TouchEventObstacleLayer", &AutoFollowingCamera::TouchEventObstacleLayer)
      .Field("CanControl", &AutoFollowingCamera::CanControl)
      .Field("CameraCanMove", &AutoFollowingCamera::CameraCanMove);
}

// The camera is added at once, as the component needs one on its object.
void AutoFollowingCamera::OnCreate() { GetObject().GetOrAddComponent<eng::Camera>(); }

// Until this runs `camera` is empty, which Viewport and TouchBlocked both allow for.
void AutoFollowingCamera::OnStart() { camera = GetObject().GetComponent<eng::Camera>(); }

eng::Vec3 AutoFollowingCamera::LookPoint() const { return Target->GetTransform().TransformPoint(TargetOffset); }

// With Angle 0, Distance 12 and Height 8 the goal is the look point plus (12, 8, 0).
eng::Vec3 AutoFollowingCamera::Goal(eng::Vec3 look) const {
  return look + eng::Vec3(0, Height, 0) + AngleDirection(Angle) * Distance;
}

// Scales each axis by the camera's own pixel size, so a pinch has the same effect at different
// resolutions: 540 pixels across a width of 1080 is 0.5. With no camera or an empty one the pixels
// come back unscaled, which also avoids dividing by zero.
eng::Vec2 AutoFollowingCamera::Viewport(eng::Vec2 pixels) const {
  const eng::Camera* cam = camera.Get();
  if (!cam || cam->PixelWidth() <= 0 || cam->PixelHeight() <= 0) return pixels;
  return eng::Vec2(pixels.x / static_cast<float>(cam->PixelWidth()), pixels.y / static_cast<float>(cam->PixelHeight()));
}

bool AutoFollowingCamera::TouchBlocked(const eng::Touch& touch) const {
  eng::Runtime& rt = GetRuntime();
  if (eng::UiCamera* ui = eng::UiCamera::Main(rt))
    if (eng::Camera* uiCamera = ui->GetCamera()) {
      // Only layers that the interface camera both draws and takes events from can block a touch.
      const unsigned mask = static_cast<unsigned>(uiCamera->culling_mask) & static_cast<unsigned>(ui->event_mask);
      if (GameUtilsRays::CastNearest(uiCamera->ScreenPointToRay(touch.position), GameUtilsRays::kUnlimited, mask, true))
        return true;
    }
  const eng::Camera* cam = camera.Get();
  if (!cam || TouchEventObstacleLayer == 0) return false;
  // The ray is not limited to the obstacle layers, so another collider in front of an obstacle
  // shields it. The hit object's layer is then tested as a bit: layer 5 needs the mask bit of
  // value 32.
  const auto hit = eng::PhysicsWorld::Of(rt).Raycast(cam->ScreenPointToRay(touch.position));
  return hit && hit->object && ((static_cast<unsigned>(TouchEventObstacleLayer) >> hit->object->Layer()) & 1u);
}

void AutoFollowingCamera::OnFrame() {
  if (!CanControl) {
    // Keeps the bar up while control is off, so a finger already down when control returns has no
    // effect until it is lifted.
    mIsObstacleTouched = true;
    return;
  }
  const std::vector<eng::Touch>& touches = GetRuntime().Service<eng::Input>().Touches();
  // An empty touch list lifts the bar too. When it is lifted here no touch is in its Began phase,
  // so the obstacle test in the other branch is not missed. That test looks at the first touch
  // alone; a second finger landing on the interface does not bar the gesture.
  if (mIsObstacleTouched) {
    for (const eng::Touch& t : touches)
      if (!Over(t.phase)) return;
    mIsObstacleTouched = false;
  } else if (!touches.empty() && touches[0].phase == eng::TouchPhase::Began && TouchBlocked(touches[0])) {
    mIsObstacleTouched = true;
    return;
  }
  // Three or more fingers change nothing.
  if (touches.size() == 2) {
    DoubleTouch(touches[0], touches[1]);
  } else if (touches.size() == 1) {
    const eng::Touch& t = touches[0];
    if (t.phase == eng::TouchPhase::Began)
      OnSingleTouchBegin(t.position);
    else if (t.phase == eng::TouchPhase::Moved)
      OnSingleMoving(t.position);
  }
}

// A lifted finger is handled before a new one, and a new one before movement, so a spread is
// compared only while both fingers stay down.
void AutoFollowingCamera::DoubleTouch(const eng::Touch& a, const eng::Touch& b) {
  using P = eng::TouchPhase;
  const float d = eng::Distance(Viewport(a.position), Viewport(b.position));
  if (b.phase == P::Ended || a.phase == P::Ended || a.phase == P::Canceled || b.phase == P::Canceled) {
    // The finger that stays starts the next single-finger drag, so the view does not jump.
    mLastScreenPos = a.phase == P::Ended ? b.position : a.position;
  } else if (a.phase == P::Began || b.phase == P::Began) {
    // Restarts the spread from this frame; otherwise the first movement would be compared with the
    // previous pinch and Distance would jump.
    OnDoubleTouchBegin((a.position + b.position) * 0.5f, d);
  } else if (a.phase == P::Moved || b.phase == P::Moved) {
    OnDoubleMoving(d);
  }
}

void AutoFollowingCamera::OnSingleTouchBegin(eng::Vec2 pos) { mLastScreenPos = pos; }

void AutoFollowingCamera::OnSingleMoving(eng::Vec2 pos) {
  const eng::Vec2 travel = YxUtilsScreen::Pixel2Gui(pos - mLastScreenPos);
  mLastScreenPos = pos;
  // 80 UI units of horizontal travel at the default 0.125 turn the camera by 10 degrees. Height
  // may pass its limits here, as OnAfterFrame clamps it before use.
  Angle += travel.x * AngleSlideSpeed;
  Height -= travel.y * HeightSlideSpeed;
}

void AutoFollowingCamera::OnSingleTouchEnd(eng::Vec2) {}

void AutoFollowingCamera::OnDoubleTouchBegin(eng::Vec2, float d) { m2PointDistance = d; }

void AutoFollowingCamera::OnDoubleMoving(float d) {
  // Spreading the fingers brings the camera closer: from 0.3 to 0.5 at speed 2 takes 0.4 off
  // Distance.
  Distance -= (d - m2PointDistance) * DistanceSlideSpeed;
  m2PointDistance = d;
}

void AutoFollowingCamera::OnDoubleTouchEnd(eng::Vec2, float) {}

void AutoFollowingCamera::OnAfterFrame() {
  if (!Target) return;
  const eng::Vec3 look = LookPoint();
  eng::Vec3 goal;
  if (CameraCanMove) {
    // Writing the clamped values back discards any drag past a limit, so dragging the other way
    // responds at once.
    Height = eng::Clamp(Height, MinHeight, MaxHeight);
    Distance = eng::Clamp(Distance, MinDistance, MaxDistance);
    goal = Goal(look);
    const float reach = eng::Distance(look, goal);
    // With Height and Distance both 0 the goal is the look point itself, and the ray would have no
    // direction.
    if (reach > 0) {
      const eng::Ray ray{look, (goal - look) / reach};
      // Cast outwards from the look point and no further than the goal, so colliders beyond the
      // camera do not count.
      const auto hits = eng::PhysicsWorld::Of(GetRuntime()).RaycastAll(ray, reach, static_cast<unsigned>(BoundaryLayer));
      // Only the goal is shortened; Distance keeps its value, so the camera moves back out once
      // nothing is in the way.
      if (!hits.empty()) goal = hits.front().point;  // by distance: the nearest first
    }
  }
  mLastTargetPos = characters::PlaceOrbit(GetTransform(), CameraCanMove ? &goal : nullptr, look, mLastTargetPos,
                                          OpenSmooth, eng::Clamp01(GetRuntime().GetClock().DeltaTime() * SmoothFactor));
}

void AutoFollowingCamera::Reach() {
  if (!Target) return;
  const eng::Vec3 look = LookPoint();
  const eng::Vec3 goal = Goal(look);
  // `look` doubles as the last look point, so later easing starts from this view.
  mLastTargetPos = characters::PlaceOrbit(GetTransform(), CameraCanMove ? &goal : nullptr, look, look, false, 1);
}

void AutoFollowingCamera::ResetLastTargetPos() {
  // LookAt needs only a direction, so any point along the view would do; without the reset, easing
  // would start from the look point of an earlier placement.
  mLastTargetPos = GetTransform().Position() + GetTransform().Forward();
}

float AutoFollowingCamera::CalcDistanceTargetToBoundary() const {
  if (!Target) return std::numeric_limits<float>::max();
  // The ray is level and leaves Height out, unlike the slanting ray towards the goal in
  // OnAfterFrame, so the two can meet different colliders.
  const eng::Ray ray{LookPoint(), AngleDirection(Angle)};
  const auto hit = eng::PhysicsWorld::Of(GetRuntime()).Raycast(ray, GameUtilsRays::kUnlimited,
                                                              static_cast<unsigned>(BoundaryLayer));
  return hit ? hit->distance : std::numeric_limits<float>::max();
}
