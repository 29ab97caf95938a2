/*
 * Moves a camera over a level ground plane by one-finger drags and two-finger pinches. Gestures
 * and the public calls change only mDestPosition, the target; OnFrame then eases the real
 * transform towards it. Because the two can differ, questions about the target's view go through
 * AtTarget, which puts the camera there for a moment. Distance to the ground is measured along the
 * view direction, and the view's centre is kept inside GroundRegionPolys when the target is
 * shifted sideways.
 */
#include "toolkit/touch/vn_camera_move_zoom.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/runtime.h"
#include "engine/math/vector.h"
#include "engine/physics/physics_world.h"
#include "engine/render/camera.h"
#include "framework/utils/geometry_utils.h"

using eng::Vec2;
using eng::Vec3;

namespace {
// Below this a viewing direction counts as parallel to the ground.
constexpr float kParallel = 1e-6f;
}  // namespace

void VnCameraMoveZoom::Describe(eng::TypeBuilder<VnCameraMoveZoom>& b) {
  b.Field("GroundHeight", &VnCameraMoveZoom::GroundHeight)
      .Field("MoveRatio", &VnCameraMoveZoom::MoveRatio)
      .Field("ZoomInRatio", &VnCameraMoveZoom::ZoomInRatio)
      .Field("MoveSmoothness", &VnCameraMoveZoom::MoveSmoothness)
      .Field("MinCameraDis", &VnCameraMoveZoom::MinCameraDis)
      .Field("MaxCameraDis", &VnCameraMoveZoom::MaxCameraDis)
      .Field("GroundRegionPolys", &VnCameraMoveZoom::GroundRegionPolys)
      .Field("CanMove", &VnCameraMoveZoom::CanMove)
      .Field("CanZoom", &VnCameraMoveZoom::CanZoom)
      .Field("IsUiObstacle", &VnCameraMoveZoom::IsUiObstacle)
      .Field("ObstacleLayer", &VnCameraMoveZoom::ObstacleLayer)
      .Method("Pause", &VnCameraMoveZoom::Pause)
      .Method("SavePosition", &VnCameraMoveZoom::SavePosition)
      .Method("FixPositionToDest", &VnCameraMoveZoom::FixPositionToDest)
      .Method("SetCameraDisToGround", &VnCameraMoveZoom::SetCameraDisToGround);
}

Vec3 VnCameraMoveZoom::ViewDirection() const { return GetTransform().Forward(); }

// Runs f with the camera standing at the target, then puts it back. f may change mDestPosition,
// but the transform does not follow within the call. There is no guard, so f must not leave by an
// exception.
template <class F>
void VnCameraMoveZoom::AtTarget(F&& f) {
  eng::Transform& t = GetTransform();
  const Vec3 saved = t.Position();
  t.SetPosition(mDestPosition);
  f();
  t.SetPosition(saved);
}

void VnCameraMoveZoom::OnStart() {
  camera_ = GetObject().GetComponent<eng::Camera>();
  if (camera_ == nullptr)
    eng::Log::Current().Write(eng::LogLevel::Error, "VnCameraMoveZoom needs a camera on its object", GetName());
  mPause = false;
  // The plane is built only here, so GroundHeight has to be set before the start.
  mGroundPlane = eng::Plane::FromNormalAndPoint(Vec3(0, 1, 0), Vec3(0, GroundHeight, 0));
  mDestPosition = ClampCameraDis(GetTransform().Position(), ViewDirection());
  mLastScreenPos = Vec2(0.0f);
  m2PointDistance = 0;
}

// Casts from where the camera stands now; wrap the call in AtTarget to ask for the target's view.
// On a miss the point is zero and must not be used.
bool VnCameraMoveZoom::GroundPoint(Vec2 screen, Vec3& point) const {
  point = Vec3(0.0f);
  if (camera_ == nullptr || camera_->PixelWidth() <= 0 || camera_->PixelHeight() <= 0) return false;
  const eng::Ray ray = camera_->ScreenPointToRay(screen);
  float enter = 0;
  if (!mGroundPlane.Raycast(ray, enter)) return false;
  point = ray.GetPoint(enter);
  return true;
}

bool VnCameraMoveZoom::GroundPointOfViewport(Vec2 viewport, Vec3& point) const {
  if (camera_ == nullptr) return false;
  return GroundPoint(Vec2(viewport.x * camera_->PixelWidth(), viewport.y * camera_->PixelHeight()), point);
}

bool VnCameraMoveZoom::BarsAt(Vec2 screen) {
  if (IsUiObstacle && IsOverInterface(GetRuntime(), screen)) return true;
  if (camera_ == nullptr || ObstacleLayer == 0) return false;
  auto hit = eng::PhysicsWorld::Of(GetRuntime()).Raycast(camera_->ScreenPointToRay(screen));
  // ObstacleLayer is a bit mask: an object on layer 8 bars the gesture if bit 256 is set. Only the
  // object returned by the ray counts.
  return hit && hit->object && (ObstacleLayer & (1 << hit->object->Layer())) != 0;
}

void VnCameraMoveZoom::OnFrame() {
  if (mPause || camera_ == nullptr) return;
  const std::vector<eng::Touch>& touches = GetRuntime().Service<eng::Input>().Touches();
  if (bar_.Update(touches, [this](Vec2 p) { return BarsAt(p); })) {
    const TouchGesture g = ClassifyTouches(touches, camera_);
    using Kind = TouchGesture::Kind;
    switch (g.kind) {
      case Kind::SingleBegin: mLastScreenPos = g.position; break;
      case Kind::SingleMove: OnSingleMoving(g.position); break;
      case Kind::DoubleBegin:
        // The ground point under the pinch's start is the anchor that OnDoubleMoving holds in
        // place; a miss is remembered so that no anchoring is tried.
        mLastHitGroundValid = GroundPoint(g.position, mLastHitGroundPos);
        mLastScreenPos = g.position;
        m2PointDistance = g.distance;
        break;
      case Kind::DoubleMove: OnDoubleMoving(g.distance); break;
      // The remaining finger becomes the start of a drag; measured from the pinch's midpoint, its
      // next move would make the camera jump.
      case Kind::DoubleEnd: mLastScreenPos = g.position; break;
      case Kind::SingleEnd:
      case Kind::None: break;
    }
  }
  // Reached also while the bar holds gestures back, so a move already begun runs to its end; only
  // a pause stops it.
  eng::Transform& t = GetTransform();
  const Vec3 p = t.Position();
  if (p == mDestPosition) return;
  if (MoveSmoothness > 0.0f) {
    // The cap keeps a long frame from overshooting: with smoothness 10, a frame of 0.02 s covers
    // 0.2 of the way, and one of 0.2 s lands on the target.
    const float k = std::min(GetRuntime().GetClock().DeltaTime() * MoveSmoothness, 1.0f);
    t.SetPosition(p + (mDestPosition - p) * k);
  } else {
    t.SetPosition(mDestPosition);
  }
}

void VnCameraMoveZoom::OnSingleMoving(Vec2 pos) {
  if (!CanMove) return;
  Vec3 from, to;
  // On a miss the last position is kept, so the next hit covers the whole way since the last good
  // point. Both rays start from the same pose, so easing does not enter the difference.
  if (!GroundPoint(mLastScreenPos, from) || !GroundPoint(pos, to)) return;
  mDestPosition += (to - from) * MoveRatio;
  mLastScreenPos = pos;
  LimitMoving();
}

void VnCameraMoveZoom::OnDoubleMoving(float d) {
  if (!CanZoom) return;
  const Vec3 dir = ViewDirection();
  // With ZoomInRatio 100, a pinch opening from 0.30 to 0.35 moves the target 5 units along the
  // view.
  mDestPosition += dir * ((d - m2PointDistance) * ZoomInRatio);
  mDestPosition = ClampCameraDis(mDestPosition, dir);
  Vec3 g;
  bool hit = false;
  AtTarget([&] { hit = GroundPoint(mLastScreenPos, g); });
  // Raised before the anchor shift, but both anchor points lie on the ground plane, so the shift
  // is level and does not change this distance.
  OnZoom.Invoke(this, CalcDistanceOfPointToGround(mDestPosition));
  // Keeps the ground point under the pinch's midpoint; skipped when either misses the ground.
  if (hit && mLastHitGroundValid) mDestPosition += mLastHitGroundPos - g;
  m2PointDistance = d;
}

// Finds the ground point at the view's centre and, if it lies outside the polygon, shifts the
// target so that the centre lands on the nearest edge point. Without a polygon or a ground hit the
// target stays free.
void VnCameraMoveZoom::LimitMoving() {
  if (GroundRegionPolys.empty()) return;
  AtTarget([&] {
    Vec3 c;
    if (!GroundPointOfViewport(Vec2(0.5f, 0.5f), c)) return;
    const Vec2 c2(c.x, c.z);
    if (YxUtilsGeometry::IsPointInPoly(c2, GroundRegionPolys)) return;
    Vec2 best = c2;
    float best_d = std::numeric_limits<float>::max();
    const std::size_t n = GroundRegionPolys.size();
    for (std::size_t i = 0; i < n; ++i) {
      const Vec2 a = GroundRegionPolys[i];
      // Pairs each corner with the one before it; for four corners, i = 0 gives 3, the closing
      // edge. Adding n first keeps the unsigned index from wrapping.
      const Vec2 b = GroundRegionPolys[(i + n - 1) % n];
      Vec2 e;
      float d = 0;
      YxUtilsGeometry::ClosestPointOnLine(a, b, c2, e, d);
      const float dist = eng::Magnitude(e - c2);
      if (dist < best_d) {
        best_d = dist;
        best = e;
      }
    }
    mDestPosition += Vec3(best.x, GroundHeight, best.y) - c;
  });
}

// Slides pos along dir until its distance to the ground lies within the limits; dir is expected to
// have unit length. At height 10 over ground 0 with dir.y = -0.5 the distance is 20; a maximum of
// 15 moves the camera 5 forward, a minimum of 30 moves it 10 back.
Vec3 VnCameraMoveZoom::ClampCameraDis(Vec3 pos, Vec3 dir) const {
  if (std::abs(dir.y) < kParallel) return pos;  // a level view never meets the ground
  if (pos.y > GroundHeight) {
    const float t = (GroundHeight - pos.y) / dir.y;  // signed distance along dir
    if (t <= 0.0f) return pos;  // looking away from the ground: nothing to keep a distance to
    if (t > MaxCameraDis) return pos + dir * (t - MaxCameraDis);
    if (t < MinCameraDis) return pos + dir * (t - MinCameraDis);
    return pos;
  }
  const float t = (GroundHeight - pos.y) / -dir.y;
  if (t < 0.0f) return pos;
  // From on or below the ground, backs out to the plane and then MinCameraDis further.
  return pos - dir * (t + MinCameraDis);
}

float VnCameraMoveZoom::CalcDistanceOfPointToGround(Vec3 pos) const {
  float enter = 0;
  const eng::Ray ray(pos, ViewDirection());
  return mGroundPlane.Raycast(ray, enter) ? enter : 0.0f;
}

void VnCameraMoveZoom::Play(bool needSavePos) {
  mPause = false;
  // Fingers already down began during the pause; they are barred until lifted so that no gesture
  // starts halfway.
  if (GetRuntime().Service<eng::Input>().TouchCount() > 0) bar_.Bar();
  // Without this, the camera eases on to the target it had before the pause.
  if (needSavePos) SavePosition();
}

void VnCameraMoveZoom::SavePosition() { mDestPosition = GetTransform().Position(); }

void VnCameraMoveZoom::FixPositionToDest() { GetTransform().SetPosition(mDestPosition); }

// Shifts the target so that targetPosInWorld appears at the given viewport point. If that point
// shows ground (2, 0, 3) and the target is (5, 0, 3), the camera moves 3 along x. LimitMoving may
// then take part of it back.
void VnCameraMoveZoom::MoveToTarget(Vec3 targetPosInWorld, Vec2 ancInViewPort) {
  Vec3 h;
  bool hit = false;
  AtTarget([&] { hit = GroundPointOfViewport(ancInViewPort, h); });
  if (!hit) return;
  mDestPosition += targetPosInWorld - h;
  LimitMoving();
}

void VnCameraMoveZoom::LimitTargetInViewPortRegion(Vec3 targetPosInWorld, float minvpX, float minvpY, float maxvpX,
                                                   float maxvpY) {
  LimitTargetInViewPortRegion(targetPosInWorld, Vec2(minvpX, minvpY), Vec2(maxvpX, maxvpY));
}

void VnCameraMoveZoom::LimitTargetInViewPortRegion(Vec3 targetPosInWorld, Vec2 lo, Vec2 hi) {
  if (camera_ == nullptr) return;
  AtTarget([&] {
    const Vec3 c = GetTransform().Position();
    const Vec3 line = targetPosInWorld - c;
    Vec3 g = c;
    // Extends the line from the camera through the target down to the ground, because the
    // correction below compares ground points.
    if (std::abs(line.y) >= kParallel) g = c + line * ((GroundHeight - c.y) / line.y);
    const Vec3 v = camera_->WorldToViewportPoint(g);
    const Vec2 w(std::clamp(v.x, lo.x, hi.x), std::clamp(v.y, lo.y, hi.y));
    if (w == Vec2(v.x, v.y)) return;
    Vec3 gw;
    // A pure shift carries every ground hit along by the same amount, so g ends up at the clamped
    // viewport point w.
    if (GroundPointOfViewport(w, gw)) mDestPosition += g - gw;
  });
  // Comes last, so the ground region wins over the viewport limits if both cannot be met.
  LimitMoving();
}

// Keeps the ground point at the view's centre and sets the target back from it by the clamped
// distance. It starts from the camera's present position, so any move still under way is replaced.
void VnCameraMoveZoom::SetCameraDisToGround(float d) {
  const Vec3 dir = ViewDirection();
  if (std::abs(dir.y) < kParallel) return;
  const Vec3 c = GetTransform().Position();
  const Vec3 p = c + dir * ((GroundHeight - c.y) / dir.y);
  mDestPosition = p - dir * std::clamp(d, MinCameraDis, MaxCameraDis);
}
