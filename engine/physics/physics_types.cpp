/*
 * Adds the 3D and 2D colliders, the rigid body and the spring joint to the given registry; a new
 * physics component needs its own line here to be included.
 */
#include "engine/physics/physics_types.h"

#include "engine/physics/collider_2d.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/physics/spring_joint.h"

namespace eng {

void RegisterPhysicsTypes(TypeRegistry& types) {
  types.Add<BoxCollider>();
  types.Add<SphereCollider>();
  types.Add<CapsuleCollider>();
  types.Add<MeshCollider>();
  types.Add<BoxCollider2D>();
  types.Add<CircleCollider2D>();
  types.Add<PolygonCollider2D>();
  types.Add<Rigidbody>();
  types.Add<SpringJoint>();
}

}  // namespace eng
