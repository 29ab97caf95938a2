#pragma once
// Cameras: projection, placement and the conversions between screen (pixels, origin
// bottom left), viewport (0..1) and world space. Every conversion is evaluated from the
// camera's placement at the time of the call, so a camera moved for a moment inside a call
// converts at its new pose. The camera keeps its matrices (and their inverse) and works them
// out again whenever anything they are made from differs, bit for bit, from what they were
// made from. Rendering belongs to the render system (render_system.h); Render() asks it to
// draw this camera's view at once.

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/math/color.h"
#include "engine/math/ray.h"
#include "engine/math/rect.h"

namespace eng {

class RenderTexture;

enum class CameraClear { Skybox = 1, SolidColor = 2, DepthOnly = 3, Nothing = 4 };

class Camera : public Component {
  ENG_COMPONENT(Camera, Component)
 public:
  static void Describe(TypeBuilder<Camera>& b);

  // The enabled camera on an active object tagged "MainCamera" (the first made), or none.
  static Camera* Main(Runtime& rt);
  // Every enabled camera on an active object, by ascending depth (then creation order).
  static std::vector<Camera*> AllCameras(Runtime& rt);

  bool orthographic = false;
  float field_of_view = 60;  // vertical, degrees
  float orthographic_size = 5;  // half the view's height in world units
  float near_clip = 0.3f;
  float far_clip = 1000;
  float depth = 0;
  int culling_mask = -1;  // every layer
  CameraClear clear_flags = CameraClear::Skybox;
  Color background_color{0.19f, 0.3f, 0.47f, 0.0f};
  Rect rect{0, 0, 1, 1};  // normalised viewport rectangle on its target
  bool depth_texture = false;

  // The camera being rendered (the innermost one while hooks render others), or none.
  static Camera* Current(Runtime& rt);

  // The pixel size of what it draws into: its target texture when it has one, else a target
  // size set by hand, else the screen, scaled by `rect`.
  int PixelWidth() const;
  int PixelHeight() const;
  float Aspect() const;
  void SetTargetSize(std::optional<std::pair<int, int>> size) { target_size_ = size; }
  bool HasTarget() const { return TargetTexture() != nullptr || target_size_.has_value(); }
  // The render texture it draws into; none: the screen.
  RenderTexture* TargetTexture() const;
  void SetTargetTexture(RenderTexture* texture);

  // Draws its view into its target once, at once, enabled or not.
  void Render();

  // World to camera (view space looks along +z) and the projection. Setting either
  // overrides it until the matching Reset call.
  Mat4 WorldToCameraMatrix() const;
  void SetWorldToCameraMatrix(const Mat4& m) { Override(view_override_, m); }
  void ResetWorldToCameraMatrix() { Override(view_override_, std::nullopt); }
  Mat4 ProjectionMatrix() const;
  void SetProjectionMatrix(const Mat4& m) { Override(projection_override_, m); }
  void ResetProjectionMatrix() { Override(projection_override_, std::nullopt); }
  // Changes whenever anything the camera's matrices and pixel size are made from changes (its
  // world placement, projection fields, rect, target size, a matrix set or reset), and only
  // then. Serials are never reused, by this camera or any other: the same serial, the same
  // conversions.
  std::uint64_t PoseSerial() const { return CurrentPose().serial; }

  // Screen x, y in pixels; z is the distance in front of the camera (along its forward).
  Vec3 WorldToScreenPoint(Vec3 world) const;
  Vec3 ScreenToWorldPoint(Vec3 screen) const;
  Vec3 WorldToViewportPoint(Vec3 world) const;
  Vec3 ViewportToWorldPoint(Vec3 viewport) const;
  Vec3 ScreenToViewportPoint(Vec3 screen) const;
  Vec3 ViewportToScreenPoint(Vec3 viewport) const;
  // The ray through a point, from the near plane, with a unit direction. Points outside
  // the view still give a ray.
  Ray ScreenPointToRay(Vec2 screen) const;
  Ray ViewportPointToRay(Vec2 viewport) const;

 private:
  friend class ScreenToWorldMap;
  // Everything the matrices are made from, as read at a call. No padding: compared as bytes.
  struct PoseInputs {
    std::uint64_t overrides;
    Vec3 position;
    Quat rotation;
    Rect rect;
    std::int32_t full_width, full_height;
    float field_of_view, orthographic_size, near_clip, far_clip;
    std::uint32_t orthographic;
  };
  struct Pose {
    PoseInputs inputs;
    std::uint64_t serial = 0;  // 0: nothing kept yet
    Mat4 view, projection;
    bool inverse_kept = false;
    Mat4 inverse;  // of projection x view, worked out on first use
  };
  void Override(std::optional<Mat4>& matrix, std::optional<Mat4> value) {
    matrix = value;
    ++overrides_;
  }
  // The kept pose, worked out again first when what it was made from differs.
  const Pose& CurrentPose() const;
  const Mat4& InverseViewProjection() const;
  Vec3 ViewportToNdc(Vec2 viewport) const;
  // The whole target's size, before `rect`.
  std::pair<int, int> FullTargetSize() const;
  Ref<RenderTexture> target_texture_;
  std::optional<std::pair<int, int>> target_size_;
  std::optional<Mat4> view_override_;
  std::optional<Mat4> projection_override_;
  std::uint64_t overrides_ = 0;  // counts every set and reset of the two matrices
  mutable Pose pose_;  // the game's thread only, as transforms are
};

// Camera::ScreenToWorldPoint for many points of one pose: the camera's target, placement and
// projection are read once, when it is made, and each point converts exactly as
// ScreenToWorldPoint converts it at that pose.
class ScreenToWorldMap {
 public:
  explicit ScreenToWorldMap(const Camera& camera);
  Vec3 operator()(Vec3 screen) const;

 private:
  Rect rect_;
  int full_w_, full_h_, width_, height_;
  Mat4 view_;
  Mat4 inverse_;  // of projection x view
};

}  // namespace eng
