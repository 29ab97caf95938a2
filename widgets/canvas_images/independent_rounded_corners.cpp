/*
 * Replaces a graphic's mesh with a triangle fan whose outline has a separate arc at each corner.
 * ModifyMesh reads the extents and the colour from the incoming vertices before it clears them,
 * then writes a centre vertex and the rim around it. Refresh marks the graphic's vertices dirty,
 * so new radii show after a rebuild.
 */
#include "widgets/canvas_images/independent_rounded_corners.h"

#include <algorithm>
#include <cmath>
#include <numbers>

void IndependentRoundedCorners::Describe(eng::TypeBuilder<IndependentRoundedCorners>& b) {
  b.Field("r", &IndependentRoundedCorners::r);
}

void IndependentRoundedCorners::Refresh() {
  if (eng::Graphic* g = GetObject().GetComponent<eng::Graphic>()) g->SetVerticesDirty();
}

void IndependentRoundedCorners::ModifyMesh(eng::UiMesh& mesh) {
  if (mesh.vertices.empty()) return;
  // The mesh's own extent in position and texture space; the outline maps between the two.
  eng::Vec2 p0(mesh.vertices[0].position), p1 = p0, t0 = mesh.vertices[0].uv, t1 = t0;
  for (const eng::UiVertex& v : mesh.vertices) {
    p0 = glm::min(p0, eng::Vec2(v.position));
    p1 = glm::max(p1, eng::Vec2(v.position));
    t0 = glm::min(t0, v.uv);
    t1 = glm::max(t1, v.uv);
  }
  const eng::Vec2 size = p1 - p0;
  // A flat mesh stays as it came, because add divides by size.
  if (!(size.x > 0.0f) || !(size.y > 0.0f)) return;
  const eng::Color colour = mesh.vertices[0].color;
  const float limit = std::min(size.x, size.y) / 2;
  auto radius = [&](float v) { return std::clamp(v, 0.0f, limit); };
  auto add = [&](eng::Vec2 p) {
    const eng::Vec2 uv = t0 + (p - p0) / size * (t1 - t0);
    mesh.AddVertex(eng::Vec3(p, 0.0f), colour, uv);
  };
  mesh.Clear();
  add((p0 + p1) * 0.5f);
  // Corners anticlockwise from the top right, each arc turning a quarter from its start angle.
  const struct {
    float radius;
    eng::Vec2 corner, inward;
  } corners[4] = {
      {radius(r.y), p1, eng::Vec2(-1, -1)},
      {radius(r.x), eng::Vec2(p0.x, p1.y), eng::Vec2(1, -1)},
      {radius(r.w), p0, eng::Vec2(1, 1)},
      {radius(r.z), eng::Vec2(p1.x, p0.y), eng::Vec2(-1, 1)},
  };
  const float step = (std::numbers::pi_v<float> / 2) / float(kTrianglesPerCorner);
  for (int c = 0; c < 4; ++c) {
    const eng::Vec2 centre = corners[c].corner + corners[c].inward * corners[c].radius;
    // A zero radius needs one rim vertex, the corner itself, instead of eleven on the same spot.
    const int n = corners[c].radius > 0.0f ? kTrianglesPerCorner : 0;
    for (int k = 0; k <= n; ++k) {
      // Corner c starts c quarter turns on: c = 1, k = 0 is ten steps, or 90 degrees.
      const float a = step * float(c * kTrianglesPerCorner + k);
      add(centre + corners[c].radius * eng::Vec2(std::cos(a), std::sin(a)));
    }
  }
  const auto rim = static_cast<std::uint32_t>(mesh.vertices.size() - 1);
  // Vertex 0 is the centre, so the last rim vertex closes the fan by joining back to 1.
  for (std::uint32_t i = 1; i <= rim; ++i) mesh.AddTriangle(0, i == rim ? 1 : i + 1, i);
}
