/*
 * Turns the local sizes of three collider shapes into world geometry, then answers bounds, ray,
 * distance and simulation-shape requests from it. PlaceShape stores the world centre, rotation and
 * scaled extents, so it has to run again after a setter or a transform change before the other
 * methods give current answers. Ray and distance tests use the exact extents, while MakeSimShape
 * raises small ones to a minimum.
 */
#include "engine/physics/primitive_colliders.h"

#include <algorithm>
#include <cmath>

#include "engine/math/vector.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/shape_geometry.h"

namespace eng {
namespace {

// Absolute values keep a mirrored scale from giving a negative radius: (-3, 1, 2) gives 3.
float MaxAbs(Vec3 v) { return std::max({std::abs(v.x), std::abs(v.y), std::abs(v.z)}); }

// A negative size is a caller's fault; it is reported and read as 0.
float NonNegative(float v, const Component& c, const char* what) {
  // NaN fails this comparison too, so it is also read as 0.
  if (Check(v >= 0.0f, std::string(what) + " must not be negative", LogLevel::Warning, c.GetName())) return v;
  return 0.0f;
}

// The world box around a box of half size `half` turned by `q`.
Bounds TurnedBox(Vec3 centre, Quat q, Vec3 half) {
  const glm::mat3 m = glm::mat3_cast(q);
  Vec3 e(0.0f);
  // The columns are the box's axes in world space, and summing their absolute parts gives the
  // reach along each world axis. Half size (2, 1, 1) turned 90 degrees about z gives (1, 2, 1).
  for (int col = 0; col < 3; ++col) e += glm::abs(m[col]) * half[col];
  return Bounds(centre, e * 2.0f);
}

void FillHit(const Ray& ray, float t, Vec3 normal, RaycastHit& hit) {
  hit.distance = t;
  hit.point = ray.GetPoint(t);
  hit.normal = normal;
}

}  // namespace

// --- box ---

void BoxCollider::Describe(TypeBuilder<BoxCollider>& b) { b.Field("center", &BoxCollider::center_).Field("size", &BoxCollider::size_); }

void BoxCollider::SetCenter(Vec3 c) {
  // The comma puts both the assignment and the notice under the condition, so setting an equal
  // value notifies nobody.
  if (c != center_) center_ = c, ShapeChanged();
}

void BoxCollider::SetSize(Vec3 s) {
  // Clamping comes before the comparison, so a negative component on a side that is already 0
  // counts as no change.
  s = Vec3(NonNegative(s.x, *this, "BoxCollider size"), NonNegative(s.y, *this, "BoxCollider size"),
           NonNegative(s.z, *this, "BoxCollider size"));
  if (s != size_) size_ = s, ShapeChanged();
}

bool BoxCollider::PlaceShape(const Placement& p) {
  world_center_ = p.ToWorld(center_);
  rotation_ = p.rotation;
  // A negative half extent would turn the clamp range in DistanceTo inside out, hence the absolute
  // value: size 2 at scale -3 gives 3.
  half_ = glm::abs(size_ * p.scale) * 0.5f;
  return true;
}

Bounds BoxCollider::ShapeBounds() const { return TurnedBox(world_center_, rotation_, half_); }

bool BoxCollider::RayTest(const Ray& ray, float max_distance, RaycastHit& hit) const {
  // The conjugate of a unit quaternion is its inverse. In the box's frame the test is
  // axis-aligned, and since turning keeps lengths, t also holds for the world ray; only the normal
  // has to be turned back.
  const Quat inv = glm::conjugate(rotation_);
  float t;
  Vec3 n;
  if (!shapes::RayBox(inv * (ray.origin - world_center_), inv * ray.direction, half_, max_distance, t, n)) return false;
  FillHit(ray, t, rotation_ * n, hit);
  return true;
}

float BoxCollider::DistanceTo(Vec3 point, float) const {
  const Vec3 local = glm::conjugate(rotation_) * (point - world_center_);
  // Clamping gives the nearest point of the box, so a point inside gets 0. With half extents of 1,
  // local (3, 0, 0) gets 2.
  return Distance(local, glm::clamp(local, -half_, half_));
}

SimShape BoxCollider::MakeSimShape(bool) const {
  // A flat box gets some thickness here for the simulation only; the volume is taken from the
  // raised extents to match the shape.
  const Vec3 he = glm::max(half_, Vec3(detail::kMinSimExtent));
  auto box = std::make_unique<btBoxShape>(detail::ToBt(he));
  // Bullet keeps its margin inside the box; a thin box needs a thin margin.
  box->setMargin(std::min(0.04f, 0.5f * std::min({he.x, he.y, he.z})));
  SimShape s;
  s.shape = std::move(box);
  s.volume = 8.0f * he.x * he.y * he.z;
  return s;
}

void BoxCollider::SimFrame(Vec3& position, Quat& rotation) const {
  // Scale is already in the shape's extents, so the frame carries only position and rotation.
  position = world_center_;
  rotation = rotation_;
}

// --- sphere ---

void SphereCollider::Describe(TypeBuilder<SphereCollider>& b) {
  b.Field("center", &SphereCollider::center_).Field("radius", &SphereCollider::radius_);
}

void SphereCollider::SetCenter(Vec3 c) {
  if (c != center_) center_ = c, ShapeChanged();
}

void SphereCollider::SetRadius(float r) {
  r = NonNegative(r, *this, "SphereCollider radius");
  if (r != radius_) radius_ = r, ShapeChanged();
}

bool SphereCollider::PlaceShape(const Placement& p) {
  world_center_ = p.ToWorld(center_);
  rotation_ = p.rotation;
  // Uneven scale leaves it a sphere: radius 0.5 at scale (1, -4, 2) becomes 2.
  world_radius_ = radius_ * MaxAbs(p.scale);
  return true;
}

Bounds SphereCollider::ShapeBounds() const { return Bounds(world_center_, Vec3(world_radius_ * 2.0f)); }

bool SphereCollider::RayTest(const Ray& ray, float max_distance, RaycastHit& hit) const {
  float t;
  Vec3 n;
  if (!shapes::RaySphere(ray.origin, ray.direction, world_center_, world_radius_, max_distance, t, n)) return false;
  FillHit(ray, t, n, hit);
  return true;
}

float SphereCollider::DistanceTo(Vec3 point, float) const {
  // Points inside get 0 rather than a negative depth.
  return std::max(0.0f, Distance(point, world_center_) - world_radius_);
}

SimShape SphereCollider::MakeSimShape(bool) const {
  const float r = std::max(world_radius_, detail::kMinSimExtent);
  SimShape s;
  s.shape = std::make_unique<btSphereShape>(r);
  s.volume = 4.0f / 3.0f * kPi * r * r * r;
  return s;
}

void SphereCollider::SimFrame(Vec3& position, Quat& rotation) const {
  position = world_center_;
  rotation = rotation_;
}

// --- capsule ---

void CapsuleCollider::Describe(TypeBuilder<CapsuleCollider>& b) {
  b.Field("center", &CapsuleCollider::center_)
      .Field("radius", &CapsuleCollider::radius_)
      .Field("height", &CapsuleCollider::height_)
      .Field("direction", &CapsuleCollider::direction_);
}

void CapsuleCollider::SetCenter(Vec3 c) {
  if (c != center_) center_ = c, ShapeChanged();
}

void CapsuleCollider::SetRadius(float r) {
  r = NonNegative(r, *this, "CapsuleCollider radius");
  if (r != radius_) radius_ = r, ShapeChanged();
}

void CapsuleCollider::SetHeight(float h) {
  h = NonNegative(h, *this, "CapsuleCollider height");
  if (h != height_) height_ = h, ShapeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
  // Unlike a negative size, a bad axis is not replaced by a default; the old direction stays.
  if (!Check(axis >= kX && axis <= kZ, "CapsuleCollider direction must be 0 (x), 1 (y) or 2 (z)", LogLevel::Error,
             GetName()))
    return;
  if (axis != direction_) direction_ = axis, ShapeChanged();
}

bool CapsuleCollider::PlaceShape(const Placement& p) {
  // Keeps the indexing below in range whatever direction_ holds.
  const int dir = std::clamp(direction_, 0, 2);
  const Vec3 s = glm::abs(p.scale);
  world_center_ = p.ToWorld(center_);
  rotation_ = p.rotation;
  world_radius_ = radius_ * std::max(s[(dir + 1) % 3], s[(dir + 2) % 3]);
  // Half the distance between the cap centres. At unit scale, height 2 and radius 0.5 give 0.5;
  // height 0.8 would give -0.1, so it becomes 0 and both ends meet in a sphere.
  const float half = std::max(0.0f, height_ * s[dir] * 0.5f - world_radius_);
  Vec3 axis(0.0f);
  axis[dir] = 1.0f;
  const Vec3 w = rotation_ * axis * half;
  end_a_ = world_center_ - w;
  end_b_ = world_center_ + w;
  return true;
}

Bounds CapsuleCollider::ShapeBounds() const {
  // The box around the two end spheres also encloses the part between them.
  return Bounds::FromMinMax(glm::min(end_a_, end_b_) - Vec3(world_radius_), glm::max(end_a_, end_b_) + Vec3(world_radius_));
}

bool CapsuleCollider::RayTest(const Ray& ray, float max_distance, RaycastHit& hit) const {
  float t;
  Vec3 n;
  if (!shapes::RayCapsule(ray.origin, ray.direction, end_a_, end_b_, world_radius_, max_distance, t, n)) return false;
  FillHit(ray, t, n, hit);
  return true;
}

float CapsuleCollider::DistanceTo(Vec3 point, float) const {
  return std::max(0.0f, Distance(point, shapes::ClosestPointOnSegment(point, end_a_, end_b_)) - world_radius_);
}

SimShape CapsuleCollider::MakeSimShape(bool) const {
  const float r = std::max(world_radius_, detail::kMinSimExtent);
  // Bullet's capsule height excludes the caps, so it takes the segment's length: 1 for height 2
  // and radius 0.5.
  const float len = Distance(end_a_, end_b_);
  SimShape s;
  // The shape lies along a local axis and SimFrame's rotation turns it, so this clamp must choose
  // the same axis as PlaceShape.
  switch (std::clamp(direction_, 0, 2)) {
    case kX: s.shape = std::make_unique<btCapsuleShapeX>(r, len); break;
    case kY: s.shape = std::make_unique<btCapsuleShape>(r, len); break;
    default: s.shape = std::make_unique<btCapsuleShapeZ>(r, len); break;
  }
  // A cylinder plus the two caps, which together make one sphere.
  s.volume = kPi * r * r * len + 4.0f / 3.0f * kPi * r * r * r;
  return s;
}

void CapsuleCollider::SimFrame(Vec3& position, Quat& rotation) const {
  position = world_center_;
  rotation = rotation_;
}

}  // namespace eng
