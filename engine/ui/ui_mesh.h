#pragma once
// 2D geometry of widgets and canvas graphics: vertices (position, texture coordinate,
// colour) and triangles, plus the shared builders for plain, nine-sliced, tiled and filled
// rectangles. Triangles wind clockwise seen from the front (-z), as the renderer expects.

#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/transform.h"

#include "engine/math/color.h"
#include "engine/math/rect.h"
#include "engine/math/types.h"

namespace eng {

struct UiVertex {
  Vec3 position{0.0f};
  Vec2 uv{0.0f};
  Color color = Color::kWhite;
};

struct UiMesh {
  std::vector<UiVertex> vertices;
  std::vector<std::uint32_t> indices;  // three per triangle

  void Clear() {
    vertices.clear();
    indices.clear();
  }
  int VertexCount() const { return static_cast<int>(vertices.size()); }
  int TriangleCount() const { return static_cast<int>(indices.size() / 3); }
  void AddVertex(Vec3 position, Color color, Vec2 uv) { vertices.push_back(UiVertex{position, uv, color}); }
  void AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) { indices.insert(indices.end(), {a, b, c}); }
  // A rectangle: corners bottom left, top left, top right, bottom right, with the uv corners
  // of `uv` in the same order.
  void AddQuad(const Rect& position, const Rect& uv, Color color);
  // Total area covered by the triangles (for tests of fills).
  float Area() const;
};

// Corners of a rectangle at z = 0: bottom left, top left, top right, bottom right.
std::array<Vec3, 4> RectCorners(const Rect& r);
// The same corners of a rectangle in `t`'s local space, in world space.
std::array<Vec3, 4> WorldRectCorners(const Transform& t, const Rect& r);

enum class FillDirection { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };

// Appends the part of the rectangle that a fill of `amount` (0..1) shows:
//   Horizontal: from the left (inverted: from the right); Vertical: from the bottom
//   (inverted: from the top); Radial90: a sweep about the bottom-left corner starting at
//   the left edge; Radial180: about the middle of the bottom edge starting at the left;
//   Radial360: about the centre starting at the top. Radial sweeps turn clockwise, or
//   anticlockwise when inverted. The uv follows the position linearly.
void AddFilledRect(UiMesh& mesh, const Rect& position, const Rect& uv, Color color, FillDirection direction,
                   float amount, bool invert);

// Appends a nine-slice rectangle. `border` is (left, bottom, right, top) in position units,
// `uv_border` the same in uv units. Borders wider than the rectangle shrink in proportion;
// without `fill_center` the middle cell is left out.
void AddSlicedRect(UiMesh& mesh, const Rect& position, const Rect& uv, Vec4 border, Vec4 uv_border, Color color,
                   bool fill_center);

// Appends tiles of `tile` size from the bottom-left corner, the last row and column cut
// (with their uv) where they pass the rectangle. A zero tile size draws one plain quad.
void AddTiledRect(UiMesh& mesh, const Rect& position, const Rect& uv, Vec2 tile, Color color);

}  // namespace eng
