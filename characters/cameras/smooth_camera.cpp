/*
 * Keeps its object behind a target after each frame. OnAfterFrame eases the height, heading and
 * distance and passes them to PlaceBehind, which sets both position and view; Init calls the same
 * helper with the goal values. The eased heading and distance are kept in members between frames,
 * while the height is read back from the camera's own position.
 */
#include "characters/cameras/smooth_camera.h"

#include "engine/core/runtime.h"
#include "engine/math/quaternion.h"
#include "engine/math/rotation.h"
#include "engine/math/scalar.h"
#include "engine/render/camera.h"

namespace {
float Heading(const eng::Object& target) { return target.GetTransform().EulerAngles().y; }
}  // namespace

void SmoothCamera::Describe(eng::TypeBuilder<SmoothCamera>& b) {
  b.Field("Target", &SmoothCamera::Target)
      .Field("Height", &SmoothCamera::Height)
      .Field("Distance", &SmoothCamera::Distance)
      .Field("Rise", &SmoothCamera::Rise)
      .Field("HeightAdvance", &SmoothCamera::HeightAdvance)
      .Field("AngleAdvance", &SmoothCamera::AngleAdvance)
      .Field("DistanceAdvance", &SmoothCamera::DistanceAdvance);
}

// The camera is added at once, as the component needs one on its object.
void SmoothCamera::OnCreate() { GetObject().GetOrAddComponent<eng::Camera>(); }

void SmoothCamera::PlaceBehind(eng::Vec3 from, float heading, float distance) {
  // At heading 0 and distance 5 this is (0, 0, 5), so the camera ends up 5 lower in z than `from`.
  const eng::Vec3 back = eng::Rotate(eng::QuatAngleAxis(heading, eng::Vec3(0, 1, 0)), eng::Vec3(0, 0, 1)) * distance;
  GetTransform().SetPosition(from - back);
  // Reads Target without a test, so callers must check it first, as both do.
  GetTransform().LookAt(Target->GetTransform().Position() + eng::Vec3(0, Rise, 0), eng::Vec3(0, 1, 0));
}

void SmoothCamera::OnAfterFrame() {
  if (!Target) return;
  const float dt = GetRuntime().GetClock().DeltaTime();
  const eng::Vec3 t = Target->GetTransform().Position();
  mLastDistance = eng::Lerp(mLastDistance, Distance, dt * DistanceAdvance);
  // Starts from the camera's present height: at y 1, with a goal of 3 and a factor of 0.5, the new
  // height is 2.
  const float h = eng::Lerp(GetTransform().Position().y, t.y + Height, HeightAdvance * dt);
  mLastRotateY = eng::LerpAngle(mLastRotateY, Heading(*Target), AngleAdvance * dt);
  PlaceBehind(eng::Vec3(t.x, h, t.z), mLastRotateY, mLastDistance);
}

void SmoothCamera::Init() {
  if (!Target) return;
  const float heading = Heading(*Target);
  PlaceBehind(Target->GetTransform().Position() + eng::Vec3(0, Height, 0), heading, Distance);
  mLastRotateY = heading;
  mLastDistance = Distance;
}
