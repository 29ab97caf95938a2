#pragma once
// The CPU rasteriser: triangles in clip space into a colour image and an optional depth
// buffer. A pixel is covered when its centre (x + 0.5, y + 0.5) lies inside the triangle;
// vertices are snapped to 1/256 pixel and edges tested exactly with the top-left rule, so two
// triangles sharing an edge cover each pixel along it exactly once. Attributes are
// interpolated perspective-correct; depth is NDC z mapped to 0 (near) .. 1 (far).
//
// Winding: a triangle faces where (b - a) x (c - a) points, i.e. it is clockwise seen from
// its front. On the screen (x right, y up) a front-facing triangle is therefore clockwise.

#include <span>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/types.h"
#include "engine/render/image.h"
#include "engine/render/shader2d.h"

namespace eng {

class WorkerPool;
namespace raster_detail {
struct PreparedDraw;
void Submit(PreparedDraw&& draw);
}  // namespace raster_detail

// Pixels, origin bottom left.
struct IntRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool Empty() const { return width <= 0 || height <= 0; }
  friend bool operator==(const IntRect&, const IntRect&) = default;
};

// The shared area (empty when none).
IntRect Intersect(const IntRect& a, const IntRect& b);

struct RasterVertex {
  Vec4 clip{0.0f, 0.0f, 0.0f, 1.0f};  // visible where -w <= x, y, z <= w
  Vec2 uv{0.0f};
  Color color{1.0f, 1.0f, 1.0f, 1.0f};
};

enum class CullMode { Back, Front, Off };

enum class RasterBlend {
  Opaque,      // the shaded colour replaces the pixel, alpha 1
  AlphaBlend,  // the shaded colour goes over the pixel (source-over, straight alpha)
};

struct RasterState {
  CullMode cull = CullMode::Back;
  bool depth_test = true;   // less or equal
  bool depth_write = true;
  RasterBlend blend = RasterBlend::Opaque;
};

struct RasterTarget {
  Image* color = nullptr;
  // Width x height floats in the image's row order, or none (no depth test or write).
  float* depth = nullptr;
  IntRect viewport;  // where NDC -1 .. 1 lands
  IntRect scissor;   // the only pixels written (clipped to the image as well)
};

// The texture a draw samples as its source: at uv * scale + offset, bilinear, clamped at the
// edges, or wrapped first when `repeat`. None reads white.
struct RasterTexture {
  const Image* image = nullptr;
  Vec2 scale{1.0f};
  Vec2 offset{0.0f};
  bool repeat = false;
};

// Large draws are spread over the worker pool in bands of rows; the pixels come out the
// same whatever the number of threads. A pixel program may therefore run on several
// threads at once: it must keep no state of its own between calls.
//
// Draws indexed triangles (three indices each; a triangle naming a vertex that does not
// exist is skipped). Each covered pixel that passes the depth test goes through `program`
// with uv, source (the texture sample), tint (the vertex colour) and a clear destination; the
// program's result is then written as `state.blend` says.
void DrawTriangles(const RasterTarget& target, const RasterState& state,
                   std::span<const RasterVertex> vertices, std::span<const int> indices,
                   const RasterTexture& texture, const PixelProgram& program);

// The same with every pixel shaded as source x tint x `multiply` (what a program doing just
// that would give), computed inline: the common case of sprites, widgets and plain meshes.
void DrawTrianglesTinted(const RasterTarget& target, const RasterState& state,
                         std::span<const RasterVertex> vertices, std::span<const int> indices,
                         const RasterTexture& texture, const Color& multiply);

// A rectangle of an image set to one colour, and of its depth buffer (width x height floats
// in the image's row order) to one depth; either may be left alone.
struct RasterClear {
  IntRect rect;
  bool clear_color = false;
  Color32 color;
  float* depth = nullptr;  // none: the depth is left alone
  float depth_value = 1.0f;
};

// Clears at once (spread over the pool when large), or held in order with the draws by a
// recording of the image.
void ClearRaster(Image& image, const RasterClear& clear);

// While it lives, draws into `image` are held and drawn when it ends (or at Flush): the
// image is split into bands of rows that the pool draws at once, each band taking the draws
// in the order they came, so the result is the same bytes as drawing each at once. Nothing
// but the rasteriser may touch the image meanwhile; a draw that samples the image, or into
// an image that held draws sample, has what is held drawn first.
class RasterRecording {
 public:
  RasterRecording(Image& image, WorkerPool& pool);
  ~RasterRecording();
  RasterRecording(const RasterRecording&) = delete;
  RasterRecording& operator=(const RasterRecording&) = delete;

  void Flush();

 private:
  friend void raster_detail::Submit(raster_detail::PreparedDraw&& draw);
  bool Reads(const Image* image) const;

  Image* image_;
  WorkerPool* pool_;
  std::vector<raster_detail::PreparedDraw> draws_;
  std::vector<const Image*> sampled_;  // the pictures held draws read, each once
};

// Draws what every recording of this thread holds (before something changes or frees a
// picture that held draws read).
void FlushRasterRecordings();

}  // namespace eng
