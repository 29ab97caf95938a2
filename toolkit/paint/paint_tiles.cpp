/*
 * Maps texture coordinates to a flat row-by-row array of flags and keeps a running count of the
 * flags set. Reset sizes the grid and must come first; until then Mark refuses and Ratio is 0. The
 * count rises only when a flag flips, so Ratio needs no scan.
 */
#include "toolkit/paint/paint_tiles.h"

#include <algorithm>

void PaintTiles::Reset(int columns, int rows) {
  columns_ = std::max(columns, 1);
  rows_ = std::max(rows, 1);
  tile_size_ = eng::Vec2(1.0f / static_cast<float>(columns_), 1.0f / static_cast<float>(rows_));
  signs_.assign(static_cast<std::size_t>(columns_ * rows_), false);
  count_ = 0;
}

bool PaintTiles::Mark(eng::Vec2 uv) {
  if (signs_.empty()) return false;
  // With 10 columns, u = 0.37 gives 3.7 and so column 3; u = 1 gives 10 and is clamped to 9.
  const int column = std::clamp(static_cast<int>(uv.x / tile_size_.x), 0, columns_ - 1);
  const int row = std::clamp(static_cast<int>(uv.y / tile_size_.y), 0, rows_ - 1);
  auto sign = signs_.begin() + (column + columns_ * row);
  if (*sign) return false;
  *sign = true;
  ++count_;
  return true;
}

void PaintTiles::Clear() {
  std::fill(signs_.begin(), signs_.end(), false);
  count_ = 0;
}

float PaintTiles::Ratio() const {
  return signs_.empty() ? 0.0f : static_cast<float>(count_) / static_cast<float>(Total());
}

bool PaintTiles::IsPainted(int column, int row) const {
  if (column < 0 || row < 0 || column >= columns_ || row >= rows_) return false;
  return signs_[static_cast<std::size_t>(column + columns_ * row)];
}
