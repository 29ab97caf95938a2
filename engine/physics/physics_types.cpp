#include "engine/physics/physics_types.h"

#include "engine/physics/mesh_collider.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/physics/spring_joint.h"

namespace eng {

void RegisterPhysicsTypes(TypeRegistry& types) {
  types.Add<BoxCollider>();
  types.Add<SphereCollider>();
  types.Add<CapsuleCollider>();
  types.Add<MeshCollider>();
  types.Add<Rigidbody>();
  types.Add<SpringJoint>();
}

}  // namespace eng
