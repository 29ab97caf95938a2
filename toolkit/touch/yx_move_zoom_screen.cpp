/*
 * Keeps the camera at an offset from Player, the pivot, and moves the view by changing one or the
 * other. OnFrame reads the touches: a pan shifts the pivot, a pinch shortens or lengthens the
 * offset. OnAfterFrame then places the camera and, while m_isCameraDirty is set, pushes the view
 * back into m_moveAbleBounds. Flings, spring-backs and MoveScreenCenterTo tween the same pivot, so
 * a new gesture ends the running tween first. Projections use the camera as it stands, so the
 * order of moves and projections matters.
 */
#include "toolkit/touch/yx_move_zoom_screen.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/input/input.h"
#include "engine/math/vector.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/tween/tween_manager.h"
#include "framework/utils/screen_units.h"
#include "toolkit/touch/touch_gestures.h"

using eng::Vec2;
using eng::Vec3;

namespace {

// The instance and the run it belongs to: a handle must not be read in another run.
eng::Ref<YxMoveZoomScreen> g_current;
const eng::Runtime* g_current_run = nullptr;

constexpr float kPanThresholdDp = 9;   // on the dp value of the squared pixel distance
constexpr float kFlingTime = 0.3f;
constexpr float kFlingDistanceDp = 30;
constexpr float kSpringBackTime = 0.2f;

}  // namespace

void YxMoveZoomScreen::Describe(eng::TypeBuilder<YxMoveZoomScreen>& b) {
  b.Field("Player", &YxMoveZoomScreen::Player)
      .Field("MoveAbleBottomLeft", &YxMoveZoomScreen::MoveAbleBottomLeft)
      .Field("MoveAbleTopRight", &YxMoveZoomScreen::MoveAbleTopRight)
      .Field("MoveAbleBottomLeftWhenZoomToMaxY", &YxMoveZoomScreen::MoveAbleBottomLeftWhenZoomToMaxY)
      .Field("MoveAbleTopRightWhenZoomToMaxY", &YxMoveZoomScreen::MoveAbleTopRightWhenZoomToMaxY)
      .Field("MoveAbleBufferDistance", &YxMoveZoomScreen::MoveAbleBufferDistance)
      .Field("ZoomMinY", &YxMoveZoomScreen::ZoomMinY)
      .Field("ZoomMaxY", &YxMoveZoomScreen::ZoomMaxY)
      .Field("ZoomSpeedTouch", &YxMoveZoomScreen::ZoomSpeedTouch)
      .Field("ZoomSpeedMouse", &YxMoveZoomScreen::ZoomSpeedMouse)
      .Method("SetMoveEnabled", &YxMoveZoomScreen::SetMoveEnabled)
      .Method("SetZoomEnabled", &YxMoveZoomScreen::SetZoomEnabled)
      .Method("RefreshEdgeBounds", &YxMoveZoomScreen::RefreshEdgeBounds);
}

YxMoveZoomScreen* YxMoveZoomScreen::Current() {
  return g_current_run != nullptr && g_current_run == eng::Runtime::Current() ? g_current.Get() : nullptr;
}

// Asked anew in each frame, since the handles can go empty; Pivot, PlaceCamera and
// UpdateEdgeBounds rely on it.
bool YxMoveZoomScreen::Ready() const {
  return camera_ != nullptr && Player && MoveAbleBottomLeft && MoveAbleTopRight && MoveAbleBottomLeftWhenZoomToMaxY &&
         MoveAbleTopRightWhenZoomToMaxY;
}

eng::Transform& YxMoveZoomScreen::Pivot() const { return Player->GetTransform(); }

void YxMoveZoomScreen::OnCreate() {
  g_current = this;
  g_current_run = &GetRuntime();
  const eng::Screen& screen = GetRuntime().Service<eng::Screen>();
  m_screenCenterPos = Vec3(static_cast<float>(screen.Width() / 2), static_cast<float>(screen.Height() / 2), 0);
  camera_ = GetObject().GetComponent<eng::Camera>();
  if (!Ready()) {
    eng::Log::Current().Write(eng::LogLevel::Error,
                              "YxMoveZoomScreen needs a camera, Player and the four MoveAble markers; it does nothing",
                              GetName());
    return;
  }
  m_cameraPlayerOffset = GetTransform().Position() - Pivot().Position();
  m_playerPlane = eng::Plane::FromNormalAndPoint(Vec3(0, 1, 0), Pivot().Position());
  UpdateEdgeBounds();
  m_moveAbleBounds = m_moveAbleNormalBounds;
}

void YxMoveZoomScreen::OnDestroy() {
  if (Current() == this) {
    g_current = nullptr;
    g_current_run = nullptr;
  }
}

bool YxMoveZoomScreen::Project(Vec3 screen, Vec3& point) const {
  point = Vec3(0.0f);
  if (camera_ == nullptr || camera_->PixelWidth() <= 0 || camera_->PixelHeight() <= 0) return false;
  const eng::Ray ray = camera_->ScreenPointToRay(Vec2(screen.x, screen.y));
  float enter = 0;
  if (!m_playerPlane.Raycast(ray, enter)) return false;
  point = ray.GetPoint(enter);
  return true;
}

void YxMoveZoomScreen::UpdateEdgeBounds() {
  const float span = ZoomMaxY - ZoomMinY;
  // The camera's share of the zoom range sets where each corner lies between its two markers: with
  // ZoomMinY 5, ZoomMaxY 30 and the camera at 17.5, a is 0.5 and the corners are halfway. Outside
  // the range a is not clamped and the corners go beyond the markers.
  const float a = span != 0.0f ? (GetTransform().Position().y - ZoomMinY) / span : 0.0f;
  const Vec3 bl = MoveAbleBottomLeft->GetTransform().Position();
  const Vec3 tr = MoveAbleTopRight->GetTransform().Position();
  const Vec3 lower = bl + (MoveAbleBottomLeftWhenZoomToMaxY->GetTransform().Position() - bl) * a;
  const Vec3 upper = tr + (MoveAbleTopRightWhenZoomToMaxY->GetTransform().Position() - tr) * a;
  eng::Bounds b(lower, Vec3(0.0f));
  b.Encapsulate(upper);
  m_moveAbleNormalBounds = b;
  b.Expand(MoveAbleBufferDistance);
  m_moveAbleBufferBounds = b;
}

void YxMoveZoomScreen::RefreshEdgeBounds() {
  if (Ready()) UpdateEdgeBounds();
}

// Either value drops the pan under way, without a fling or spring-back; a finger already down
// cannot pan until a touch begins anew.
void YxMoveZoomScreen::SetMoveEnabled(bool enabled) {
  m_isMoveEnabled = enabled;
  m_isTouchBegan = false;
  m_isTouchMoving = false;
  if (!enabled) m_isCameraDirty = false;
}

void YxMoveZoomScreen::SetZoomEnabled(bool enabled) {
  m_isZoomEnabled = enabled;
  m_isZoomBegan = false;
  if (!enabled) m_isCameraDirty = false;
}

void YxMoveZoomScreen::FollowMe(eng::Object* trans, float distancePercent) {
  m_followMeTransform = trans;
  m_followMeDistancePercent = distancePercent;
}

void YxMoveZoomScreen::SetCameraPosition(Vec3 pos) {
  GetTransform().SetPosition(pos);
  RefreshEdgeBounds();
}

void YxMoveZoomScreen::StopPivotTweens() {
  eng::TweenManager::Of(GetRuntime()).Kill(Player.Get(), eng::TweenMatch::Target);
}

void YxMoveZoomScreen::PlaceCamera() { GetTransform().SetPosition(Pivot().Position() + m_cameraPlayerOffset); }

void YxMoveZoomScreen::OnFrame() {
  if (!Ready()) return;
  if (m_isMoveEnabled) MoveScreen();
  if (m_isZoomEnabled) ZoomScreen();
  if (eng::Object* follower = m_followMeTransform.Get()) {
    Vec3 centre;
    if (Project(m_screenCenterPos, centre)) {
      const Vec3 c = GetTransform().Position();
      follower->GetTransform().SetPosition(c - (c - centre) * m_followMeDistancePercent);
    }
  }
}

void YxMoveZoomScreen::MoveScreen() {
  const eng::Input& input = GetRuntime().Service<eng::Input>();
  if (input.TouchCount() == 0) m_isTouchBegan = false;
  // A second finger ends the pan. The finger left over after a pinch does not take it up again, as
  // its Began phase is past.
  if (input.TouchCount() != 1) {
    m_isTouchMoving = false;
    return;
  }
  const eng::Touch& touch = input.GetTouch(0);
  const Vec3 s(touch.position.x, touch.position.y, 0);
  if (touch.phase == eng::TouchPhase::Began && !m_isTouchBegan) {
    if (IsOverInterface(GetRuntime(), touch.position)) return;
    Vec3 pivot;
    if (!Project(s, pivot)) return;  // off the plane: this finger never pans
    // The pivot jumps under the finger, and the offset is taken again so that the camera stays
    // put: a camera at (0, 20, -10) and a hit at (3, 0, 2) give (-3, 20, -12), and the sum is the
    // same place.
    Pivot().SetPosition(pivot);
    m_cameraPlayerOffset = GetTransform().Position() - pivot;
    m_touchBeganScreenPos = s;
    m_touchBeganPlayerPos = pivot;
    m_touchBeganTime = GetRuntime().GetClock().RealTimeSinceStartup();
    m_moveAbleBounds = m_moveAbleBufferBounds;
    StopPivotTweens();
    // Left set, this flag would make OnAfterFrame return early and skip the bounds during the new
    // pan.
    m_touchEndedTweenRunning = false;
    m_isTouchBegan = true;
    m_isTouchMoving = true;
  }
  if (!m_isTouchMoving) return;
  if (touch.phase == eng::TouchPhase::Ended || touch.phase == eng::TouchPhase::Canceled) {
    EndTouch(s);
    return;
  }
  // Keeps a jittery tap from panning. At one pixel per dp, 3 pixels give 9 and do not pan, while 4
  // give 16 and do. Once the pan runs the test is skipped, so the finger can return to its start.
  if (!m_isCameraDirty && YxUtilsScreen::Pixel2Dp(eng::SqrDistance(m_touchBeganScreenPos, s)) <= kPanThresholdDp)
    return;
  // Both points go through the present camera, whose earlier shifts cancel out in the difference.
  // If the finger has gone 4 units to the right over the ground, the pivot ends 4 to the left of
  // its start and the ground seems to stick to the finger.
  Vec3 now, began;
  if (!Project(s, now) || !Project(m_touchBeganScreenPos, began)) return;
  m_isCameraDirty = true;
  Pivot().SetPosition(m_touchBeganPlayerPos - (now - began));
}

void YxMoveZoomScreen::EndTouch(Vec3 s) {
  const float t = GetRuntime().GetClock().RealTimeSinceStartup() - m_touchBeganTime;
  const float d = YxUtilsScreen::Pixel2Dp(eng::Distance(m_touchBeganScreenPos, s));
  const eng::Screen& screen = GetRuntime().Service<eng::Screen>();
  const float w = static_cast<float>(screen.Width());
  const float h = static_cast<float>(screen.Height());
  bool fling = t < kFlingTime && d > kFlingDistanceDp;
  // A fling needs all four corners of the view over the normal area; a view already in the buffer
  // springs back instead.
  for (Vec3 corner : {Vec3(0, h, 0), Vec3(w, h, 0), Vec3(0, 0, 0), Vec3(w, 0, 0)}) {
    if (!fling) break;
    Vec3 p;
    fling = Project(corner, p) && m_moveAbleNormalBounds.Contains(p);
  }
  Vec3 a, b;
  fling = fling && Project(m_touchBeganScreenPos, a) && Project(s, b);
  const float v = fling && t > 0.0f ? eng::Distance(a, b) / t : 0.0f;
  if (fling && v > 0.0f) {
    // The swipe goes on to three times its length. A swipe of 2 units in 0.2 s has v 10 and a goal
    // 6 from the start; with the pivot already 2 along, the other 4 take 4 / 10 * 1.6 = 0.64 s.
    const Vec3 goal = m_touchBeganPlayerPos - (b - a) * 3.0f;
    const float duration = eng::Distance(goal, Pivot().Position()) / v * 1.6f;
    eng::Ref<YxMoveZoomScreen> self(this);
    eng::TweenManager::Of(GetRuntime())
        .Move(Player.Get(), goal, duration)
        .SetEase(eng::Ease::OutSine)
        .OnComplete([self] {
          if (self) self->m_isCameraDirty = false;
        });
  } else {
    m_isCameraDirty = false;
    m_runTouchEndedTween = true;
    m_touchEndedTweenRunning = false;
  }
  m_isTouchBegan = false;
  m_isTouchMoving = false;
  m_moveAbleBounds = m_moveAbleNormalBounds;
}

void YxMoveZoomScreen::ZoomScreen() {
  const eng::Input& input = GetRuntime().Service<eng::Input>();
  if (input.TouchCount() != 2) {
    if (m_isZoomBegan) {
      m_isZoomBegan = false;
      m_isCameraDirty = false;
    }
    return;
  }
  const eng::Touch& t0 = input.GetTouch(0);
  const eng::Touch& t1 = input.GetTouch(1);
  const float dist = eng::Distance(t0.position, t1.position);
  if (t1.phase == eng::TouchPhase::Began) {
    // The point between the fingers becomes the pivot, so the zoom closes in on it rather than on
    // the screen's centre.
    const Vec2 mid = (t0.position + t1.position) * 0.5f;
    Vec3 pivot;
    if (!Project(Vec3(mid.x, mid.y, 0), pivot)) return;
    StopPivotTweens();
    m_zoomPrevDis = dist;
    Pivot().SetPosition(pivot);
    m_cameraPlayerOffset = GetTransform().Position() - pivot;
    m_isZoomBegan = true;
    m_isCameraDirty = true;
    return;
  }
  if (!m_isZoomBegan) return;
  const float change = YxUtilsScreen::Pixel2Dp(dist - m_zoomPrevDis);
  m_zoomPrevDis = dist;
  const float old_y = m_cameraPlayerOffset.y;
  if (old_y == 0.0f) return;  // a camera at the pivot's height has no line to zoom along
  // Spreading the fingers lowers the camera: 20 dp more at ZoomSpeedTouch 1 take 2 off y. The
  // limits below apply to the camera's world height, pivot plus offset.
  float y = old_y - 0.1f * change * ZoomSpeedTouch;
  const float ph = Pivot().Position().y;
  if (ph + y < ZoomMinY) y = ZoomMinY - ph;
  else if (ph + y > ZoomMaxY) y = ZoomMaxY - ph;
  // One ratio for all parts keeps the camera on its line: (4, 20, -10) with y at 18 becomes (3.6,
  // 18, -9).
  m_cameraPlayerOffset = Vec3(m_cameraPlayerOffset.x * y / old_y, y, m_cameraPlayerOffset.z * y / old_y);
  // Placed at once, because UpdateEdgeBounds reads the camera's height.
  GetTransform().SetPosition(Pivot().Position() + m_cameraPlayerOffset);
  UpdateEdgeBounds();
}

void YxMoveZoomScreen::KeepInside(const eng::Bounds& b) {
  const eng::Screen& screen = GetRuntime().Service<eng::Screen>();
  const float w = static_cast<float>(screen.Width());
  const float h = static_cast<float>(screen.Height());
  const Vec3 lo = b.Min(), hi = b.Max();
  struct Corner { Vec3 screen; Vec2 edge; bool max_x, max_z; };
  // Pairs each screen corner with a corner of the area, which holds for a camera with world x to
  // its right and z up the screen.
  const Corner corners[] = {{{0, h, 0}, {lo.x, hi.z}, false, true},
                            {{w, h, 0}, {hi.x, hi.z}, true, true},
                            {{0, 0, 0}, {lo.x, lo.z}, false, false},
                            {{w, 0, 0}, {hi.x, lo.z}, true, false}};
  for (const Corner& c : corners) {
    Vec3 p;
    if (!Project(c.screen, p)) continue;
    const bool out_x = c.max_x ? p.x > hi.x : p.x < lo.x;
    const bool out_z = c.max_z ? p.z > hi.z : p.z < lo.z;
    if (!out_x && !out_z) continue;
    const float dx = out_x && std::abs(p.x - b.center.x) > b.extents.x ? c.edge.x - p.x : 0.0f;
    const float dz = out_z && std::abs(p.z - b.center.z) > b.extents.z ? c.edge.y - p.z : 0.0f;
    // With hi.x at 50 and a corner seen at 53, dx is -3. The camera moves before the next corner
    // is projected, so later corners see the correction; if the view is wider than the area, the
    // last corner found outside decides.
    Pivot().SetPosition(Pivot().Position() + Vec3(dx, 0, dz));
    PlaceCamera();
  }
}

void YxMoveZoomScreen::OnAfterFrame() {
  if (!Ready()) return;
  if (m_touchEndedTweenRunning) {
    PlaceCamera();
    return;
  }
  if (!m_isCameraDirty && !m_runTouchEndedTween) return;
  PlaceCamera();
  const Vec3 p0 = Pivot().Position();
  KeepInside(m_moveAbleBounds);
  if (!m_runTouchEndedTween) return;
  const Vec3 p1 = Pivot().Position();
  // KeepInside has served to find the end point p1; pivot and camera go back to p0 and the tween
  // covers the way between, so that the view glides instead of jumping.
  Pivot().SetPosition(p0);
  PlaceCamera();
  StopPivotTweens();
  eng::Ref<YxMoveZoomScreen> self(this);
  eng::TweenManager::Of(GetRuntime())
      .Move(Player.Get(), p1, kSpringBackTime)
      .SetEase(eng::Ease::OutSine)
      .OnComplete([self] {
        if (self) self->m_touchEndedTweenRunning = false;
      });
  m_runTouchEndedTween = false;
  m_touchEndedTweenRunning = true;
}

void YxMoveZoomScreen::MoveScreenCenterTo(Vec3 toPosWorld, float speed) {
  if (!Ready()) return;
  Vec3 c;
  if (!Project(Vec3(m_screenCenterPos), c)) return;
  m_isCameraDirty = true;
  const float h = Pivot().Position().y;
  Pivot().SetPosition(c);
  m_cameraPlayerOffset = GetTransform().Position() - c;
  StopPivotTweens();
  const Vec3 goal(toPosWorld.x, h, toPosWorld.z);
  eng::Ref<YxMoveZoomScreen> self(this);
  // At speed 0.05 a way of 40 units takes 2 s, while 10 units would take 0.5 s and get the minimum
  // of 1 s.
  eng::TweenManager::Of(GetRuntime())
      .Move(Player.Get(), goal, std::max(eng::Distance(c, goal) * speed, 1.0f))
      .SetEase(eng::Ease::OutSine)
      .OnComplete([self] {
        if (self) self->m_isCameraDirty = false;
      });
}
