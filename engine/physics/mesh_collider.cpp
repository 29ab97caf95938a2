/*
 * Gives a mesh a collision shape, either its own triangles or its convex hull. PlaceShape copies
 * the mesh into a Geometry in local units, reuses that copy until the mesh's id or version
 * changes, and stores the placement and world box. Ray, distance and simulation calls read these
 * stored values, so they need a PlaceShape that returned true first. Rays are tested in local
 * space, while distances are measured in world space. A simulation shape may share the Geometry
 * and so can keep it alive after the collider has moved on to a newer one.
 */
#include "engine/physics/mesh_collider.h"

#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btTriangleCallback.h>
#include <LinearMath/btConvexHullComputer.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/math/vector.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/shape_geometry.h"
#include "engine/render/mesh_filter.h"

namespace eng {

using detail::ToBt;
using detail::ToVec;

struct MeshCollider::Geometry {
  EntityId mesh;
  // Together with `mesh` this identifies the source of the copy; SourceChanged compares both.
  std::uint64_t version = 0;
  std::vector<Vec3> vertices;
  std::vector<int> indices;  // only triangles whose indices are all in range
  std::vector<Vec2> uv;      // empty when the mesh has none
  Bounds bounds;
  // The triangles, for culling rays and overlaps (none when there are no triangles).
  std::unique_ptr<btTriangleIndexVertexArray> arrays;
  // Points into `arrays`, which points into `vertices` and `indices`. Members are destroyed in
  // reverse order, so this declaration order lets the tree go before the data it reads.
  std::unique_ptr<btBvhTriangleMeshShape> bvh;
  // The convex hull, made on first need.
  bool hull_made = false;
  std::vector<Vec3> hull_points;
  std::vector<Vec4> hull_planes;    // n . x <= w inside
  std::vector<int> hull_triangles;  // the faces as fans, for distances

  bool HasTriangles() const { return bvh != nullptr; }
  void MakeHull();
};

namespace {

// The triangle tree is built even for a convex collider, so switching convex off later needs no
// rebuild. The hull waits for MakeHull.
std::shared_ptr<MeshCollider::Geometry> BuildGeometry(const Mesh& mesh) {
  auto g = std::make_shared<MeshCollider::Geometry>();
  const MeshData& d = mesh.Data();
  g->mesh = mesh.Id();
  g->version = mesh.Version();
  g->vertices = d.vertices;
  // Taken only when there is one uv per vertex, so any index valid for `vertices` is valid for
  // `uv` too.
  if (d.uv.size() == d.vertices.size()) g->uv = d.uv;
  const int n = static_cast<int>(d.vertices.size());
  // One or two left-over indices at the end are ignored: 7 indices give two triangles.
  for (std::size_t k = 0; k + 2 < d.triangles.size(); k += 3) {
    const int a = d.triangles[k], b = d.triangles[k + 1], c = d.triangles[k + 2];
    if (a >= 0 && b >= 0 && c >= 0 && a < n && b < n && c < n) g->indices.insert(g->indices.end(), {a, b, c});
  }
  if (!g->vertices.empty()) {
    Vec3 lo = g->vertices[0], hi = lo;
    for (Vec3 v : g->vertices) lo = glm::min(lo, v), hi = glm::max(hi, v);
    g->bounds = Bounds::FromMinMax(lo, hi);
  }
  // Bullet keeps pointers to the vertex and index data rather than copies, so neither vector may
  // be resized or reassigned from here on.
  if (!g->indices.empty()) {
    static_assert(sizeof(Vec3) == 3 * sizeof(btScalar), "vertices are handed to Bullet as they are");
    g->arrays = std::make_unique<btTriangleIndexVertexArray>(
        static_cast<int>(g->indices.size() / 3), g->indices.data(), 3 * static_cast<int>(sizeof(int)),
        static_cast<int>(g->vertices.size()), reinterpret_cast<btScalar*>(g->vertices.data()),
        static_cast<int>(sizeof(Vec3)));
    g->bvh = std::make_unique<btBvhTriangleMeshShape>(g->arrays.get(), true);
  }
  return g;
}

// Visits the triangles Bullet's tree finds near a ray or a box.
template <class F>
struct TriangleVisitor : btTriangleCallback {
  explicit TriangleVisitor(F f) : visit(std::move(f)) {}
  // The index alone is enough: the callers read the corners from their own arrays, and there is a
  // single mesh part.
  void processTriangle(btVector3*, int, int triangle_index) override { visit(triangle_index); }
  F visit;
};
template <class F>
TriangleVisitor(F) -> TriangleVisitor<F>;

}  // namespace

// Works from all vertices, including those no triangle uses, so a mesh without triangles can still
// have a hull. With fewer than three points, or no usable face, `hull_planes` stays empty and
// PlaceShape rejects a convex collider.
void MeshCollider::Geometry::MakeHull() {
  // Set before the early returns, so a mesh that yields no hull is not tried again.
  hull_made = true;
  if (vertices.size() < 3) return;
  btConvexHullComputer hc;
  hc.compute(&vertices[0].x, static_cast<int>(sizeof(Vec3)), static_cast<int>(vertices.size()), 0, 0);
  for (int i = 0; i < hc.vertices.size(); ++i) hull_points.push_back(ToVec(hc.vertices[i]));
  if (hull_points.size() < 3) return hull_points.clear();
  Vec3 centroid(0.0f);
  for (Vec3 p : hull_points) centroid += p;
  centroid /= static_cast<float>(hull_points.size());
  for (int f = 0; f < hc.faces.size(); ++f) {
    std::vector<int> poly;
    const btConvexHullComputer::Edge* first = &hc.edges[hc.faces[f]];
    const btConvexHullComputer::Edge* e = first;
    // Follows the edge loop of one face until it is back at the first edge, collecting the corners
    // in order.
    do {
      poly.push_back(e->getTargetVertex());
      e = e->getNextEdgeOfFace();
    } while (e != first);
    // Newell's normal, turned to point away from the centroid (a flat hull keeps both faces).
    Vec3 n(0.0f);
    for (std::size_t i = 0; i < poly.size(); ++i) {
      const Vec3 a = hull_points[poly[i]], b = hull_points[poly[(i + 1) % poly.size()]];
      n += Vec3((a.y - b.y) * (a.z + b.z), (a.z - b.z) * (a.x + b.x), (a.x - b.x) * (a.y + b.y));
    }
    n = Normalize(n);
    // A face without area has no direction to build a plane from.
    if (n == Vec3(0.0f)) continue;
    float w = Dot(n, hull_points[poly[0]]);
    if (Dot(n, centroid) > w) n = -n, w = -w;
    hull_planes.emplace_back(n, w);
    // A five-cornered face 0..4 becomes (0,1,2), (0,2,3) and (0,3,4).
    for (std::size_t i = 1; i + 1 < poly.size(); ++i) hull_triangles.insert(hull_triangles.end(), {poly[0], poly[i], poly[i + 1]});
  }
}

void MeshCollider::Describe(TypeBuilder<MeshCollider>& b) { b.Field("convex", &MeshCollider::convex_); }

void MeshCollider::SetSharedMesh(Mesh* mesh) {
  if (mesh_ == mesh) return;
  mesh_ = mesh;
  ShapeChanged();
}

void MeshCollider::SetConvex(bool convex) {
  if (convex == convex_) return;
  convex_ = convex;
  ShapeChanged();
}

void MeshCollider::OnCreate() {
  if (mesh_.IsNull())
    if (auto* filter = GetObject().GetComponent<MeshFilter>()) mesh_ = filter->SharedMesh();
}

bool MeshCollider::SourceChanged() const {
  const Mesh* m = mesh_.Get();
  // Without a mesh, a leftover copy counts as a change; once PrepareShape or PlaceShape has
  // dropped it, the answer is false until a mesh is set again.
  if (!m) return geometry_ != nullptr;
  return !geometry_ || geometry_->mesh != m->Id() || geometry_->version != m->Version();
}

bool MeshCollider::PrepareShape() {
  if (mesh_.Get()) return true;
  geometry_.reset();
  return false;
}

bool MeshCollider::PlaceShape(const Placement& p) {
  const Mesh* m = mesh_.Get();
  if (!m) {
    geometry_.reset();
    return false;
  }
  if (SourceChanged()) geometry_ = BuildGeometry(*m);
  // Must follow the rebuild, since a new Geometry starts without a hull.
  if (convex_ && !geometry_->hull_made) geometry_->MakeHull();
  if (convex_ ? geometry_->hull_planes.empty() : !geometry_->HasTriangles()) return false;
  // ToLocal, ToWorldNormal and DistanceTo divide by each scale component.
  if (p.scale.x == 0.0f || p.scale.y == 0.0f || p.scale.z == 0.0f) return false;
  placement_ = p;
  const Bounds& b = geometry_->bounds;
  Vec3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
  // The bits of i pick the corner's signs: i = 5 gives (+, -, +). Taking the min and max of all
  // eight corners keeps the box right under rotation and negative scale.
  for (int i = 0; i < 8; ++i) {
    const Vec3 corner = b.center + b.extents * Vec3(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1);
    const Vec3 w = p.ToWorld(corner);
    lo = glm::min(lo, w), hi = glm::max(hi, w);
  }
  bounds_ = Bounds::FromMinMax(lo, hi);
  return true;
}

Bounds MeshCollider::ShapeBounds() const { return bounds_; }

// The direction is deliberately not normalised, so t means the same distance in local and world
// space. At scale 2, a ray from x = -10 along +x becomes o = -5, d = 0.5; t = 8 gives local -1,
// which is world -2.
void MeshCollider::ToLocal(const Ray& ray, Vec3& o, Vec3& d) const {
  const Quat inv = glm::conjugate(placement_.rotation);
  o = (inv * (ray.origin - placement_.position)) / placement_.scale;
  d = (inv * ray.direction) / placement_.scale;
}

Vec3 MeshCollider::ToWorldNormal(Vec3 local) const {
  // Normals map by the inverse transpose, which for rotation and scale divides by the scale.
  return Normalize(placement_.rotation * (local / placement_.scale));
}

bool MeshCollider::RayTest(const Ray& ray, float max_distance, RaycastHit& hit) const {
  Vec3 o, d;
  ToLocal(ray, o, d);
  const Geometry& g = *geometry_;
  float t = 0.0f;
  Vec3 n(0.0f);
  if (convex_) {
    if (!shapes::RayConvex(o, d, g.hull_planes, max_distance, t, n)) return false;
    hit.distance = t;
    hit.point = ray.GetPoint(t);
    hit.normal = ToWorldNormal(n);
    return true;
  }
  // The tree is walked along the part of the ray inside the mesh's box.
  const Vec3 pad = g.bounds.extents * 1e-4f + Vec3(1e-5f);
  float t_in, t_out;
  // The padding gives a flat mesh's box some thickness, so rounding does not make rays miss it.
  if (!shapes::RaySpanInBox(o, d, g.bounds.Min() - pad, g.bounds.Max() + pad, t_in, t_out)) return false;
  // Clipping to the box also keeps the segment given to Bullet short when `max_distance` is huge.
  const float t0 = std::max(t_in, 0.0f), t1 = std::min(t_out, max_distance);
  if (t0 > t1) return false;
  float best = t1;
  int best_index = -1;
  Vec3 best_bary(0.0f);
  TriangleVisitor visitor([&](int tri) {
    const int* idx = &g.indices[3 * tri];
    float tt;
    Vec3 bary;
    if (!shapes::RayTriangle(o, d, g.vertices[idx[0]], g.vertices[idx[1]], g.vertices[idx[2]], best, tt, bary)) return;
    // The first hit is accepted even at exactly t1. On equal distances the lower index wins, so
    // the result does not depend on the order in which the tree is walked.
    if (tt < best || best_index < 0 || (tt == best && tri < best_index)) best = tt, best_index = tri, best_bary = bary;
  });
  g.bvh->performRaycast(&visitor, ToBt(o + d * t0), ToBt(o + d * t1));
  if (best_index < 0) return false;
  const int* idx = &g.indices[3 * best_index];
  const Vec3 a = g.vertices[idx[0]], b = g.vertices[idx[1]], c = g.vertices[idx[2]];
  hit.distance = best;
  hit.point = ray.GetPoint(best);
  hit.normal = ToWorldNormal(Cross(b - a, c - a));
  hit.barycentric = best_bary;
  hit.triangle_index = best_index;
  if (!g.uv.empty())
    hit.texture_coord = g.uv[idx[0]] * best_bary.x + g.uv[idx[1]] * best_bary.y + g.uv[idx[2]] * best_bary.z;
  return true;
}

float MeshCollider::DistanceTo(Vec3 point, float limit) const {
  const Geometry& g = *geometry_;
  float best = std::numeric_limits<float>::max();
  auto triangle = [&](const std::vector<Vec3>& pts, const int* idx) {
    // Corners go to world space before measuring, because an uneven scale would distort a distance
    // taken in local units.
    const Vec3 a = placement_.ToWorld(pts[idx[0]]), b = placement_.ToWorld(pts[idx[1]]),
               c = placement_.ToWorld(pts[idx[2]]);
    best = std::min(best, Distance(point, shapes::ClosestPointOnTriangle(point, a, b, c)));
  };
  if (convex_) {
    const Vec3 local = (glm::conjugate(placement_.rotation) * (point - placement_.position)) / placement_.scale;
    bool inside = true;
    // The point is inside when it lies behind every hull plane; being on a plane counts as inside.
    for (const Vec4& pl : g.hull_planes) inside &= Dot(Vec3(pl), local) <= pl.w;
    if (inside) return 0.0f;
    for (std::size_t k = 0; k + 2 < g.hull_triangles.size(); k += 3) triangle(g.hull_points, &g.hull_triangles[k]);
    return best;
  }
  // Only triangles whose boxes come within `limit` can matter.
  const Vec3 local = (glm::conjugate(placement_.rotation) * (point - placement_.position)) / placement_.scale;
  // Half-size of a local box that holds the world sphere of radius `limit`: limit 1 at scale (2,
  // 1, 0.5) gives (0.5, 1, 2). The absolute value keeps it positive for mirrored scales.
  const Vec3 reach = Vec3(limit) / glm::abs(placement_.scale);
  TriangleVisitor visitor([&](int tri) { triangle(g.vertices, &g.indices[3 * tri]); });
  g.bvh->processAllTriangles(&visitor, ToBt(local - reach), ToBt(local + reach));
  // Stays at the largest float when no triangle was visited, which tells the caller only that the
  // distance exceeds `limit`.
  return best;
}

SimShape MeshCollider::MakeSimShape(bool on_moving_body) const {
  SimShape s;
  const Vec3 scale = placement_.scale;
  // Volume of the scaled bounding box, not of the mesh itself. The floor on each side keeps a flat
  // mesh above zero: 2 x 0 x 3 at scale 1 gives 6e-9.
  s.volume = std::abs(scale.x * scale.y * scale.z) * std::max(1e-9f, geometry_->bounds.Size().x) *
             std::max(1e-9f, geometry_->bounds.Size().y) * std::max(1e-9f, geometry_->bounds.Size().z);
  if (!convex_ && !on_moving_body) {
    // The scaled shape only borrows the tree, so `keep_alive` holds the Geometry for as long as
    // the simulation uses it.
    s.shape = std::make_unique<btScaledBvhTriangleMeshShape>(geometry_->bvh.get(), ToBt(scale));
    s.keep_alive = geometry_;
    return s;
  }
  if (!convex_ && !warned_hull_) {
    warned_hull_ = true;
    GetRuntime().GetLog().Write(LogLevel::Warning,
                                "a MeshCollider that is not convex collides as its convex hull on a moving Rigidbody",
                                GetName());
  }
  if (!geometry_->hull_made) geometry_->MakeHull();
  auto hull = std::make_unique<btConvexHullShape>();
  // Scale is baked into the points because SimFrame passes on position and rotation only. `false`
  // puts off the bounds update, so the single recalcLocalAabb after the loop is required.
  for (Vec3 p : geometry_->hull_points) hull->addPoint(ToBt(p * scale), false);
  // A hull without points gets one at the origin, so the shape is never empty.
  if (geometry_->hull_points.empty()) hull->addPoint(btVector3(0, 0, 0), false);
  hull->recalcLocalAabb();
  // Bullet's hull margin lies outside the hull: keep it thin.
  hull->setMargin(0.005f);
  s.shape = std::move(hull);
  return s;
}

void MeshCollider::SimFrame(Vec3& position, Quat& rotation) const {
  position = placement_.position;
  rotation = placement_.rotation;
}

}  // namespace eng
