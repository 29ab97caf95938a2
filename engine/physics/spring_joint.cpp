/*
 * Keeps two anchor points within a range of distances by adding spring and damper forces to the
 * bodies. The joint is registered with the physics world while enabled, and Apply works out the
 * forces from the current placement. Configure derives the connected anchor from the joint's own
 * anchor, and runs at creation and from the setters while automatic configuration is on.
 */
#include "engine/physics/spring_joint.h"

#include "engine/math/vector.h"
#include "engine/physics/physics_world.h"

namespace eng {

void SpringJoint::Describe(TypeBuilder<SpringJoint>& b) {
  b.Field("spring", &SpringJoint::spring)
      .Field("damper", &SpringJoint::damper)
      .Field("minDistance", &SpringJoint::min_distance)
      .Field("maxDistance", &SpringJoint::max_distance)
      .Field("connectedBody", &SpringJoint::connected_)
      .Field("anchor", &SpringJoint::anchor_)
      .Field("connectedAnchor", &SpringJoint::connected_anchor_)
      .Field("autoConfigureConnectedAnchor", &SpringJoint::auto_configure_);
}

void SpringJoint::SetConnectedBody(Rigidbody* body) {
  connected_ = body;
  // With automatic configuration off, the stored anchor keeps its numbers but is now read in the
  // new body's space, or in world space for null.
  Configure();
}

void SpringJoint::SetAnchor(Vec3 local) {
  anchor_ = local;
  Configure();
}

void SpringJoint::SetConnectedAnchor(Vec3 anchor) {
  // Left on, a later SetAnchor or SetConnectedBody would overwrite the anchor given here.
  auto_configure_ = false;
  connected_anchor_ = anchor;
}

void SpringJoint::SetAutoConfigureConnectedAnchor(bool on) {
  auto_configure_ = on;
  Configure();
}

Vec3 SpringJoint::WorldAnchor() const { return GetTransform().TransformPoint(anchor_); }

Vec3 SpringJoint::WorldConnectedAnchor() const {
  const Rigidbody* b = connected_.Get();
  return b ? b->GetTransform().TransformPoint(connected_anchor_) : connected_anchor_;
}

void SpringJoint::Configure() {
  if (!auto_configure_) return;
  const Vec3 w = WorldAnchor();
  const Rigidbody* b = connected_.Get();
  connected_anchor_ = b ? b->GetTransform().InverseTransformPoint(w) : w;
}

void SpringJoint::OnCreate() { Configure(); }

void SpringJoint::OnEnable() {
  // Reported once per joint, however often it is enabled. The joint is registered even so, and
  // Apply looks the body up on each call, so one added later is picked up.
  if (!GetObject().GetComponent<Rigidbody>() && !reported_) {
    reported_ = true;
    GetRuntime().GetLog().Write(LogLevel::Error, "SpringJoint needs a Rigidbody on its object", GetName());
  }
  PhysicsWorld::Of(GetRuntime()).AddJoint(this);
}

void SpringJoint::OnDisable() {
  if (auto* world = GetRuntime().GetServices().Find<PhysicsWorld>()) world->RemoveJoint(this);
}

void SpringJoint::Apply() {
  Rigidbody* a = GetObject().GetComponent<Rigidbody>();
  Rigidbody* b = connected_.Get();
  // A connected body that was set but no longer resolves stops the joint; otherwise its local
  // anchor would be read as a world point.
  if (!a || !a->IsActiveAndEnabled() || (!connected_.IsNull() && !b)) return;
  const Vec3 pa = WorldAnchor(), pb = WorldConnectedAnchor();
  const Vec3 delta = pa - pb;
  const float d = Magnitude(delta);
  // With a range of 1 to 3, a distance of 5 gives 2, 0.5 gives -0.5 and 2 gives 0.
  const float excess = d > max_distance ? d - max_distance : d < min_distance ? d - min_distance : 0.0f;
  // Coinciding points have no direction to push along, and dividing by d would give NaN.
  if (excess == 0.0f || d == 0.0f) return;
  const Vec3 n = delta / d;
  const Vec3 vb = b ? b->PointVelocity(pb) : Vec3(0.0f);
  const float growth = Dot(a->PointVelocity(pa) - vb, n) * (excess > 0.0f ? 1.0f : -1.0f);
  // Pulls back when too far (excess > 0), pushes out when too near; the damper resists
  // the excess growing either way.
  const float magnitude = spring * std::abs(excess) + damper * growth;
  // Spring 10, excess 2, damper 0.2 and growth 1 give 20.2, directed from a towards b.
  const Vec3 on_a = n * (excess > 0.0f ? -magnitude : magnitude);
  a->AddForceAtPosition(on_a, pa);
  if (b) b->AddForceAtPosition(-on_a, pb);
}

}  // namespace eng
