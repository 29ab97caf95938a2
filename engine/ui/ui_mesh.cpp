/*
 * Turns rectangles into vertices and triangles appended to a mesh, so several shapes can share
 * one. The filled, sliced and tiled builders cut their rectangle into parts and hand each
 * straight-edged part to AddQuad; only the radial fills build a triangle fan instead. A part's uv
 * is cut in the same proportion as its position, so a partial shape shows a piece of the picture
 * instead of squeezing the whole picture in.
 */
#include "engine/ui/ui_mesh.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/log.h"

namespace eng {
namespace {

// Carries a point's relative place in `position` over to `uv`. With x from 0 to 100 and uv x from
// 0.5 to 1, x = 25 gives 0.5 + 0.25 * 0.5 = 0.625. An axis of zero size maps to the start of the
// uv instead of dividing by zero. Points outside are not clamped.
Vec2 MapUv(const Rect& position, const Rect& uv, Vec2 p) {
  Vec2 f((position.width != 0.0f ? (p.x - position.x) / position.width : 0.0f),
         (position.height != 0.0f ? (p.y - position.y) / position.height : 0.0f));
  return Vec2(uv.x + f.x * uv.width, uv.y + f.y * uv.height);
}

// Where a ray from `c` (inside the rectangle or on its edge) at `angle` leaves it.
Vec2 ExitPoint(const Rect& r, Vec2 c, float angle) {
  // Each side the ray heads for gives a distance, and the smallest is where it leaves. Directions
  // within 1e-6 of an axis skip the sides parallel to them. Without that, cos(90 degrees), which
  // is not exactly 0 in floats, could end a ray running along the left edge at once, at distance
  // 0.
  Vec2 d(std::cos(angle), std::sin(angle));
  float t = std::numeric_limits<float>::max();
  if (d.x > 1e-6f) t = std::min(t, (r.XMax() - c.x) / d.x);
  if (d.x < -1e-6f) t = std::min(t, (r.XMin() - c.x) / d.x);
  if (d.y > 1e-6f) t = std::min(t, (r.YMax() - c.y) / d.y);
  if (d.y < -1e-6f) t = std::min(t, (r.YMin() - c.y) / d.y);
  Vec2 p = c + d * t;
  // Rounding in the product can land slightly outside, so the point is pulled back onto the
  // rectangle.
  return Vec2(std::clamp(p.x, r.XMin(), r.XMax()), std::clamp(p.y, r.YMin(), r.YMax()));
}

// Builds a fan about `centre` whose rim is the start point, the corners the sweep passes, and the
// end point. A 360 degree fill at 0.5 starts at the top and passes the top right and bottom right
// corners to the bottom: four rim points, three triangles. `amount` must lie strictly between 0
// and 1, which AddFilledRect ensures.
void AddRadial(UiMesh& mesh, const Rect& r, const Rect& uv, Color color, Vec2 centre, float start_degrees,
               float range_degrees, float amount, bool invert) {
  constexpr float kTwoPi = 2.0f * kPi;
  const float sweep = range_degrees * kDeg2Rad * amount;
  // Normal fills turn clockwise from the start; inverted ones anticlockwise from the far end.
  const float a0 = (invert ? start_degrees - range_degrees : start_degrees) * kDeg2Rad;
  const float sign = invert ? 1.0f : -1.0f;  // angle change per unit of progress
  // Angle travelled from the start in the turning direction, within one turn. fmod keeps the sign,
  // so negatives are raised by a full turn: clockwise from 90 degrees, a corner at 135 gives -45,
  // hence 315.
  auto progress = [&](float a) {
    float p = std::fmod((a - a0) * sign, kTwoPi);
    return p < 0 ? p + kTwoPi : p;
  };
  std::vector<std::pair<float, Vec2>> rim;
  rim.push_back({0.0f, ExitPoint(r, centre, a0)});
  const Vec2 corners[4] = {r.Min(), Vec2(r.XMin(), r.YMax()), r.Max(), Vec2(r.XMax(), r.YMin())};
  for (Vec2 k : corners) {
    Vec2 d = k - centre;
    // A corner that is itself the centre, as in a 90 degree fill, has no direction to measure.
    if (std::abs(d.x) < 1e-6f && std::abs(d.y) < 1e-6f) continue;
    float p = progress(std::atan2(d.y, d.x));
    // Corners at either end of the sweep are left out, since the end points already stand there
    // and would form empty triangles.
    if (p > 1e-6f && p < sweep - 1e-6f) rim.push_back({p, k});
  }
  rim.push_back({sweep, ExitPoint(r, centre, a0 + sign * sweep)});
  // The corners come in a fixed order, not in sweep order. Only they are sorted; the start and end
  // points keep their places.
  std::sort(rim.begin() + 1, rim.end() - 1, [](const auto& a, const auto& b) { return a.first < b.first; });

  const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
  mesh.AddVertex(Vec3(centre, 0.0f), color, MapUv(r, uv, centre));
  for (const auto& [p, point] : rim) mesh.AddVertex(Vec3(point, 0.0f), color, MapUv(r, uv, point));
  // Rim point k is vertex base + 1 + k, so step i joins rim points i - 1 and i to the centre.
  for (std::uint32_t i = 1; i < rim.size(); ++i) {
    // Clockwise rims already wind clockwise; anticlockwise ones are turned round.
    if (invert)
      mesh.AddTriangle(base, base + i + 1, base + i);
    else
      mesh.AddTriangle(base, base + i, base + i + 1);
  }
}

}  // namespace

std::array<Vec3, 4> RectCorners(const Rect& r) {
  return {Vec3(r.XMin(), r.YMin(), 0), Vec3(r.XMin(), r.YMax(), 0), Vec3(r.XMax(), r.YMax(), 0),
          Vec3(r.XMax(), r.YMin(), 0)};
}

std::array<Vec3, 4> WorldRectCorners(const Transform& t, const Rect& r) {
  std::array<Vec3, 4> c = RectCorners(r);
  const Mat4 m = t.LocalToWorldMatrix();
  for (Vec3& p : c) p = Vec3(m * Vec4(p, 1.0f));
  return c;
}

// `base` is read before the vertices go in, which keeps the indices right when the mesh already
// holds geometry. The two triangles share the diagonal from bottom left to top right.
void UiMesh::AddQuad(const Rect& p, const Rect& uv, Color color) {
  const auto base = static_cast<std::uint32_t>(vertices.size());
  AddVertex(Vec3(p.XMin(), p.YMin(), 0), color, Vec2(uv.XMin(), uv.YMin()));
  AddVertex(Vec3(p.XMin(), p.YMax(), 0), color, Vec2(uv.XMin(), uv.YMax()));
  AddVertex(Vec3(p.XMax(), p.YMax(), 0), color, Vec2(uv.XMax(), uv.YMax()));
  AddVertex(Vec3(p.XMax(), p.YMin(), 0), color, Vec2(uv.XMax(), uv.YMin()));
  AddTriangle(base, base + 1, base + 2);
  AddTriangle(base + 2, base + 3, base);
}

// Sums half the cross product of each triangle's edges in x and y; z is ignored. The absolute
// value makes winding irrelevant, and overlapping triangles count twice.
float UiMesh::Area() const {
  float area = 0.0f;
  for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
    Vec3 a = vertices[indices[i]].position, b = vertices[indices[i + 1]].position, c = vertices[indices[i + 2]].position;
    area += std::abs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) * 0.5f;
  }
  return area;
}

void AddFilledRect(UiMesh& mesh, const Rect& r, const Rect& uv, Color color, FillDirection direction, float amount,
                   bool invert) {
  amount = std::clamp(amount, 0.0f, 1.0f);
  // An empty fill adds nothing and a full one is a plain quad, so the cases below see only partial
  // amounts.
  if (amount <= 0.0f) return;
  if (amount >= 1.0f) return mesh.AddQuad(r, uv, color);
  switch (direction) {
    case FillDirection::Horizontal: {
      float w = r.width * amount;
      // Width 200 at 0.25 covers x 0 to 50, or 150 to 200 when inverted, with uv from 0.75 to 1 of
      // its range.
      Rect part(invert ? r.XMax() - w : r.XMin(), r.YMin(), w, r.height);
      return mesh.AddQuad(part, Rect::FromMinMax(MapUv(r, uv, part.Min()).x, MapUv(r, uv, part.Min()).y,
                                                 MapUv(r, uv, part.Max()).x, MapUv(r, uv, part.Max()).y),
                          color);
    }
    case FillDirection::Vertical: {
      float h = r.height * amount;
      Rect part(r.XMin(), invert ? r.YMax() - h : r.YMin(), r.width, h);
      return mesh.AddQuad(part, Rect::FromMinMax(MapUv(r, uv, part.Min()).x, MapUv(r, uv, part.Min()).y,
                                                 MapUv(r, uv, part.Max()).x, MapUv(r, uv, part.Max()).y),
                          color);
    }
    case FillDirection::Radial90:
      return AddRadial(mesh, r, uv, color, r.Min(), 90.0f, 90.0f, amount, invert);
    case FillDirection::Radial180:
      return AddRadial(mesh, r, uv, color, Vec2(r.Center().x, r.YMin()), 180.0f, 180.0f, amount, invert);
    case FillDirection::Radial360:
      return AddRadial(mesh, r, uv, color, r.Center(), 90.0f, 360.0f, amount, invert);
  }
}

void AddSlicedRect(UiMesh& mesh, const Rect& r, const Rect& uv, Vec4 border, Vec4 uv_border, Color color,
                   bool fill_center) {
  float l = border.x, b = border.y, rt = border.z, t = border.w;
  // Borders of 80 and 120 on a width of 100 give k = 0.5, hence 40 and 60, and the middle column
  // vanishes. The uv borders are not scaled, so the corner art is squeezed, not cut.
  if (l + rt > r.width && l + rt > 0.0f) {
    float k = r.width / (l + rt);
    l *= k;
    rt *= k;
  }
  if (b + t > r.height && b + t > 0.0f) {
    float k = r.height / (b + t);
    b *= k;
    t *= k;
  }
  const float xs[4] = {r.XMin(), r.XMin() + l, r.XMax() - rt, r.XMax()};
  const float ys[4] = {r.YMin(), r.YMin() + b, r.YMax() - t, r.YMax()};
  const float us[4] = {uv.XMin(), uv.XMin() + uv_border.x, uv.XMax() - uv_border.z, uv.XMax()};
  const float vs[4] = {uv.YMin(), uv.YMin() + uv_border.y, uv.YMax() - uv_border.w, uv.YMax()};
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col) {
      if (!fill_center && row == 1 && col == 1) continue;
      // Columns or rows without extent, such as those of a zero border, add no quads.
      if (xs[col + 1] - xs[col] <= 0.0f || ys[row + 1] - ys[row] <= 0.0f) continue;
      mesh.AddQuad(Rect::FromMinMax(xs[col], ys[row], xs[col + 1], ys[row + 1]),
                   Rect::FromMinMax(us[col], vs[row], us[col + 1], vs[row + 1]), color);
    }
}

void AddTiledRect(UiMesh& mesh, const Rect& r, const Rect& uv, Vec2 tile, Color color) {
  // This has to come before the divisions and loops below, which would never advance with a zero
  // step.
  if (tile.x <= 0.0f || tile.y <= 0.0f) return mesh.AddQuad(r, uv, color);
  // A tiny tile on a large rectangle would make millions of quads: draw it plainly instead.
  constexpr float kMaxTiles = 16384.0f;
  if (std::ceil(r.width / tile.x) * std::ceil(r.height / tile.y) > kMaxTiles) {
    LogWarning("Tiled fill: more than 16384 tiles; drawn as one quad");
    return mesh.AddQuad(r, uv, color);
  }
  // The small tolerance keeps accumulated rounding from adding a sliver of a tile at the far edge.
  for (float y = r.YMin(); y < r.YMax() - 1e-4f; y += tile.y) {
    float y1 = std::min(y + tile.y, r.YMax());
    for (float x = r.XMin(); x < r.XMax() - 1e-4f; x += tile.x) {
      float x1 = std::min(x + tile.x, r.XMax());
      // A width of 250 with tiles of 100 gives 100, 100 and 50; the last takes half the uv width.
      Rect cell_uv(uv.x, uv.y, uv.width * (x1 - x) / tile.x, uv.height * (y1 - y) / tile.y);
      mesh.AddQuad(Rect::FromMinMax(x, y, x1, y1), cell_uv, color);
    }
  }
}

}  // namespace eng
