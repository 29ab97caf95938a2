#pragma once
// A collider made of a mesh. Not convex: the mesh's triangles, hit by rays from their
// front only, with the hit's texture coordinate; it collides as a hollow surface, so a
// dynamic body carrying one collides with its convex hull instead. Convex: the convex hull
// of the mesh's vertices, a solid.
//
// The mesh is read (readable or not) whenever the mesh or the collider changed, so
// swapping the shared mesh or editing the mesh is seen at the next step or query. A mesh
// collider without a mesh, with fewer than one triangle (three points when convex), or on
// an object with a zero scale component takes no part.

#include <memory>

#include "engine/physics/collider.h"
#include "engine/render/mesh.h"

namespace eng {

class MeshCollider : public Collider {
  ENG_COMPONENT(MeshCollider, Collider)
 public:
  static void Describe(TypeBuilder<MeshCollider>& b);

  Mesh* SharedMesh() const { return mesh_.Get(); }
  void SetSharedMesh(Mesh* mesh);
  bool Convex() const { return convex_; }
  void SetConvex(bool convex);

  struct Geometry;  // what the collider derived from its mesh

 protected:
  // Without a mesh of its own it takes its object's mesh filter's shared mesh.
  void OnCreate() override;

  bool PrepareShape() override;
  bool PlaceShape(const Placement& p) override;
  Bounds ShapeBounds() const override;
  bool RayTest(const Ray& ray, float max_distance, RaycastHit& hit) const override;
  float DistanceTo(Vec3 point, float limit) const override;
  SimShape MakeSimShape(bool on_moving_body) const override;
  void SimFrame(Vec3& position, Quat& rotation) const override;
  bool HasSource() const override { return true; }
  bool SourceChanged() const override;

 private:
  // The ray in the mesh's own (unscaled) frame; its parameter stays the world distance.
  void ToLocal(const Ray& ray, Vec3& o, Vec3& d) const;
  Vec3 ToWorldNormal(Vec3 local) const;

  Ref<Mesh> mesh_;
  bool convex_ = false;
  std::shared_ptr<Geometry> geometry_;  // shared with simulation shapes that borrow it
  Placement placement_;
  Bounds bounds_;
  mutable bool warned_hull_ = false;
};

}  // namespace eng
