/*
 * Builds a camera's view and projection matrices from its transform and fields, and converts
 * points between world, viewport and screen space with them. A conversion that needs a matrix goes
 * through CurrentPose, which reads the inputs anew and rebuilds the kept matrices only when their
 * bytes differ. The inverse is left until something converts back towards world space. That way
 * runs from screen to viewport, to a ray, to a depth along the ray. ScreenToWorldMap copies one
 * pose, so that many points share a single look at the camera.
 */
#include "engine/render/camera.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

#include "engine/math/matrix.h"
#include "engine/math/vector.h"
#include "engine/render/render_system.h"
#include "engine/render/render_texture.h"
#include "engine/render/screen.h"

namespace eng {
namespace {

// The target's full size and the camera's part of it, in pixels, from one look at the target.
struct ViewPixels {
  int full_w, full_h, width, height;
};

ViewPixels PixelsOf(std::pair<int, int> full, const Rect& rect) {
  const auto [full_w, full_h] = full;
  // At least one pixel each way, so that aspect ratios and conversions never divide by zero: 1920
  // pixels at a width of 0.5 give 960, at 0 they give 1.
  return {full_w, full_h, std::max(1, static_cast<int>(std::lround(full_w * rect.width))),
          std::max(1, static_cast<int>(std::lround(full_h * rect.height)))};
}

// Pose serials, one count for the whole process: a serial names one pose of one camera.
std::uint64_t NextPoseSerial() {
  // Counts from 1, since serial 0 marks a pose that holds nothing yet. Relaxed order is enough:
  // only uniqueness matters.
  static std::atomic<std::uint64_t> next{0};
  return next.fetch_add(1, std::memory_order_relaxed) + 1;
}

Vec3 NdcOf(Vec2 viewport) { return Vec3(viewport.x * 2 - 1, viewport.y * 2 - 1, 0); }

// The ray from the near plane to the far plane through a viewport point, given the inverse of
// projection x view.
Ray RayThrough(const Mat4& inverse, Vec2 viewport) {
  const Vec3 ndc = NdcOf(viewport);
  Vec3 near_point = MultiplyPoint(inverse, Vec3(ndc.x, ndc.y, -1));
  Vec3 far_point = MultiplyPoint(inverse, Vec3(ndc.x, ndc.y, 1));
  return Ray{near_point, Normalize(far_point - near_point)};
}

// The point through a viewport point whose distance along the camera's forward axis is z.
Vec3 WorldAtDepth(const Mat4& view, const Mat4& inverse, Vec3 viewport) {
  const Ray ray = RayThrough(inverse, Vec2(viewport));
  // w is 1 for the point, which the view's translation moves, and 0 for the direction, which it
  // must not. With origin_z 0.3, dir_z 0.8 and a wanted depth of 10.3, the point lies (10.3 - 0.3)
  // / 0.8 = 12.5 units along the ray.
  float origin_z = (view * Vec4(ray.origin, 1)).z;
  float dir_z = (view * Vec4(ray.direction, 0)).z;
  // A ray running square across the view never reaches another depth; its start is returned rather
  // than dividing by zero.
  if (dir_z == 0) return ray.origin;
  return ray.origin + ray.direction * ((viewport.z - origin_z) / dir_z);
}

}  // namespace

void Camera::Describe(TypeBuilder<Camera>& b) {
  b.Field("orthographic", &Camera::orthographic)
      .Field("fieldOfView", &Camera::field_of_view)
      .Field("orthographicSize", &Camera::orthographic_size)
      .Field("nearClip", &Camera::near_clip)
      .Field("farClip", &Camera::far_clip)
      .Field("depth", &Camera::depth)
      .Field("cullingMask", &Camera::culling_mask)
      .Field("clearFlags", &Camera::clear_flags)
      .Field("backgroundColor", &Camera::background_color)
      .Field("depthTexture", &Camera::depth_texture);
  // Main() is asked many times a frame (rays, conversions), and cameras are few.
  b.Indexed();
}

Camera* Camera::Main(Runtime& rt) {
  // Most scenes make their main camera first: the list is made only when another comes first.
  Camera* first = rt.FindComponent<Camera>();
  if (!first || first->GetObject().CompareTag("MainCamera")) return first;
  for (Camera* c : rt.FindComponents<Camera>())
    if (c->GetObject().CompareTag("MainCamera")) return c;
  return nullptr;
}

std::vector<Camera*> Camera::AllCameras(Runtime& rt) {
  std::vector<Camera*> cams = rt.FindComponents<Camera>();
  // Stable, so cameras of equal depth keep the order they were found in.
  std::stable_sort(cams.begin(), cams.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
  return cams;
}

Camera* Camera::Current(Runtime& rt) {
  RenderSystem* system = rt.GetServices().Find<RenderSystem>();
  return system != nullptr ? system->CurrentCamera() : nullptr;
}

RenderTexture* Camera::TargetTexture() const { return target_texture_.Get(); }

void Camera::SetTargetTexture(RenderTexture* texture) { target_texture_ = Ref<RenderTexture>(texture); }

void Camera::Render() { RenderSystem::Of(GetRuntime()).RenderCamera(*this); }

std::pair<int, int> Camera::FullTargetSize() const {
  if (const RenderTexture* t = target_texture_.Get()) return {t->TargetWidth(), t->TargetHeight()};
  if (target_size_) return *target_size_;
  const Screen& screen = GetRuntime().Service<Screen>();
  return {screen.Width(), screen.Height()};
}

int Camera::PixelWidth() const { return PixelsOf(FullTargetSize(), rect).width; }

int Camera::PixelHeight() const { return PixelsOf(FullTargetSize(), rect).height; }

float Camera::Aspect() const {
  const ViewPixels pixels = PixelsOf(FullTargetSize(), rect);
  return static_cast<float>(pixels.width) / static_cast<float>(pixels.height);
}

const Camera::Pose& Camera::CurrentPose() const {
  // Padding bytes could hold anything and would make equal inputs compare as different.
  static_assert(sizeof(PoseInputs) == 8 + 12 + 16 + 16 + 8 + 16 + 4, "compared as bytes: no padding allowed");
  const Transform& t = GetTransform();
  const auto [full_width, full_height] = FullTargetSize();
  PoseInputs now;
  // Stands for both override matrices, which are not compared themselves: setting one to the value
  // it already has still makes a new pose.
  now.overrides = overrides_;
  now.position = t.Position();
  now.rotation = t.Rotation();
  now.rect = rect;
  now.full_width = full_width;
  now.full_height = full_height;
  now.field_of_view = field_of_view;
  now.orthographic_size = orthographic_size;
  now.near_clip = near_clip;
  now.far_clip = far_clip;
  now.orthographic = orthographic ? 1u : 0u;
  // The same bits make the same matrices (-0 equals +0 but need not round the same way).
  if (pose_.serial != 0 && std::memcmp(&now, &pose_.inputs, sizeof(PoseInputs)) == 0) return pose_;
  pose_.inputs = now;
  // Scale is fixed at 1, so scaling the camera's own object does not zoom its view.
  pose_.view = view_override_ ? *view_override_ : InverseTRS(now.position, now.rotation, Vec3(1));
  if (projection_override_) {
    pose_.projection = *projection_override_;
  } else {
    const ViewPixels pixels = PixelsOf({full_width, full_height}, rect);
    const float aspect = static_cast<float>(pixels.width) / static_cast<float>(pixels.height);
    if (orthographic) {
      // A size of 5 at an aspect of 1.6 gives h 5 and w 8: a view 16 units wide and 10 high.
      const float h = orthographic_size, w = orthographic_size * aspect;
      pose_.projection = Orthographic(-w, w, -h, h, near_clip, far_clip);
    } else {
      pose_.projection = Perspective(field_of_view, aspect, near_clip, far_clip);
    }
  }
  // The kept inverse belongs to the previous matrices; left marked as kept, it would convert
  // points at the old pose.
  pose_.inverse_kept = false;
  pose_.serial = NextPoseSerial();
  return pose_;
}

const Mat4& Camera::InverseViewProjection() const {
  const Pose& pose = CurrentPose();
  if (!pose.inverse_kept) {
    pose_.inverse = Inverse(pose.projection * pose.view);
    pose_.inverse_kept = true;
  }
  return pose_.inverse;
}

Mat4 Camera::WorldToCameraMatrix() const { return CurrentPose().view; }

Mat4 Camera::ProjectionMatrix() const { return CurrentPose().projection; }

Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
  const Pose& pose = CurrentPose();
  Vec4 view = pose.view * Vec4(world, 1);
  Vec4 clip = pose.projection * view;
  // Dividing by 1 when w is 0 keeps the result finite.
  float w = clip.w != 0 ? clip.w : 1.0f;
  // z is the depth in view space, not the projected one, so ViewportToWorldPoint can take it back;
  // it is negative behind the camera. A clip x of -2 with w 4 gives (-0.5 + 1) * 0.5 = 0.25.
  return Vec3((clip.x / w + 1) * 0.5f, (clip.y / w + 1) * 0.5f, view.z);
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }

Vec3 Camera::ViewportToScreenPoint(Vec3 v) const {
  const ViewPixels p = PixelsOf(FullTargetSize(), rect);
  // On a target 1920 wide, with rect.x and rect.width both 0.5, a viewport x of 0.25 lands at 960
  // + 0.25 * 960 = 1200.
  return Vec3(rect.x * p.full_w + v.x * p.width, rect.y * p.full_h + v.y * p.height, v.z);
}

Vec3 Camera::ScreenToViewportPoint(Vec3 s) const {
  const ViewPixels p = PixelsOf(FullTargetSize(), rect);
  return Vec3((s.x - rect.x * p.full_w) / p.width, (s.y - rect.y * p.full_h) / p.height, s.z);
}

Vec3 Camera::ViewportToNdc(Vec2 v) const { return NdcOf(v); }

Ray Camera::ViewportPointToRay(Vec2 viewport) const { return RayThrough(InverseViewProjection(), viewport); }

Ray Camera::ScreenPointToRay(Vec2 screen) const {
  Vec3 v = ScreenToViewportPoint(Vec3(screen, 0));
  return ViewportPointToRay(Vec2(v));
}

Vec3 Camera::ViewportToWorldPoint(Vec3 viewport) const {
  // Has to come before pose_.view is used: this call is what brings pose_ up to date.
  const Mat4& inverse = InverseViewProjection();
  return WorldAtDepth(pose_.view, inverse, viewport);
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const { return ScreenToWorldMap(*this)(screen); }

ScreenToWorldMap::ScreenToWorldMap(const Camera& camera)
    : rect_(camera.rect), inverse_(camera.InverseViewProjection()) {
  const Camera::Pose& pose = camera.pose_;  // made current by InverseViewProjection
  view_ = pose.view;
  // Sizes come from the pose's own inputs, not a second look at the target, so they agree with the
  // matrices copied here.
  const ViewPixels p = PixelsOf({pose.inputs.full_width, pose.inputs.full_height}, camera.rect);
  full_w_ = p.full_w;
  full_h_ = p.full_h;
  width_ = p.width;
  height_ = p.height;
}

Vec3 ScreenToWorldMap::operator()(Vec3 s) const {
  // As Camera::ScreenToViewportPoint, then Camera::ViewportToWorldPoint.
  const Vec3 viewport((s.x - rect_.x * full_w_) / width_, (s.y - rect_.y * full_h_) / height_, s.z);
  // s.z is the depth wanted: under an ordinary perspective projection, 0 gives the camera's own
  // position whatever the pixel.
  return WorldAtDepth(view_, inverse_, viewport);
}

}  // namespace eng
