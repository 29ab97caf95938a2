/*
 * Computes edges, containment, overlap and intersection of axis-aligned rectangles. The tests use
 * the ordered edges, so a rectangle with negative width or height behaves like the same area given
 * from its opposite corner.
 */
#include "engine/math/rect.h"

#include <algorithm>

namespace eng {

Rect Rect::FromMinMax(float xMin, float yMin, float xMax, float yMax) {
  return Rect(xMin, yMin, xMax - xMin, yMax - yMin);
}

// With x = 10 and width -4 the edges are 6 and 10.
float Rect::XMin() const { return std::min(x, x + width); }
float Rect::XMax() const { return std::max(x, x + width); }
float Rect::YMin() const { return std::min(y, y + height); }
float Rect::YMax() const { return std::max(y, y + height); }

bool Rect::Contains(Vec2 p) const { return p.x >= XMin() && p.x < XMax() && p.y >= YMin() && p.y < YMax(); }

bool Rect::Overlaps(const Rect& o) const {
  return o.XMax() > XMin() && o.XMin() < XMax() && o.YMax() > YMin() && o.YMin() < YMax();
}

std::optional<Rect> Intersection(const Rect& a, const Rect& b) {
  if (!a.Overlaps(b)) return std::nullopt;
  return Rect::FromMinMax(std::max(a.XMin(), b.XMin()), std::max(a.YMin(), b.YMin()),
                          std::min(a.XMax(), b.XMax()), std::min(a.YMax(), b.YMax()));
}

}  // namespace eng
