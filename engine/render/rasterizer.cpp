#include "engine/render/rasterizer.h"

#include <algorithm>
#include <utility>

#include "engine/platform/worker_pool.h"
#include "engine/render/raster_fill.h"

namespace eng {

IntRect Intersect(const IntRect& a, const IntRect& b) {
  const int x0 = std::max(a.x, b.x);
  const int y0 = std::max(a.y, b.y);
  const int x1 = std::min(a.x + a.width, b.x + b.width);
  const int y1 = std::min(a.y + a.height, b.y + b.height);
  if (x1 <= x0 || y1 <= y0) return {};
  return {x0, y0, x1 - x0, y1 - y0};
}

using raster_detail::PreparedDraw;

namespace {

using raster_detail::kBandRows;
// Below this many pixels (rows x scissor width) a draw made at once is not worth spreading.
constexpr long kSpreadPixels = 64 * 1024;

// The recordings that live on this thread, innermost last.
thread_local std::vector<RasterRecording*> t_recordings;

// Fills the draws band by band, each band taking them in order. On one thread too: a band's
// rows of colour and depth stay in the cache through all the draws.
void FillBanded(WorkerPool& pool, int row_begin, int row_end, const std::vector<PreparedDraw>& draws) {
  const int first = row_begin / kBandRows;
  const int bands = (row_end + kBandRows - 1) / kBandRows - first;
  pool.Run(bands, [&](int band) {
    const int y0 = std::max(row_begin, (first + band) * kBandRows);
    const int y1 = std::min(row_end, (first + band + 1) * kBandRows);
    for (const PreparedDraw& d : draws) raster_detail::FillRows(d, y0, y1);
  });
}

}  // namespace

RasterRecording::RasterRecording(Image& image, WorkerPool& pool) : image_(&image), pool_(&pool) {
  // What an outer recording of the same image holds comes first.
  for (RasterRecording* r : t_recordings)
    if (r->image_ == image_) r->Flush();
  t_recordings.push_back(this);
}

RasterRecording::~RasterRecording() {
  std::erase(t_recordings, this);
  // Owners flush on their normal path; here only what an exception left behind is drawn.
  try {
    Flush();
  } catch (...) {
  }
}

void RasterRecording::Flush() {
  if (draws_.empty()) return;
  std::vector<PreparedDraw> draws;
  draws.swap(draws_);
  sampled_.clear();
  int row_begin = image_->Height(), row_end = 0;
  for (const PreparedDraw& d : draws) {
    row_begin = std::min(row_begin, d.row_begin);
    row_end = std::max(row_end, d.row_end);
  }
  FillBanded(*pool_, row_begin, row_end, draws);
}

bool RasterRecording::Reads(const Image* image) const {
  return std::find(sampled_.begin(), sampled_.end(), image) != sampled_.end();
}

void FlushRasterRecordings() {
  for (RasterRecording* r : t_recordings) r->Flush();
}

void raster_detail::Submit(PreparedDraw&& d) {
  // Many vertices are projected on the pool that will draw them.
  WorkerPool* drawing_pool = &WorkerPool::Shared();
  for (RasterRecording* r : t_recordings)
    if (r->image_ == d.target.color) drawing_pool = r->pool_;
  if (!raster_detail::Prepare(d, drawing_pool)) return;
  RasterRecording* recording = nullptr;
  for (RasterRecording* r : t_recordings) {
    // A draw that samples a recorded image, or writes one that recorded draws sample,
    // needs what is recorded drawn first.
    if (r->image_ == d.source_image || r->Reads(d.target.color)) r->Flush();
    if (r->image_ == d.target.color) recording = r;
  }
  if (recording != nullptr) {
    d.Own();
    if (d.source_image != nullptr && !recording->Reads(d.source_image)) recording->sampled_.push_back(d.source_image);
    recording->draws_.push_back(std::move(d));
    return;
  }
  const long pixels = static_cast<long>(d.row_end - d.row_begin) * d.scissor.width;
  WorkerPool& pool = WorkerPool::Shared();
  if (pixels < kSpreadPixels || pool.Threads() == 1) {
    raster_detail::FillRows(d, d.row_begin, d.row_end);
    return;
  }
  std::vector<PreparedDraw> one;
  one.push_back(std::move(d));
  FillBanded(pool, one.front().row_begin, one.front().row_end, one);
}

namespace {

PreparedDraw MakeDraw(const RasterTarget& target, const RasterState& state, std::span<const RasterVertex> vertices,
                      std::span<const int> indices, const RasterTexture& texture) {
  PreparedDraw d;
  d.target = target;
  d.state = state;
  d.texture = texture;
  d.vertices = vertices;
  d.indices = indices;
  return d;
}

}  // namespace

void DrawTriangles(const RasterTarget& target, const RasterState& state,
                   std::span<const RasterVertex> vertices, std::span<const int> indices,
                   const RasterTexture& texture, const PixelProgram& program) {
  if (!program) return;
  PreparedDraw d = MakeDraw(target, state, vertices, indices, texture);
  d.program = program;
  raster_detail::Submit(std::move(d));
}

void ClearRaster(Image& image, const RasterClear& clear) {
  PreparedDraw d;
  d.target.color = &image;
  d.clear = clear;
  raster_detail::Submit(std::move(d));
}

void DrawTrianglesTinted(const RasterTarget& target, const RasterState& state,
                         std::span<const RasterVertex> vertices, std::span<const int> indices,
                         const RasterTexture& texture, const Color& multiply) {
  PreparedDraw d = MakeDraw(target, state, vertices, indices, texture);
  d.multiply = multiply;
  raster_detail::Submit(std::move(d));
}

}  // namespace eng
