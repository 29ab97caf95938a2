// The physics world: who takes part, where colliders are, and the queries.

#include "engine/physics/physics_world.h"

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <unordered_set>
#include <utility>

#include "engine/core/transform_changes.h"
#include "engine/physics/physics_world_impl.h"
#include "engine/physics/shape_geometry.h"
#include "engine/physics/spring_joint.h"
#include "engine/render/mesh.h"

namespace eng {

using detail::BodySlot;
using detail::ColliderSlot;
using detail::ToBt;

namespace {

// A collider's leaf box is a little larger than the collider, so flat colliders keep a
// volume and rounding never culls a true hit; the exact tests decide.
btDbvtVolume LeafVolume(const Bounds& b) {
  const Vec3 pad = b.extents * 1e-4f + Vec3(1e-4f);
  return btDbvtVolume::FromMM(ToBt(b.Min() - pad), ToBt(b.Max() + pad));
}

bool InMask(const Collider& c, unsigned mask) { return (mask >> (c.GetObject().Layer() & 31)) & 1u; }

Placement PlacementOf(const Object& o) {
  const Transform& t = o.GetTransform();
  return Placement{t.Position(), t.Rotation(), t.LossyScale()};
}

detail::ChainLink LinkOf(const Object* o) { return detail::ChainLink{o, o->Parent(), o->GetTransform().ChangeStamp()}; }

// Whether an object is still where a link saw it (under the same parent too, as a new
// parent gives a new stamp): a look at one number, for every watched object before every
// query.
[[gnu::always_inline]] inline bool StillAsSeen(const detail::ChainLink& seen) {
  return seen.object->GetTransform().ChangeStamp() == seen.stamp;
}

// Whether a chain copy still matches the scene. It follows the live parents, checking each
// against the copy before going up, so it never touches an object that may be gone.
bool ChainCurrent(const ColliderSlot& s) {
  if (s.chain.empty()) return false;
  const Object* o = s.chain[0].object;
  for (const detail::ChainLink& l : s.chain) {
    if (o != l.object || !StillAsSeen(l)) return false;
    o = o->Parent();
  }
  return !o;
}

bool SameLink(const detail::ChainLink& a, const detail::ChainLink& b) {
  return a.object == b.object && a.parent == b.parent && a.stamp == b.stamp;
}

// Records the chain; true when the objects in it (not their placements) changed.
bool CaptureChain(ColliderSlot& s) {
  std::size_t i = 0;
  bool changed = false;
  for (const Object* o = &s.collider->GetObject(); o; o = o->Parent(), ++i) {
    const detail::ChainLink link = LinkOf(o);
    if (i < s.chain.size()) {
      changed |= s.chain[i].object != o;
      s.chain[i] = link;
    } else {
      changed = true;
      s.chain.push_back(link);
    }
  }
  changed |= i != s.chain.size();
  s.chain.resize(i);
  return changed;
}

template <class F>
struct LeafVisitor : btDbvt::ICollide {
  explicit LeafVisitor(F f) : visit(std::move(f)) {}
  void Process(const btDbvtNode* leaf) override { visit(*static_cast<ColliderSlot*>(leaf->data)); }
  F visit;
};
template <class F>
LeafVisitor(F) -> LeafVisitor<F>;

void FillRefs(Collider& c, RaycastHit& hit, Rigidbody* body) {
  hit.collider = Ref<Collider>(&c);
  hit.object = c.ObjectRef();
  hit.rigidbody = Ref<Rigidbody>(body);
}

}  // namespace

PhysicsWorld::Impl::Impl() {
  world.setGravity(btVector3(0, 0, 0));  // gravity is ours (see ApplyForces)
  world.getPairCache()->setOverlapFilterCallback(&filter);
}

PhysicsWorld::Impl::~Impl() {
  // Bullet's objects leave its world before it goes.
  for (auto& b : bodies)
    if (b->rb) world.removeRigidBody(b->rb.get());
  for (auto& c : colliders) {
    if (!c) continue;
    if (c->object) world.removeCollisionObject(c->object.get());
    if (c->leaf) tree.remove(c->leaf);
  }
}

void PhysicsWorld::Impl::Unplace(ColliderSlot& s) {
  if (s.leaf) tree.remove(s.leaf), tree_changed = true;
  s.leaf = nullptr;
  s.placed = false;
}

void PhysicsWorld::Impl::LeaveSimulation(ColliderSlot& s) {
  if (s.object) world.removeCollisionObject(s.object.get());
  s.object.reset();
  // Its body's compound refers to its shape: the body is rebuilt without it.
  if (s.role_body) DropBody(*s.role_body);
  s.role = detail::SimRole::None;
  s.role_body = nullptr;
}

void PhysicsWorld::Impl::DropBody(BodySlot& b) {
  if (b.rb) world.removeRigidBody(b.rb.get());
  b.rb.reset();
  b.shape.reset();
  b.children.clear();
  b.rebuild = true;
}

namespace {
// A body's user index 3 when Bullet keeps it out of its list of moving bodies (a static or
// kinematic one); -1, Bullet's default, says nothing.
constexpr int kNotInMovingList = -2;
}  // namespace

void detail::HookedWorld::addCollisionObject(btCollisionObject* object, int group, int mask) {
  object->setUserIndex2(-1);  // no box derived for this proxy yet (see updateAabbs)
  btDiscreteDynamicsWorld::addCollisionObject(object, group, mask);
}

void detail::HookedWorld::addRigidBody(btRigidBody* body, int group, int mask) {
  btDiscreteDynamicsWorld::addRigidBody(body, group, mask);
  const int last = m_nonStaticRigidBodies.size() - 1;
  body->setUserIndex3(last >= 0 && m_nonStaticRigidBodies[last] == body ? last : kNotInMovingList);
}

void detail::HookedWorld::removeRigidBody(btRigidBody* body) {
  // Bullet's own removal searches the list of moving bodies from the front, puts the last one
  // in the removed one's place, then takes the body out of the collision world.
  auto& list = m_nonStaticRigidBodies;
  const int at = body->getUserIndex3();
  body->setUserIndex3(-1);
  if (at == kNotInMovingList) {
    btCollisionWorld::removeCollisionObject(body);  // nothing to search for
    return;
  }
  const bool known = at >= 0 && at < list.size() && list[at] == body;
  if (!known) {
    // Added without its place: Bullet searches, and the places are taken afresh.
    btDiscreteDynamicsWorld::removeRigidBody(body);
    for (int i = 0; i < list.size(); ++i) list[i]->setUserIndex3(i);
    return;
  }
  // Moved to the front first, the body is found at once; moving the front back afterwards
  // leaves the list exactly as Bullet's removal would, so the solver meets the bodies in the
  // same order.
  list.swap(0, at);
  btDiscreteDynamicsWorld::removeRigidBody(body);
  if (list.size() == 0) return;
  if (at < list.size()) {
    list.swap(0, at);
    list[at]->setUserIndex3(at);
  }
  list[0]->setUserIndex3(0);
}

namespace {
// What btDbvtBroadphase::setAabb does when handed again the box a proxy of its dynamic set
// holds, inside the proxy's leaf: it counts the update and moves the proxy to the front of
// the current stage's list, and leaves the trees and the pairs as they are. False (nothing
// done) in any other case, which the broadphase's own call must handle. `known_inside`: the
// leaf was seen to hold the box, and neither changed since.
bool SetSameBoxAgain(btDbvtBroadphase& bp, btDbvtProxy& proxy, bool known_inside) {
  if (proxy.stage == btDbvtBroadphase::STAGECOUNT) return false;  // the fixed set's proxies change sets
  if (!known_inside) {
    const btDbvtVolume box = btDbvtVolume::FromMM(proxy.m_aabbMin, proxy.m_aabbMax);
    if (!Intersect(proxy.leaf->volume, box) || !proxy.leaf->volume.Contain(box)) return false;
  }
  ++bp.m_updates_call;
  btDbvtProxy*& from = bp.m_stageRoots[proxy.stage];
  if (proxy.links[0])
    proxy.links[0]->links[1] = proxy.links[1];
  else
    from = proxy.links[1];
  if (proxy.links[1]) proxy.links[1]->links[0] = proxy.links[0];
  btDbvtProxy*& to = bp.m_stageRoots[bp.m_stageCurrent];
  proxy.links[0] = nullptr;
  proxy.links[1] = to;
  if (to) to->links[0] = &proxy;
  to = &proxy;
  proxy.stage = bp.m_stageCurrent;
  return true;
}
}  // namespace

void detail::HookedWorld::updateAabbs() {
  if (cast_from_ != m_broadphasePairCache) {
    cast_from_ = m_broadphasePairCache;
    dbvt_ = dynamic_cast<btDbvtBroadphase*>(m_broadphasePairCache);
    inside_.clear();  // another broadphase numbers its proxies afresh
  }
  btDbvtBroadphase* const dbvt = dbvt_;
  inside_.resize(static_cast<std::size_t>(m_collisionObjects.size()), -1);
  for (int i = 0; i < m_collisionObjects.size(); ++i) {
    btCollisionObject* o = m_collisionObjects[i];
    if (!m_forceUpdateAllAabbs && !o->isActive()) continue;
    btBroadphaseProxy* proxy = o->getBroadphaseHandle();
    int& inside = inside_[static_cast<std::size_t>(i)];
    // The box a static collider's shape and frame give is the one the broadphase holds while
    // the frame stays: the same call with it leaves the broadphase exactly as Bullet would.
    if (proxy && o->isStaticObject() && o->getUserIndex2() == o->getUpdateRevisionInternal()) {
      if (dbvt && SetSameBoxAgain(*dbvt, *static_cast<btDbvtProxy*>(proxy), inside == proxy->m_uniqueId)) {
        inside = proxy->m_uniqueId;
        continue;
      }
      inside = -1;
      const btVector3 min = proxy->m_aabbMin, max = proxy->m_aabbMax;
      m_broadphasePairCache->setAabb(proxy, min, max, m_dispatcher1);
      continue;
    }
    inside = -1;
    updateSingleAabb(o);
    if (o->isStaticObject()) o->setUserIndex2(o->getUpdateRevisionInternal());
  }
}

bool detail::PairFilter::needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const {
  if (!(a->m_collisionFilterGroup & b->m_collisionFilterMask) || !(b->m_collisionFilterGroup & a->m_collisionFilterMask))
    return false;
  const auto* ta = static_cast<const SimTag*>(static_cast<btCollisionObject*>(a->m_clientObject)->getUserPointer());
  const auto* tb = static_cast<const SimTag*>(static_cast<btCollisionObject*>(b->m_clientObject)->getUserPointer());
  return !(ta && tb && ta->body && ta->body == tb->body);
}

PhysicsWorld::PhysicsWorld(Runtime& rt) : rt_(rt), impl_(std::make_unique<Impl>()) {
  impl_->world.before_solve = [this] { CollectContacts(); };
  rt_.AddSystem(this, SystemOrder::Physics);
}

PhysicsWorld::~PhysicsWorld() {
  rt_.RemoveSystem(this);
  for (auto& s : impl_->colliders)
    if (s) s->collider->slot_ = nullptr;
  for (auto& b : impl_->bodies)
    if (b->body) b->body->slot_ = nullptr;
}

// --- who takes part ---

void PhysicsWorld::AddCollider(Collider* c) {
  if (c->slot_) return;
  auto slot = std::make_unique<ColliderSlot>();
  slot->collider = c;
  slot->owner = impl_.get();
  slot->order = c->InstanceId();
  slot->reads_source = c->HasSource();
  slot->tag.single = slot.get();
  c->slot_ = slot.get();
  slot->index = impl_->colliders.size();
  impl_->colliders.push_back(std::move(slot));
  impl_->members.emplace(c, Impl::Member::Collider);
  impl_->watches_dirty = impl_->sim_dirty = true;
}

void PhysicsWorld::RemoveCollider(Collider* c) {
  ColliderSlot* s = c->slot_;
  if (!s) return;
  impl_->LeaveSimulation(*s);
  impl_->Unplace(*s);
  c->slot_ = nullptr;
  impl_->members.erase(c);
  impl_->colliders[s->index].reset();
  ++impl_->collider_holes;
  impl_->watches_dirty = impl_->sim_dirty = true;
}

void PhysicsWorld::ForgetCollider(const Collider* c) {
  const int id = c->InstanceId();
  auto& ignored = impl_->ignored;
  const auto first = ignored.lower_bound({id, std::numeric_limits<int>::min()});
  auto last = first;
  for (; last != ignored.end() && last->first == id; ++last) ignored.erase({last->second, id});
  ignored.erase(first, last);
}

void PhysicsWorld::AddBody(Rigidbody* b) {
  if (b->slot_) return;
  auto slot = std::make_unique<BodySlot>();
  slot->body = b;
  slot->tag.body = slot.get();
  b->slot_ = slot.get();
  impl_->bodies.push_back(std::move(slot));
  impl_->members.emplace(b, Impl::Member::Body);
  impl_->bodies_changed = impl_->sim_dirty = true;
}

void PhysicsWorld::RemoveBody(Rigidbody* b) {
  BodySlot* slot = b->slot_;
  if (!slot) return;
  // Colliders may still name the slot. It stays, marked as gone, until the next sync: that
  // looks every collider's body up again (bodies_changed) and lets go of it, so leaving costs
  // O(1) however many colliders the world holds.
  impl_->DropBody(*slot);
  slot->body = nullptr;
  b->slot_ = nullptr;
  impl_->members.erase(b);
  ++impl_->gone_bodies;
  impl_->bodies_changed = impl_->sim_dirty = true;
}

std::vector<std::unique_ptr<BodySlot>> PhysicsWorld::Impl::TakeGoneBodies() {
  std::vector<std::unique_ptr<BodySlot>> gone;
  if (gone_bodies == 0) return gone;
  gone.reserve(gone_bodies);
  std::size_t kept = 0;
  for (auto& b : bodies) {
    if (b->body)
      bodies[kept++] = std::move(b);
    else
      gone.push_back(std::move(b));
  }
  bodies.resize(kept);
  gone_bodies = 0;
  return gone;
}

void PhysicsWorld::AddJoint(SpringJoint* j) {
  if (std::find(impl_->joints.begin(), impl_->joints.end(), j) == impl_->joints.end()) impl_->joints.push_back(j);
}

void PhysicsWorld::RemoveJoint(SpringJoint* j) { std::erase(impl_->joints, j); }

Rigidbody* PhysicsWorld::FindBody(const Collider& c) const {
  for (const Object* o = &c.GetObject(); o; o = o->Parent())
    for (Component* comp : o->Components())
      if (auto* rb = dynamic_cast<Rigidbody*>(comp); rb && rb->slot_) return rb;
  return nullptr;
}

Rigidbody* PhysicsWorld::PlacedBody(const ColliderSlot& s) const {
  // The sync's lookup holds while no body joined or left and the parents stayed.
  if (impl_->bodies_changed || s.parents_changed) return FindBody(*s.collider);
  return s.body ? s.body->body : nullptr;
}

void PhysicsWorld::IgnoreCollision(Collider* a, Collider* b, bool ignore) {
  if (!Check(a && b, "IgnoreCollision needs two colliders")) return;
  const int ia = a->InstanceId(), ib = b->InstanceId();
  for (const std::pair<int, int>& key : {std::pair(ia, ib), std::pair(ib, ia)}) {
    if (ignore)
      impl_->ignored.insert(key);
    else
      impl_->ignored.erase(key);
  }
}

bool PhysicsWorld::IsCollisionIgnored(const Collider* a, const Collider* b) const {
  return a && b && impl_->Ignored(a->InstanceId(), b->InstanceId());
}

// --- placements ---

bool PhysicsWorld::Refresh(Collider& c) {
  ColliderSlot& s = *c.slot_;
  const bool reshaped = s.shape_version != c.shape_version_ || c.SourceChanged();
  if (s.nothing_to_place && !reshaped) return false;
  const bool moved = !ChainCurrent(s);
  if (!moved && !reshaped) return s.placed;
  s.unsynced = true;
  if (moved && CaptureChain(s)) {
    s.parents_changed = true;
    impl_->watches_dirty = true;
  }
  s.shape_version = c.shape_version_;
  // Reading the placement derives the world values of the object and of its parents: not
  // for a collider that has nothing to place (an unplaced one takes its scale and a new
  // shape afresh when it is placed again).
  s.nothing_to_place = !c.PrepareShape();
  if (s.nothing_to_place) {
    impl_->Unplace(s);
    // Where it is matters again only once its shape changes: until then it keeps no chain,
    // so no watch looks at its objects for it; the chain taken then tells whether its
    // parents changed. The watches are made again without the chain: until they are, a
    // destroyed object they still name is queued like any other.
    if (!s.chain.empty()) {
      s.chain.clear();
      impl_->watches_dirty = true;
    }
    return false;
  }
  const Placement p = PlacementOf(c.GetObject());
  s.geometry_changed |= reshaped || p.scale != s.scale || !s.placed;
  s.scale = p.scale;
  if (!c.PlaceShape(p)) {
    impl_->Unplace(s);
    return false;
  }
  s.placed = true;
  btDbvtVolume volume = LeafVolume(c.ShapeBounds());
  if (s.leaf)
    impl_->tree.update(s.leaf, volume);
  else
    s.leaf = impl_->tree.insert(volume, &s);
  impl_->tree_changed = true;
  return true;
}

PhysicsWorld::Impl::WatchIndexSlot& PhysicsWorld::Impl::IndexSlot(const Object* o) {
  const int bits = std::countr_zero(watch_index.size());
  const std::size_t mask = watch_index.size() - 1;
  std::size_t at = (reinterpret_cast<std::uintptr_t>(o) * 0x9E3779B97F4A7C15ull) >> (64 - bits);
  while (watch_index[at].object && watch_index[at].object != o) at = (at + 1) & mask;
  return watch_index[at];
}

void PhysicsWorld::Impl::BuildWatches() {
  watches.clear();
  watch_of.assign(colliders.size(), -1);
  sourced.clear();
  // Objects to their watches: open addressing in a power-of-two table at least twice the
  // links, so a probe ends within a few slots; the table's storage is kept between builds.
  std::size_t links = 0;
  for (const auto& s : colliders) links += s->chain.size();
  int bits = 4;
  while ((std::size_t{1} << bits) < 2 * links) ++bits;
  watch_index.assign(std::size_t{1} << bits, WatchIndexSlot{});
  for (std::size_t i = 0; i < colliders.size(); ++i) {
    ColliderSlot& s = *colliders[i];
    int up = -1;
    for (auto l = s.chain.rbegin(); l != s.chain.rend(); ++l) {
      WatchIndexSlot& slot = IndexSlot(l->object);
      if (!slot.object) {
        slot = WatchIndexSlot{l->object, static_cast<int>(watches.size())};
        watches.push_back(detail::Watch{*l, up});
      } else if (!SameLink(watches[slot.watch].seen, *l) || watches[slot.watch].up != up) {
        // Placed at another moment than the colliders that share this object: placed again.
        stale.push_back(&s);
      }
      up = slot.watch;
    }
    watch_of[i] = up;
    if (s.reads_source) sourced.push_back(&s);
  }
  watches_dirty = false;
}

void PhysicsWorld::Impl::Tidy() {
  if (collider_holes > 0) {
    std::erase(colliders, nullptr);
    for (std::size_t i = 0; i < colliders.size(); ++i) colliders[i]->index = i;
    collider_holes = 0;
    watches_dirty = true;
  }
  if (gone_objects.empty()) return;
  const std::unordered_set<const Object*> gone(gone_objects.begin(), gone_objects.end());
  gone_objects.clear();
  for (auto& s : colliders)
    for (const detail::ChainLink& l : s->chain)
      if (gone.count(l.object)) {
        s->chain.clear();
        watches_dirty = true;
        break;
      }
}

void PhysicsWorld::RefreshPlacements() {
  Impl& impl = *impl_;
  impl.Tidy();
  impl.stale.clear();
  // New watches come from the chains, which may be older than the objects.
  const bool rebuilt = impl.watches_dirty;
  if (rebuilt) {
    for (auto& s : impl.colliders)
      if (s->chain.empty()) Refresh(*s->collider);
    impl.BuildWatches();
  }
  // The common case, nothing moved, costs this one pass over the distinct objects, and
  // nothing at all when no transform changed anywhere since the last pass.
  const std::uint64_t changes = TransformChanges();
  const bool unchanged = !rebuilt && impl.watched_changes == changes;
  impl.watched_changes = changes;
  // moved[j + 1] for watch j; moved[0] stands above the roots and stays 0, so the pass
  // needs no branch for them. Every collider below a moved object is placed again before
  // anything can move (below), so its watch takes the object as it is now.
  impl.moved.resize(impl.watches.size() + 1);
  std::uint8_t* const moved = impl.moved.data();
  moved[0] = 0;
  std::uint8_t any_moved = 0;
  if (!unchanged) {
    detail::Watch* const watches = impl.watches.data();
    const std::size_t n = impl.watches.size();
    // The objects before the first that moved have nothing to pass on: a look at each stamp,
    // which is the whole pass when none of them moved.
    std::size_t first = 0;
    while (first < n && StillAsSeen(watches[first].seen)) ++first;
    std::fill(moved + 1, moved + 1 + first, std::uint8_t{0});
    for (std::size_t j = first; j < n; ++j) {
      detail::Watch& w = watches[j];
      const std::uint8_t m = moved[w.up + 1] | static_cast<std::uint8_t>(!StillAsSeen(w.seen));
      moved[j + 1] = m;
      any_moved |= m;
      if (!m) continue;
      const Object* o = w.seen.object;
      if (o->Parent() != w.seen.parent) impl.watches_dirty = true;
      w.seen = LinkOf(o);
    }
  }
  if (any_moved)
    for (std::size_t i = 0; i < impl.colliders.size(); ++i)
      if (moved[impl.watch_of[i] + 1]) impl.stale.push_back(impl.colliders[i].get());
  if (std::exchange(impl.shapes_stale, false))
    for (auto& s : impl.colliders)
      if (s->shape_version != s->collider->shape_version_) impl.stale.push_back(s.get());
  // A mesh collider's source changes only when a mesh is edited or destroyed: while no mesh
  // anywhere changed since the last look, none of them is asked.
  const std::uint64_t mesh_changes = Mesh::Changes();
  if (rebuilt || impl.mesh_changes != mesh_changes) {
    impl.mesh_changes = mesh_changes;
    for (ColliderSlot* s : impl.sourced)
      if (s->collider->SourceChanged()) impl.stale.push_back(s);
  }
  for (ColliderSlot* s : impl.stale) Refresh(*s->collider);
}

void PhysicsWorld::OnEntityDestroyed(const Entity& entity) {
  // Every entity of the runtime comes by here, most of them neither objects nor physics
  // components: what it is comes from its kind tag, then a lookup, not casts tried in turn.
  if (entity.IsObject()) {
    // No chain may keep pointing at a destroyed object (a collider moved away from it since
    // it was placed): such chains are taken afresh by the next placement pass, and so are the
    // watches made from them. Until then only Refresh reads chains, and it follows live
    // parents alone.
    if (impl_->colliders.size() == impl_->collider_holes) return;
    const auto* object = static_cast<const Object*>(&entity);
    // While the watches match the chains, an object no chain names is not among them: the
    // objects of a scene torn down go by without a look at every chain for each.
    if (impl_->watches_dirty || impl_->IndexSlot(object).object) impl_->gone_objects.push_back(object);
    return;
  }
  if (!entity.IsComponent()) {
    // A mesh destroyed in the middle of a teardown is freed, and counted as changed, only as
    // the teardown ends; its colliders read it as gone at once, so they are asked again now.
    if (dynamic_cast<const Mesh*>(&entity)) impl_->mesh_changes = ~std::uint64_t{0};
    return;
  }
  // A collider or body freed without its disable hook (a killed runtime runs no hooks) must
  // leave the world's lists with it, or the world would touch it after it is gone.
  const auto member = impl_->members.find(&entity);
  if (member == impl_->members.end()) return;
  if (member->second == Impl::Member::Collider)
    RemoveCollider(const_cast<Collider*>(static_cast<const Collider*>(&entity)));
  else
    RemoveBody(const_cast<Rigidbody*>(static_cast<const Rigidbody*>(&entity)));
}

// --- queries ---

namespace {

// The segment Bullet's tree walks for a ray: the ray up to where it leaves the root's box.
struct TreeSegment {
  btVector3 from;
  btVector3 inverse;
  unsigned signs[3];
  float length;

  // Bullet's own test of one node's box, as its ray walk makes it. A box within another
  // passes only if the outer one does (the slab bounds only widen), so a leaf that passes
  // here is one the walk from the root reaches.
  bool Meets(const btDbvtVolume& box) const {
    btVector3 bounds[2] = {box.Mins(), box.Maxs()};
    btScalar t_min = 1.0f;
    return btRayAabb2(from, inverse, signs, bounds, t_min, 0.0f, length);
  }
};

// False when the ray misses the tree. Inlined: every query takes it.
[[gnu::always_inline]] inline bool SegmentThrough(const btDbvtNode* root, const Ray& ray, float max_distance,
                                                  TreeSegment& s) {
  if (!root) return false;
  float t_in, t_out;
  if (!shapes::RaySpanInBox(ray.origin, ray.direction, detail::ToVec(root->volume.Mins()),
                            detail::ToVec(root->volume.Maxs()), t_in, t_out))
    return false;
  s.length = std::min(max_distance, t_out + 1.0f);
  for (int i = 0; i < 3; ++i) {
    s.inverse[i] = ray.direction[i] == 0.0f ? btScalar(BT_LARGE_FLOAT) : 1.0f / ray.direction[i];
    s.signs[i] = s.inverse[i] < 0.0f;
  }
  s.from = ToBt(ray.origin);
  return true;
}

// By distance, then collider creation order.
[[gnu::always_inline]] inline std::vector<RaycastHit> ByDistance(std::vector<std::pair<int, RaycastHit>>& found) {
  std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
    return a.second.distance != b.second.distance ? a.second.distance < b.second.distance : a.first < b.first;
  });
  std::vector<RaycastHit> out;
  out.reserve(found.size());
  for (auto& f : found) out.push_back(std::move(f.second));
  return out;
}

}  // namespace

template <class F>
void PhysicsWorld::VisitRay(const Ray& ray, float max_distance, unsigned mask, F&& visit) {
  if (ray.direction == Vec3(0.0f) || !(max_distance >= 0.0f)) return;
  RefreshPlacements();
  if (mask == 0) return;
  const btDbvtNode* root = impl_->tree.m_root;
  TreeSegment segment;
  if (!SegmentThrough(root, ray, max_distance, segment)) return;
  LeafVisitor visitor(visit);
  const btVector3 zero(0, 0, 0);
  impl_->tree.rayTestInternal(root, segment.from, ToBt(ray.GetPoint(segment.length)), segment.inverse, segment.signs,
                              segment.length, zero, zero, impl_->stack, visitor);
}

std::optional<RaycastHit> PhysicsWorld::Raycast(const Ray& ray, float max_distance, unsigned mask) {
  std::optional<RaycastHit> best;
  const ColliderSlot* best_slot = nullptr;
  VisitRay(ray, max_distance, mask, [&](ColliderSlot& s) {
    if (!InMask(*s.collider, mask)) return;
    RaycastHit hit;
    const float limit = best ? best->distance : max_distance;
    if (!s.collider->RayTest(ray, limit, hit)) return;
    if (best && (hit.distance > best->distance || (hit.distance == best->distance && s.order > best_slot->order))) return;
    best = hit;
    best_slot = &s;
  });
  if (best) FillRefs(*best_slot->collider, *best, PlacedBody(*best_slot));
  return best;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Ray& ray, float max_distance, unsigned mask) {
  std::vector<std::pair<int, RaycastHit>> found;
  VisitRay(ray, max_distance, mask, [&](ColliderSlot& s) {
    RaycastHit hit;
    if (InMask(*s.collider, mask) && s.collider->RayTest(ray, max_distance, hit)) {
      FillRefs(*s.collider, hit, PlacedBody(s));
      found.emplace_back(s.order, std::move(hit));
    }
  });
  return ByDistance(found);
}

std::vector<RaycastHit> PhysicsWorld::RaycastAllOn(const Object& object, const Ray& ray, float max_distance,
                                                   unsigned mask) {
  std::vector<std::pair<int, RaycastHit>> found;
  if (ray.direction == Vec3(0.0f) || !(max_distance >= 0.0f)) return {};
  RefreshPlacements();
  TreeSegment segment;
  if (!SegmentThrough(impl_->tree.m_root, ray, max_distance, segment)) return {};
  // The leaves the tree walk would reach, of this object's colliders only.
  for (Collider* collider : object.GetComponents<Collider>()) {
    ColliderSlot* s = collider->slot_;
    if (!s || s->owner != impl_.get() || !s->leaf || !segment.Meets(s->leaf->volume)) continue;
    RaycastHit hit;
    if (InMask(*collider, mask) && collider->RayTest(ray, max_distance, hit)) {
      FillRefs(*collider, hit, PlacedBody(*s));
      found.emplace_back(s->order, std::move(hit));
    }
  }
  return ByDistance(found);
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(Vec3 centre, float radius, unsigned mask) {
  std::vector<Collider*> out;
  if (!(radius >= 0.0f)) return out;
  RefreshPlacements();
  if (!impl_->tree.m_root) return out;
  struct Found {
    float distance;
    int order;
    Collider* collider;
  };
  std::vector<Found> found;
  LeafVisitor visitor([&](ColliderSlot& s) {
    if (!InMask(*s.collider, mask)) return;
    const float d = s.collider->DistanceTo(centre, radius);
    if (d <= radius) found.push_back({d, s.order, s.collider});
  });
  impl_->tree.collideTVNoStackAlloc(impl_->tree.m_root, btDbvtVolume::FromCR(ToBt(centre), radius), impl_->stack,
                                    visitor);
  std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
    return a.distance != b.distance ? a.distance < b.distance : a.order < b.order;
  });
  for (const Found& f : found) out.push_back(f.collider);
  return out;
}

}  // namespace eng
