#pragma once
// What a 2D draw covers (internal to engine/render): the target's pixels whose centres lie inside
// the rect, and where each covered column and row samples the source.

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/draw2d.h"
#include "engine/render/pixel_access.h"

namespace eng::draw_cover {

// The pixels [begin, end) of a line of `limit` whose centres i + 0.5 satisfy
// start <= i + 0.5 < start + size. Worked in double so that huge rects clamp, not overflow.
inline bool CoveredRange(float start, float size, int limit, int& begin, int& end) {
  if (!std::isfinite(start) || !std::isfinite(size) || !(size > 0.0f)) return false;
  const double b = std::ceil(static_cast<double>(start) - 0.5);
  const double e = std::ceil(static_cast<double>(start) + static_cast<double>(size) - 0.5);
  begin = static_cast<int>(std::clamp(b, 0.0, static_cast<double>(limit)));
  end = static_cast<int>(std::clamp(e, 0.0, static_cast<double>(limit)));
  return begin < end;
}

struct Cover {
  int x0 = 0, x1 = 0, y0 = 0, y1 = 0;  // covered pixels, rows counted from the top
  std::vector<pixel_access::Tap> columns;  // one a covered column, from x0
};

// The covered pixels of `rect` and where each covered column samples `source` (none or empty:
// a source one texel wide). False when the draw covers nothing.
inline bool CoverOf(const Image& target, const PixelRect& rect, const Image* source, Cover& cover) {
  if (!CoveredRange(rect.x, rect.width, target.Width(), cover.x0, cover.x1) ||
      !CoveredRange(rect.y, rect.height, target.Height(), cover.y0, cover.y1)) {
    return false;
  }
  const int width = source != nullptr && !source->Empty() ? source->Width() : 1;
  cover.columns.reserve(static_cast<std::size_t>(cover.x1 - cover.x0));
  for (int i = cover.x0; i < cover.x1; ++i) {
    const float u = (static_cast<float>(i) + 0.5f - rect.x) / rect.width;
    cover.columns.push_back(pixel_access::MakeTap(u, width));
  }
  return true;
}

// The source's v at the centre of covered row j (counted from the top).
inline float RowCoord(const PixelRect& rect, int j) {
  return 1.0f - (static_cast<float>(j) + 0.5f - rect.y) / rect.height;
}

}  // namespace eng::draw_cover
