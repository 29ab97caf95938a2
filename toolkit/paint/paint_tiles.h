#pragma once
// The coarse grid of tiles over a canvas's texture coordinates that counts which parts have
// taken paint. Tile (column c, row r) is entry c + columns x r. A coordinate of exactly 1 (or a
// limited point pushed just past the edge) belongs to the last column or row.

#include <vector>

#include "engine/math/types.h"

class PaintTiles {
 public:
  // columns x rows tiles, none painted; each at least 1.
  void Reset(int columns, int rows);
  // Marks the tile of (u, v); true when it was not painted before.
  bool Mark(eng::Vec2 uv);
  // Forgets every painted tile.
  void Clear();

  int Columns() const { return columns_; }
  int Rows() const { return rows_; }
  int Count() const { return count_; }
  int Total() const { return columns_ * rows_; }
  // Painted tiles / all tiles, in single precision.
  float Ratio() const;
  // The size of one tile in texture coordinates; (0, 0) before Reset.
  eng::Vec2 TileSize() const { return tile_size_; }
  bool IsPainted(int column, int row) const;

 private:
  int columns_ = 0;
  int rows_ = 0;
  int count_ = 0;
  eng::Vec2 tile_size_{0.0f};
  std::vector<bool> signs_;
};
