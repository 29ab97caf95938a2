#pragma once
// A 2D rectangle: position (x, y) of its minimum corner, and a size. Containment takes the
// minimum edges in and leaves the maximum edges out, so rectangles that tile share no point.

#include <optional>

#include "engine/math/types.h"

namespace eng {

struct Rect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;

  Rect() = default;
  Rect(float x_, float y_, float width_, float height_) : x(x_), y(y_), width(width_), height(height_) {}
  Rect(Vec2 position, Vec2 size) : Rect(position.x, position.y, size.x, size.y) {}

  static Rect FromMinMax(float xMin, float yMin, float xMax, float yMax);

  // Min and max read the edges in order even for a negative width or height.
  float XMin() const;
  float XMax() const;
  float YMin() const;
  float YMax() const;
  Vec2 Min() const { return Vec2(XMin(), YMin()); }
  Vec2 Max() const { return Vec2(XMax(), YMax()); }
  Vec2 Position() const { return Vec2(x, y); }
  Vec2 Size() const { return Vec2(width, height); }
  Vec2 Center() const { return Vec2(x + width * 0.5f, y + height * 0.5f); }

  bool Contains(Vec2 point) const;
  // True when the two share an area (touching edges do not overlap).
  bool Overlaps(const Rect& other) const;

  bool operator==(const Rect&) const = default;
};

// The shared area of two rectangles; none when they do not overlap.
std::optional<Rect> Intersection(const Rect& a, const Rect& b);

}  // namespace eng
