// AdvancedImage's meshes: simple, sprite-shaped, sliced, mirrored and border-only, and the
// hit test against the sprite's triangles.

#include <cstdint>
#include <vector>

#include "widgets/canvas_images/advanced_image.h"

namespace {

using Edges = AdvancedImage::Edges;

Edges EdgesOf(const eng::Rect& r) { return Edges{r.XMin(), r.YMin(), r.XMax(), r.YMax()}; }

// The sprite's own mesh; a sprite without one is its bounds as two triangles.
struct SpriteGeometry {
  std::vector<eng::Vec2> vertices;
  // One per vertex, at the same index.
  std::vector<eng::Vec2> uvs;
  std::vector<std::uint32_t> triangles;  // only whole triangles of valid indices
};

// Returns a copy whose indices can be used without further checks, which both the mesh builder and
// the hit test count on.
SpriteGeometry GeometryOf(const eng::CanvasSprite& s) {
  SpriteGeometry g;
  if (!s.vertices.empty() && s.triangles.size() >= 3) {
    g.vertices = s.vertices;
    g.uvs = s.uvs;
    // Pads missing texture coordinates with zero and drops surplus ones, so uvs can be indexed by
    // vertex.
    g.uvs.resize(g.vertices.size(), eng::Vec2(0.0f));
    // Stops before an incomplete last triple; a triangle with an index out of range is left out
    // whole.
    for (std::size_t i = 0; i + 2 < s.triangles.size(); i += 3) {
      const std::uint32_t a = s.triangles[i], b = s.triangles[i + 1], c = s.triangles[i + 2];
      if (a < g.vertices.size() && b < g.vertices.size() && c < g.vertices.size()) g.triangles.insert(g.triangles.end(), {a, b, c});
    }
    return g;
  }
  const eng::Rect b = s.Bounds(), uv = s.OuterUv();
  // Corners run bottom-left, top-left, top-right, bottom-right, and the texture corners below must
  // keep the same order.
  g.vertices = {b.Min(), eng::Vec2(b.XMin(), b.YMax()), b.Max(), eng::Vec2(b.XMax(), b.YMin())};
  g.uvs = {uv.Min(), eng::Vec2(uv.XMin(), uv.YMax()), uv.Max(), eng::Vec2(uv.XMax(), uv.YMin())};
  g.triangles = {0, 1, 2, 2, 3, 0};
  return g;
}

}  // namespace

void AdvancedImage::AddQuad(eng::UiMesh& mesh, Edges p, eng::Color color, Edges uv) {
  // Indices are relative to the vertices already in the mesh, which lets several quads be appended
  // one after another.
  const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
  mesh.AddVertex(eng::Vec3(p.left, p.bottom, 0), color, eng::Vec2(uv.left, uv.bottom));
  mesh.AddVertex(eng::Vec3(p.left, p.top, 0), color, eng::Vec2(uv.left, uv.top));
  mesh.AddVertex(eng::Vec3(p.right, p.top, 0), color, eng::Vec2(uv.right, uv.top));
  mesh.AddVertex(eng::Vec3(p.right, p.bottom, 0), color, eng::Vec2(uv.right, uv.bottom));
  // The two triangles share the diagonal from bottom-left to top-right and wind the same way.
  mesh.AddTriangle(base, base + 1, base + 2);
  mesh.AddTriangle(base + 2, base + 3, base);
}

void AdvancedImage::AddMirror(eng::UiMesh& mesh, Edges p, Edges uv, eng::Color color, bool horizontal, bool vertical) {
  // Written as a negated comparison so that NaN edges are rejected along with empty and reversed
  // ones.
  if (!(p.right > p.left) || !(p.top > p.bottom)) return;
  if (!horizontal && !vertical) return AddQuad(mesh, p, color, uv);
  const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
  auto add = [&](float x, float y, float u, float v) { mesh.AddVertex(eng::Vec3(x, y, 0), color, eng::Vec2(u, v)); };
  // Takes corner numbers counted from base, in the same order and winding as AddQuad.
  auto quad = [&](std::uint32_t bl, std::uint32_t tl, std::uint32_t tr, std::uint32_t br) {
    mesh.AddTriangle(base + bl, base + tl, base + tr);
    mesh.AddTriangle(base + tr, base + br, base + bl);
  };
  const float mx = (p.left + p.right) / 2, my = (p.bottom + p.top) / 2;
  if (horizontal && !vertical) {
    // Six vertices, with the middle pair shared by both halves. For x from 0 to 100 and u from 0
    // to 1, u is 0 at x 0, 1 at x 50 and 0 again at x 100, so the left half holds the whole range
    // and the right half runs it backwards.
    add(p.left, p.bottom, uv.left, uv.bottom);
    add(p.left, p.top, uv.left, uv.top);
    add(mx, p.top, uv.right, uv.top);
    add(mx, p.bottom, uv.right, uv.bottom);
    add(p.right, p.top, uv.left, uv.top);
    add(p.right, p.bottom, uv.left, uv.bottom);
    quad(0, 1, 2, 3);
    quad(3, 2, 4, 5);
  } else if (vertical && !horizontal) {
    // The upper half shows the picture upright and the lower half upside down; both meet at my
    // with the picture's bottom edge. Vertices 0 and 3 are the shared middle pair.
    add(p.left, my, uv.left, uv.bottom);
    add(p.left, p.top, uv.left, uv.top);
    add(p.right, p.top, uv.right, uv.top);
    add(p.right, my, uv.right, uv.bottom);
    add(p.left, p.bottom, uv.left, uv.top);
    add(p.right, p.bottom, uv.right, uv.top);
    quad(0, 1, 2, 3);
    quad(4, 0, 3, 5);
  } else {
    // Rows bottom to top, columns left to right; the picture's bottom-right corner sits in
    // the middle and every outer line shows its left or top edge.
    const float xs[3] = {p.left, mx, p.right}, us[3] = {uv.left, uv.right, uv.left};
    // The top texture edge is used at both the bottom and the top, and the bottom texture edge in
    // the middle row.
    const float ys[3] = {p.bottom, my, p.top}, vs[3] = {uv.top, uv.bottom, uv.top};
    for (int row = 0; row < 3; ++row)
      for (int col = 0; col < 3; ++col) add(xs[col], ys[row], us[col], vs[row]);
    // The nine vertices are numbered row * 3 + col, so each of the four quads takes its upper
    // corners from the next row, 3 further on.
    for (std::uint32_t row = 0; row < 2; ++row)
      for (std::uint32_t col = 0; col < 2; ++col)
        quad(row * 3 + col, (row + 1) * 3 + col, (row + 1) * 3 + col + 1, row * 3 + col + 1);
  }
}

void AdvancedImage::AddBorders(eng::UiMesh& mesh, Edges p, eng::Vec4 border, eng::Color color, Edges uv) {
  const float l = border.x, b = border.y, r = border.z, t = border.w;
  const float w = p.right - p.left, h = p.top - p.bottom;
  const float uw = uv.right - uv.left, vh = uv.top - uv.bottom;
  // Fractions are taken of the whole side, and the same fractions cut the texture below. For a 200
  // by 100 rectangle at the origin, a left border of 0.1 puts the inner left edge at 20 and a
  // bottom border of 0.2 puts the inner bottom edge at 20.
  const Edges in{p.left + w * l, p.bottom + h * b, p.right - w * r, p.top - h * t};
  const Edges uin{uv.left + uw * l, uv.bottom + vh * b, uv.right - uw * r, uv.top - vh * t};
  // The bottom and top strips take the full width and the side strips just the height between
  // them, so corners are not drawn twice, which would show with a translucent colour.
  if (b > 0) AddQuad(mesh, {p.left, p.bottom, p.right, in.bottom}, color, {uv.left, uv.bottom, uv.right, uin.bottom});
  if (t > 0) AddQuad(mesh, {p.left, in.top, p.right, p.top}, color, {uv.left, uin.top, uv.right, uv.top});
  if (l > 0) AddQuad(mesh, {p.left, in.bottom, in.left, in.top}, color, {uv.left, uin.bottom, uin.left, uin.top});
  if (r > 0) AddQuad(mesh, {in.right, in.bottom, p.right, in.top}, color, {uin.right, uin.bottom, uv.right, uin.top});
}

void AdvancedImage::GenerateSimpleSprite(eng::UiMesh& mesh, bool preserveAspect) {
  mesh.Clear();
  eng::CanvasSprite* s = GetSprite();
  const Edges p = EdgesOf(GetDrawingDimensions(preserveAspect));
  const Edges uv = s ? EdgesOf(s->OuterUv()) : Edges{};
  // Without a filled centre the image is its border strips, or an empty mesh when the fractions
  // are all zero; mirroring does not apply to the strips.
  if (!FillCenter()) {
    if (m_FillBorders != eng::Vec4(0.0f)) AddBorders(mesh, p, m_FillBorders, color_, uv);
    return;
  }
  if (!m_HorizontalMirror && !m_VerticalMirror) return AddQuad(mesh, p, color_, uv);
  AddMirror(mesh, p, uv, color_, m_HorizontalMirror, m_VerticalMirror);
}

bool AdvancedImage::SpriteMeshFit(bool preserveAspect, eng::Vec2& scale) const {
  eng::CanvasSprite* s = GetSprite();
  if (!s) return false;
  eng::Rect r = GetPixelAdjustedRect();
  // The rectangle is narrowed to the sprite's aspect before the scale is taken, so the scale
  // already includes the fit.
  if (preserveAspect) r = FitAspect(r, s->PixelSize());
  const eng::Rect bounds = s->Bounds();
  // Guards the division below. Bounds of 2 by 1 units in a 200 by 50 rectangle give a scale of
  // (100, 50).
  if (!(bounds.width > 0.0f) || !(bounds.height > 0.0f)) return false;
  scale = eng::Vec2(r.width / bounds.width, r.height / bounds.height);
  return true;
}

void AdvancedImage::GenerateSpriteSprite(eng::UiMesh& mesh, bool preserveAspect) {
  mesh.Clear();
  eng::CanvasSprite* s = GetSprite();
  eng::Vec2 k;
  if (!s || !SpriteMeshFit(preserveAspect, k)) return;
  // Vertices are placed relative to the bounds' centre and then scaled, so that centre lands on
  // the local origin. IsRaycastSprite inverts this mapping, and the two must be changed together.
  const eng::Vec2 centre = s->Bounds().Center();
  const SpriteGeometry g = GeometryOf(*s);
  for (std::size_t i = 0; i < g.vertices.size(); ++i)
    mesh.AddVertex(eng::Vec3((g.vertices[i] - centre) * k, 0.0f), color_, g.uvs[i]);
  for (std::size_t i = 0; i + 2 < g.triangles.size(); i += 3)
    mesh.AddTriangle(g.triangles[i], g.triangles[i + 1], g.triangles[i + 2]);
}

bool AdvancedImage::IsRaycastSprite(eng::Vec2 local) const {
  eng::CanvasSprite* s = GetSprite();
  eng::Vec2 k;
  // A rectangle collapsed along an axis gives a zero scale, which cannot be divided by and has no
  // area to hit.
  if (!s || !SpriteMeshFit(PreserveAspect(), k) || k.x == 0.0f || k.y == 0.0f) return false;
  // Back from rectangle to sprite units: with scale (100, 50) and bounds centred on zero, the
  // local point (50, 25) becomes (0.5, 0.5).
  const eng::Vec2 p = local / k + s->Bounds().Center();
  const SpriteGeometry g = GeometryOf(*s);
  for (std::size_t i = 0; i + 2 < g.triangles.size(); i += 3)
    if (PointinTriangle(g.vertices[g.triangles[i]], g.vertices[g.triangles[i + 1]], g.vertices[g.triangles[i + 2]], p))
      return true;
  return false;
}

void AdvancedImage::GenerateSlicedSprite(eng::UiMesh& mesh) {
  eng::CanvasSprite* s = GetSprite();
  // A sprite without borders has nothing to slice and is drawn as a simple image stretched to the
  // rectangle, whatever the aspect setting.
  if (!s || s->border == eng::Vec4(0.0f)) return GenerateSimpleSprite(mesh, false);
  mesh.Clear();
  // Four positions and four texture points: 0 and 3 are the outer corners, 1 and 2 the inner
  // border lines.
  const SliceGrid g = SlicedGrid();
  if (!FillCenter() && m_FillBorders != eng::Vec4(0.0f)) {
    const Edges whole{g.position[0].x, g.position[0].y, g.position[3].x, g.position[3].y};
    const Edges whole_uv{g.uv[0].x, g.uv[0].y, g.uv[3].x, g.uv[3].y};
    return AddBorders(mesh, whole, m_FillBorders, color_, whole_uv);
  }
  float xs[4], ys[4];
  for (int i = 0; i < 4; ++i) {
    xs[i] = g.position[i].x;
    ys[i] = g.position[i].y;
  }
  // A mirrored side repeats the left (top) border's width.
  if (m_HorizontalMirror) xs[2] = xs[3] - (xs[1] - xs[0]);
  // With rows at 0, 10, 70 and 100 the top border is 30 high, so the lower line moves from 10 to
  // 30 and both borders match.
  if (m_VerticalMirror) ys[1] = ys[0] + (ys[3] - ys[2]);
  // Texture ranges per column and row; a mirrored far side shows the near one reversed.
  const float u[4] = {g.uv[0].x, g.uv[1].x, g.uv[2].x, g.uv[3].x};
  const float v[4] = {g.uv[0].y, g.uv[1].y, g.uv[2].y, g.uv[3].y};
  // With u at 0, 0.2, 0.8 and 1 and the horizontal mirror on, the last column runs from 0.2 back
  // to 0, the reverse of the first, and the sprite's own right border is not used.
  const float cols[3][2] = {{u[0], u[1]}, {u[1], u[2]}, {m_HorizontalMirror ? u[1] : u[2], m_HorizontalMirror ? u[0] : u[3]}};
  // Vertically the top is the original side, so the bottom row is the one that runs backwards,
  // from v[3] to v[2].
  const float rows[3][2] = {{m_VerticalMirror ? v[3] : v[0], m_VerticalMirror ? v[2] : v[1]}, {v[1], v[2]}, {v[2], v[3]}};
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col) {
      // Reached without a filled centre when no border fractions are set: the eight outer cells
      // are drawn and the middle one is left open.
      if (!FillCenter() && row == 1 && col == 1) continue;
      // Corner cells are passed unmirrored because the tables above already reverse the far side;
      // the middle column and row are mirrored within the cell. AddMirror drops empty cells, so a
      // zero-width border adds no vertices.
      AddMirror(mesh, {xs[col], ys[row], xs[col + 1], ys[row + 1]}, {cols[col][0], rows[row][0], cols[col][1], rows[row][1]},
                color_, m_HorizontalMirror && col == 1, m_VerticalMirror && row == 1);
    }
}
