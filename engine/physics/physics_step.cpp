// The physics step: Bullet's objects follow the scene, velocities take the forces, Bullet
// solves and moves, the scene follows the bodies, and the step's messages go out.

#include <BulletCollision/CollisionShapes/btEmptyShape.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <utility>

#include "engine/math/vector.h"
#include "engine/physics/physics_material.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/physics_world_impl.h"
#include "engine/physics/spring_joint.h"

namespace eng {

using detail::BodySlot;
using detail::ColliderSlot;
using detail::SimRole;
using detail::ToBt;
using detail::ToQuat;
using detail::ToVec;

namespace {

// SyncSimulation stores this in the slot, so the frame, the inertia and WriteBack work from one
// position, rotation and scale for the whole step.
Placement PlacementOfBody(const Rigidbody& b) {
  const Transform& t = b.GetTransform();
  return Placement{t.Position(), t.Rotation(), t.LossyScale()};
}

// The body's frame in Bullet: at its centre of mass, turned as its object.
btTransform BodyFrame(const BodySlot& b) { return ToBt(b.placement.ToWorld(b.com), b.placement.rotation); }

btTransform ShapeFrame(const ColliderSlot& s) { return detail::PhysicsAccess::ShapeFrame(*s.collider); }

// Bit for bit, Bullet's unused fourth lanes left out.
bool SameFrame(const btTransform& a, const btTransform& b) {
  // Comparing bits instead of values makes a NaN equal to the same NaN, and 0.0 differ from -0.0;
  // the second case costs one needless update.
  auto bits = [](btScalar f) { return std::bit_cast<std::uint32_t>(f); };
  for (int i = 0; i < 3; ++i) {
    if (bits(a.getOrigin()[i]) != bits(b.getOrigin()[i])) return false;
    for (int j = 0; j < 3; ++j)
      if (bits(a.getBasis()[i][j]) != bits(b.getBasis()[i][j])) return false;
  }
  return true;
}

// A world point in an object's local space (a zero scale axis maps to 0).
Vec3 ToLocal(const Placement& p, Vec3 world) {
  // The conjugate undoes the rotation only for a unit quaternion. With no rotation, scale (2, 1,
  // 0) and an offset of (4, 3, 5), the result is (2, 3, 0).
  const Vec3 v = glm::conjugate(p.rotation) * (world - p.position);
  auto div = [](float a, float b) { return b == 0.0f ? 0.0f : a / b; };
  return Vec3(div(v.x, p.scale.x), div(v.y, p.scale.y), div(v.z, p.scale.z));
}

// A trigger on a dynamic body gets the dynamic group too, although it joins the world as an object
// of its own.
int GroupOf(const BodySlot* body) {
  if (!body) return detail::kGroupStatic;
  return body->Kinematic() ? detail::kGroupKinematic : detail::kGroupDynamic;
}

btVector3 Factor(RigidbodyConstraints c, RigidbodyConstraints x, RigidbodyConstraints y, RigidbodyConstraints z) {
  return btVector3(HasConstraint(c, x) ? 0 : 1, HasConstraint(c, y) ? 0 : 1, HasConstraint(c, z) ? 0 : 1);
}

// The inertia about the body frame's axes: each child's own, turned into the body's axes
// and moved to its centre of mass; the solver takes the diagonal.
Vec3 InertiaOf(const BodySlot& b, const std::vector<btTransform>& rel, float mass) {
  // Without colliders the body turns like a solid cube of side 1, whose inertia is m * (1 + 1) /
  // 12: a mass of 3 gives 0.5 on each axis.
  if (b.children.empty()) return Vec3(mass / 6.0f);
  float volume = 0.0f;
  for (const ColliderSlot* c : b.children) volume += c->shape.volume;
  btMatrix3x3 sum(0, 0, 0, 0, 0, 0, 0, 0, 0);
  for (std::size_t i = 0; i < b.children.size(); ++i) {
    // The mass is split by volume: volumes 1 and 3 share a mass of 8 as 2 and 6. When no child has
    // volume, each gets an equal part.
    const float share = volume > 0.0f ? b.children[i]->shape.volume / volume : 1.0f / b.children.size();
    const float m = mass * share;
    btVector3 own;
    b.children[i]->shape.shape->calculateLocalInertia(m, own);
    const btMatrix3x3& r = rel[i].getBasis();
    // scaled() multiplies the columns, so this is R * D * transpose(R): the child's diagonal
    // inertia expressed in the body's axes.
    const btMatrix3x3 turned = r.scaled(own) * r.transpose();
    const btVector3 d = rel[i].getOrigin();
    const btScalar dd = d.dot(d);
    // Parallel axis theorem, still without the mass: |d|² on the diagonal minus the products of d.
    // For d = (2, 0, 0) the diagonal is (0, 4, 4), and a child of mass 3 adds 12 about y and z,
    // nothing about x.
    const btMatrix3x3 shift(dd - d.x() * d.x(), -d.x() * d.y(), -d.x() * d.z(), -d.y() * d.x(), dd - d.y() * d.y(),
                            -d.y() * d.z(), -d.z() * d.x(), -d.z() * d.y(), dd - d.z() * d.z());
    for (int row = 0; row < 3; ++row) sum[row] += turned[row] + shift[row] * m;
  }
  const float tiny = 1e-9f;
  // Bullet takes a zero inertia component as infinite and would not let the body turn about that
  // axis, so flat or tiny shapes keep a small positive value.
  return Vec3(std::max(sum[0][0], tiny), std::max(sum[1][1], tiny), std::max(sum[2][2], tiny));
}

// `b` was dropped and its children gathered, in collider order.
void BuildBody(PhysicsWorld::Impl& impl, BodySlot& b) {
  const Rigidbody& r = *b.body;

  // A custom centre is used as it stands, in the object's local space; the colliders then shape
  // only the inertia.
  if (const Vec3* custom = detail::PhysicsAccess::CustomCenterOfMass(r)) {
    b.com = *custom;
  } else if (!b.children.empty()) {
    Vec3 sum(0.0f);
    float weight = 0.0f;
    for (const ColliderSlot* c : b.children) {
      // The floor keeps the division below defined when the children have no volume; they then
      // count equally. Volumes 1 at x = 0 and 3 at x = 4 put the centre at x = 3.
      const float w = std::max(c->shape.volume, 1e-9f);
      sum += ToVec(ShapeFrame(*c).getOrigin()) * w;
      weight += w;
    }
    b.com = ToLocal(b.placement, sum / weight);
  } else {
    b.com = Vec3(0.0f);
  }
  // Needs b.com, so it comes after the centre is chosen; the children's frames below are relative
  // to it.
  const btTransform frame = BodyFrame(b);

  std::vector<btTransform> rel;
  for (const ColliderSlot* c : b.children) rel.push_back(frame.inverse() * ShapeFrame(*c));
  if (b.children.empty()) {
    // Bullet's addRigidBody leaves out a body without a collision shape, so a body with no
    // colliders gets an empty one and still moves.
    b.shape = std::make_unique<btEmptyShape>();
  } else {
    auto compound = std::make_unique<btCompoundShape>(false, static_cast<int>(b.children.size()));
    // Child i of the compound is b.children[i]; SideOf and PlaceBody rely on this order. The
    // compound only points at the shapes, which the collider slots own, so the body must be
    // dropped before a child's shape is replaced.
    for (std::size_t i = 0; i < b.children.size(); ++i) compound->addChildShape(rel[i], b.children[i]->shape.shape.get());
    b.shape = std::move(compound);
  }

  const bool kinematic = r.IsKinematic();
  b.inertia = InertiaOf(b, rel, r.Mass());
  // Mass 0 makes Bullet treat the body as immovable by contacts, while b.inertia keeps the values
  // for the real mass.
  btRigidBody::btRigidBodyConstructionInfo info(kinematic ? 0.0f : r.Mass(), nullptr, b.shape.get(),
                                                kinematic ? btVector3(0, 0, 0) : ToBt(b.inertia));
  b.rb = std::make_unique<btRigidBody>(info);
  b.rb->setWorldTransform(frame);
  // Bullet derives a kinematic body's velocity from the move between these two frames; setting
  // both keeps a new body from seeming to have jumped here from the origin.
  b.rb->setInterpolationWorldTransform(frame);
  if (kinematic) b.rb->setCollisionFlags(b.rb->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
  b.rb->setFlags(0);  // no gyroscopic terms: the velocities are the game's
  // The body does not fall asleep, so velocities and frames written from outside take effect
  // without waking it.
  b.rb->setActivationState(DISABLE_DEACTIVATION);
  // ApplyForces applies the drag itself; damping here would slow the body a second time.
  b.rb->setDamping(0, 0);
  const RigidbodyConstraints c = r.Constraints();
  using RC = RigidbodyConstraints;
  b.rb->setLinearFactor(Factor(c, RC::FreezePositionX, RC::FreezePositionY, RC::FreezePositionZ));
  b.rb->setAngularFactor(Factor(c, RC::FreezeRotationX, RC::FreezeRotationY, RC::FreezeRotationZ));
  // Set before the body is added, as the pair filter reads the tag and may be asked as soon as
  // Bullet creates the proxy.
  b.rb->setUserPointer(&b.tag);
  const int group = GroupOf(&b);
  // The kinematic flag must be set by now: on adding, Bullet decides from it whether the body
  // belongs in its list of moving bodies.
  impl.world.addRigidBody(b.rb.get(), group, detail::MaskOf(group));
  b.rebuild = false;
}

// Moves a body that needs no rebuild. Children may have moved relative to it, so their frames are
// set again, but the centre of mass and inertia stay as BuildBody left them.
void PlaceBody(BodySlot& b) {
  const btTransform frame = BodyFrame(b);
  b.rb->setWorldTransform(frame);
  // A kinematic body keeps its last frame as the interpolation frame: Bullet derives its
  // velocity from the move, so it pushes what it meets.
  if (!b.Kinematic()) b.rb->setInterpolationWorldTransform(frame);
  if (b.children.empty()) return;
  auto* compound = static_cast<btCompoundShape*>(b.shape.get());
  const btTransform inv = frame.inverse();
  for (std::size_t i = 0; i < b.children.size(); ++i)
    compound->updateChildTransform(static_cast<int>(i), inv * ShapeFrame(*b.children[i]), false);
  // The loop passes false to put off the box, which is derived once here instead of once per
  // child.
  compound->recalculateLocalAabb();
}

// Adds a collider as its own collision object: one without a body, or a trigger. The caller must
// have taken it out of the simulation and given it a shape first.
void JoinAlone(PhysicsWorld::Impl& impl, ColliderSlot& s, int group) {
  s.object = std::make_unique<btCollisionObject>();
  s.object->setCollisionShape(s.shape.shape.get());
  int flags = group == detail::kGroupStatic ? btCollisionObject::CF_STATIC_OBJECT : btCollisionObject::CF_KINEMATIC_OBJECT;
  if (s.collider->IsTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  s.object->setCollisionFlags(flags);
  s.object->setActivationState(DISABLE_DEACTIVATION);
  s.object->setWorldTransform(ShapeFrame(s));
  s.tag.single = &s;
  // Naming the body lets the pair filter refuse pairs between a trigger and the solid colliders of
  // its own body, or between two triggers of one body.
  s.tag.body = s.body;
  s.object->setUserPointer(&s.tag);
  impl.world.addCollisionObject(s.object.get(), group, detail::MaskOf(group));
  s.role = SimRole::Alone;
  s.group = group;
}

// The collider a contact point's side stands for.
ColliderSlot* SideOf(const btCollisionObject* o, int index) {
  const auto* tag = static_cast<const detail::SimTag*>(o->getUserPointer());
  if (!tag) return nullptr;
  // A collider that joined alone stands for its whole object, whatever the index says.
  if (tag->single) return tag->single;
  const auto& children = tag->body->children;
  if (index >= 0 && index < static_cast<int>(children.size())) return children[index];
  // An index out of range is still clear with one child. With several the side is unknown, and
  // CollectContacts skips the point.
  return children.size() == 1 ? children[0] : nullptr;
}

}  // namespace

// Works in two passes: each collider's wanted role is compared with its present one and changed
// where they differ, which marks bodies for rebuilding; then the bodies are rebuilt or just moved.
void PhysicsWorld::SyncSimulation() {
  RefreshPlacements();
  Impl& impl = *impl_;
  // Held until every collider below has looked its body up again.
  const std::vector<std::unique_ptr<BodySlot>> gone = impl.TakeGoneBodies();
  // A body that joined or left can change which body is nearest above any collider, so each one
  // looks again.
  if (impl.bodies_changed) {
    for (auto& s : impl.colliders) s->parents_changed = true;
    impl.bodies_changed = false;
  }
  // Colliders joined, left or changed shape, or bodies did: every collider is looked at.
  bool all = impl.sim_dirty;
  for (auto& b : impl.bodies) {
    b->placement = PlacementOfBody(*b->body);
    // A body's kinematic flag decides its colliders' groups and shapes.
    const bool kinematic = b->Kinematic();
    all |= kinematic != b->kinematic;
    b->kinematic = kinematic;
  }
  for (auto& sp : impl.colliders) {
    ColliderSlot& s = *sp;
    if (!all && !s.unsynced) continue;
    s.unsynced = false;
    if (s.parents_changed) {
      Rigidbody* rb = FindBody(*s.collider);
      s.body = rb ? rb->slot_ : nullptr;
      s.parents_changed = false;
    }
    // Solid colliders under a body become children of its compound. Triggers cannot, because
    // Bullet's no-response flag belongs to a whole object, not to a child shape.
    const SimRole want = !s.placed ? SimRole::None : (s.body && !s.collider->IsTrigger()) ? SimRole::InBody : SimRole::Alone;
    BodySlot* want_body = want == SimRole::InBody ? s.body : nullptr;
    const int want_group = want == SimRole::Alone ? GroupOf(s.body) : 0;
    const bool moving = want_body && !want_body->Kinematic();
    // The shape also depends on whether the body is moving: a non-convex mesh collides with its
    // hull on a dynamic body, so a switch to or from kinematic makes a new one.
    const bool reshape = want != SimRole::None && (s.geometry_changed || !s.shape.shape || moving != s.shape_on_moving_body);
    const bool same = want == s.role && want_body == s.role_body &&
                      (want != SimRole::Alone || (want_group == s.group && s.tag.body == s.body));
    if (!same || reshape) {
      // Must come before the shape is replaced, since the collision object or the body's compound
      // still points at the old one. Leaving a compound drops the body and marks it for
      // rebuilding; its other children keep their role and are gathered again below.
      impl.LeaveSimulation(s);
      if (reshape) {
        s.shape = detail::PhysicsAccess::MakeSimShape(*s.collider, moving);
        s.shape_on_moving_body = moving;
        s.geometry_changed = false;
      }
      if (want == SimRole::InBody) {
        s.role = SimRole::InBody;
        s.role_body = want_body;
        want_body->rebuild = true;
      } else if (want == SimRole::Alone) {
        JoinAlone(impl, s, want_group);
      }
    } else if (s.role == SimRole::Alone) {
      // A frame set again as it was would only make Bullet derive the same box again.
      const btTransform frame = ShapeFrame(s);
      if (!SameFrame(frame, s.object->getWorldTransform())) s.object->setWorldTransform(frame);
    }
  }
  // Every body to rebuild gets its children from one pass over the colliders, not one each,
  // and none when no body is rebuilt.
  bool any_rebuild = false;
  // Dropping also empties the list of children, so the pass below cannot add a collider twice.
  for (auto& b : impl.bodies)
    if (b->rebuild) impl.DropBody(*b), any_rebuild = true;
  if (any_rebuild)
    for (auto& s : impl.colliders)
      if (s->role == SimRole::InBody && s->role_body->rebuild) s->role_body->children.push_back(s.get());
  for (auto& b : impl.bodies) {
    if (b->rebuild)
      BuildBody(impl, *b);
    else
      PlaceBody(*b);
  }
  impl.sim_dirty = false;
}

void PhysicsWorld::PrepareBody(Rigidbody& b) {
  // The centre of mass and inertia change only when the body or its colliders do.
  if (b.slot_ && (b.slot_->rebuild || !b.slot_->rb || impl_->sim_dirty)) SyncSimulation();
}

void PhysicsWorld::ApplyForces(float h) {
  // The springs run first so that whatever they add to the bodies counts in this step, before the
  // sums are cleared below.
  for (SpringJoint* j : impl_->joints) j->Apply();
  for (auto& slot : impl_->bodies) {
    if (!slot->body) continue;  // left since the sync
    Rigidbody& r = *slot->body;
    btRigidBody& rb = *slot->rb;
    if (!r.IsKinematic()) {
      // The sync may have turned the body, and the world inverse inertia has to match its new
      // rotation before torques are applied.
      rb.updateInertiaTensor();
      const btMatrix3x3& inv_inertia = rb.getInvInertiaTensorWorld();
      // Rates are scaled by the step, instant changes are added whole. Gravity of -10 with h =
      // 0.02 adds -0.2, whatever the mass.
      Vec3 v = r.velocity_ + r.linear_instant_ + (r.linear_rate_ + (r.use_gravity_ ? gravity_ : Vec3(0.0f))) * h;
      Vec3 w = r.angular_velocity_ + r.angular_instant_ + r.angular_rate_ * h +
               ToVec(inv_inertia * ToBt(r.torque_instant_ + r.torque_rate_ * h));
      // Dividing, rather than multiplying by 1 - drag * h, keeps a large drag from reversing the
      // motion. With drag 5 and h = 0.02, a speed of 11 becomes 10.
      v *= 1.0f / (1.0f + r.drag_ * h);
      w *= 1.0f / (1.0f + r.angular_drag_ * h);
      v *= ToVec(rb.getLinearFactor());
      w *= ToVec(rb.getAngularFactor());
      r.velocity_ = v;
      r.angular_velocity_ = w;
      rb.setLinearVelocity(ToBt(v));
      rb.setAngularVelocity(ToBt(w));
    }
    // Cleared for kinematic bodies too, so forces given to one do not pile up and act once it
    // turns dynamic.
    r.linear_rate_ = r.linear_instant_ = r.torque_rate_ = r.torque_instant_ = r.angular_rate_ = r.angular_instant_ =
        Vec3(0.0f);
  }
}

// Called through the world's before_solve hook during stepSimulation, so the points it removes and
// the friction and bounciness it sets are what the solver works with.
void PhysicsWorld::CollectContacts() {
  Impl& impl = *impl_;
  for (int i = 0; i < impl.dispatcher.getNumManifolds(); ++i) {
    btPersistentManifold* m = impl.dispatcher.getManifoldByIndexInternal(i);
    // Counts down because removeContactPoint moves the last point into the gap: removing point 1
    // of 4 puts point 3 there, which was already looked at.
    for (int k = m->getNumContacts() - 1; k >= 0; --k) {
      btManifoldPoint& p = m->getContactPoint(k);
      ColliderSlot* a = SideOf(m->getBody0(), p.m_index0);
      ColliderSlot* b = SideOf(m->getBody1(), p.m_index1);
      if (!a || !b || a == b) continue;
      // Ordering by creation gives a pair the same a and b whichever way round Bullet holds it.
      if (a->order > b->order) std::swap(a, b);
      Collider* ca = a->collider;
      Collider* cb = b->collider;
      if (impl.Ignored(ca->InstanceId(), cb->InstanceId())) {
        m->removeContactPoint(k);
        continue;
      }
      p.m_combinedFriction = PhysicsMaterial::CombinedFriction(ca->SharedMaterial(), cb->SharedMaterial());
      p.m_combinedRestitution = PhysicsMaterial::CombinedBounciness(ca->SharedMaterial(), cb->SharedMaterial());
      // Points further apart than the offset stay for the solver, with their values set, but do
      // not count as touching.
      if (p.getDistance() > kContactOffset) continue;
      detail::ContactPair t;
      t.a = ca;
      t.b = cb;
      t.body_a = a->body ? &a->body->body->GetObject() : nullptr;
      t.body_b = b->body ? &b->body->body->GetObject() : nullptr;
      t.trigger = ca->IsTrigger() || cb->IsTrigger();
      // Solid pairs report only when one side is pushed around; triggers when either moves.
      const bool reports = t.trigger ? (a->body || b->body)
                                     : ((a->body && !a->body->Kinematic()) || (b->body && !b->body->Kinematic()));
      // Runs per point, so a pair with several points is pushed several times.
      if (reports) impl.touching.push_back(t);
    }
  }
}

void PhysicsWorld::WriteBack() {
  for (auto& slot : impl_->bodies) {
    if (!slot->body) continue;  // left since the sync
    Rigidbody& r = *slot->body;
    if (r.IsKinematic()) continue;
    const btTransform& f = slot->rb->getWorldTransform();
    const Quat q = ToQuat(f.getRotation());
    // Undoes BodyFrame, as Bullet's origin is the centre of mass. With com (0, 1, 0), scale 2 and
    // no rotation, a Bullet origin at y = 5 puts the object at y = 3.
    const Vec3 origin = ToVec(f.getOrigin()) - q * (slot->com * slot->placement.scale);
    r.GetTransform().SetPositionAndRotation(origin, q);
    r.velocity_ = ToVec(slot->rb->getLinearVelocity());
    r.angular_velocity_ = ToVec(slot->rb->getAngularVelocity());
  }
}

void PhysicsWorld::SendMessages() {
  std::vector<ContactTracker::Message> messages;
  impl_->contacts.Update(impl_->touching, messages);
  impl_->touching.clear();
  // An earlier handler may have destroyed a receiver, so each is looked up just before its
  // message.
  for (const auto& m : messages)
    if (Object* o = m.to.Get()) rt_.SendMessage(o, m.name, Value(m.other));
}

void PhysicsWorld::PhysicsStep(float h) {
  SyncSimulation();
  ApplyForces(h);
  impl_->touching.clear();
  // With 0 substeps Bullet advances once by exactly h, without splitting or interpolating.
  impl_->world.stepSimulation(h, 0);
  WriteBack();
  if (std::exchange(impl_->tree_changed, false)) impl_->tree.optimizeIncremental(1);
  // Last, so handlers see the positions and velocities this step produced.
  SendMessages();
}

}  // namespace eng
