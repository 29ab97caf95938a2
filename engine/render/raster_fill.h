#pragma once
// Inside the rasteriser: one draw set up once (vertices classified and projected, the
// source and shading settled), then filled a band of rows at a time. A band's pixels come
// out the same whichever other bands are drawn, and in whatever order, so bands of one
// image may be filled on several threads at once.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "engine/render/rasterizer.h"

namespace eng::raster_detail {

struct ScreenVertex {
  std::int64_t x = 0, y = 0;  // snapped pixels x 256
  float z = 0.0f;             // 0 near .. 1 far
  float inv_w = 1.0f;
  Vec2 uv_w{0.0f};  // uv / w
  Color color_w;    // colour / w
  Color color;      // the colour itself
  bool unit_color = false;  // every channel of it within 0 .. 1
};

// Rows a band holds; bands start at multiples of it, so they are fixed by the image alone
// and the work a thread gets never changes a pixel.
inline constexpr int kBandRows = 32;

struct PreparedDraw {
  RasterTarget target;
  RasterState state;
  RasterTexture texture;  // its image null when the source reads white (or, empty, clear)
  const Image* source_image = nullptr;  // as the program sees it
  PixelProgram program;                 // empty: shaded inline as source x tint x multiply
  Color multiply;
  std::span<const RasterVertex> vertices;
  std::span<const int> indices;
  std::vector<RasterVertex> own_vertices;  // when the draw outlives the caller's arrays
  std::vector<int> own_indices;
  std::vector<unsigned> codes;  // per vertex: the clip planes it is outside of
  std::vector<ScreenVertex> screen;
  IntRect scissor;  // the target's, within the viewport and the image
  int row_begin = 0;  // the rows it may touch: [row_begin, row_end)
  int row_end = 0;
  // For draws of many triangles: the triangles (offsets into indices) that may touch each
  // band from band_first on, in order; band b's are band_triangles[band_start[b] ..
  // band_start[b + 1]). Empty: every band looks at every triangle.
  int band_first = 0;
  std::vector<int> band_start;
  std::vector<int> band_triangles;
  // A clear of the target's colour and depth instead of triangles (scissor: its rectangle).
  std::optional<RasterClear> clear;

  // Takes copies of the vertices and indices.
  void Own();
};

// Fills in everything but the arrays and the shading; false when nothing can be drawn. Many
// vertices are projected on `pool` (none: on this thread).
bool Prepare(PreparedDraw& draw, WorkerPool* pool);
// Draws the part of the draw within rows [y0, y1) (a band, or all its rows).
void FillRows(const PreparedDraw& draw, int y0, int y1);

}  // namespace eng::raster_detail
