#include "engine/render/raster_fill.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

#include "engine/platform/worker_pool.h"
#include "engine/render/blend.h"
#include "engine/render/pixel_access.h"
#include "engine/render/raster_span.h"

namespace eng::raster_detail {
namespace {

using namespace pixel_access;
using std::int64_t;

constexpr int64_t kSubpixels = 256;  // vertices snap to 1/256 pixel
// Triangles are clipped to +-kGuardBand times the viewport in NDC, which keeps snapped
// coordinates (and the edge products) well inside 64 bits whatever the input.
constexpr float kGuardBand = 4.0f;
constexpr int kMaxClipped = 12;
constexpr int kBatch = 512;

// --- clipping in clip space ---

enum ClipPlane { kNear, kFar, kLeft, kRight, kBottom, kTop, kPlaneCount };

// >= 0 inside.
float Distance(int plane, const Vec4& c) {
  switch (plane) {
    case kNear:
      return c.z + c.w;
    case kFar:
      return c.w - c.z;
    case kLeft:
      return c.x + kGuardBand * c.w;
    case kRight:
      return kGuardBand * c.w - c.x;
    case kBottom:
      return c.y + kGuardBand * c.w;
    default:
      return kGuardBand * c.w - c.y;
  }
}

RasterVertex Mix(const RasterVertex& a, const RasterVertex& b, float t) {
  return {a.clip + (b.clip - a.clip) * t, a.uv + (b.uv - a.uv) * t,
          a.color + (b.color - a.color) * t};
}

// Sutherland-Hodgman against one plane; returns the new vertex count.
int ClipAgainst(int plane, const RasterVertex* in, int n, RasterVertex* out) {
  int m = 0;
  for (int i = 0; i < n; ++i) {
    const RasterVertex& a = in[i];
    const RasterVertex& b = in[(i + 1) % n];
    const float da = Distance(plane, a.clip);
    const float db = Distance(plane, b.clip);
    if (da >= 0.0f) out[m++] = a;
    if ((da >= 0.0f) != (db >= 0.0f) && m < kMaxClipped) out[m++] = Mix(a, b, da / (da - db));
    if (m >= kMaxClipped) break;
  }
  return m;
}

// A vertex inside every plane that still cannot be projected (w not positive, NaN).
constexpr unsigned kUnprojectable = 1u << kPlaneCount;

// The planes a vertex is outside of, a bit each (NaN compares as inside; its projection
// then fails and marks it unprojectable).
unsigned Outcode(const Vec4& c) {
  unsigned code = 0;
  for (int p = 0; p < kPlaneCount; ++p) code |= Distance(p, c) < 0.0f ? (1u << p) : 0u;
  return code;
}

// --- the triangle setup ---

// Pixels to 1/256 pixel, rounded half away from zero (inside the guard band the values are
// small; the clamp only keeps a stray one finite).
int64_t Snap(float pixels) {
  const double v = std::clamp(static_cast<double>(pixels), -1e9, 1e9) * kSubpixels;
  return static_cast<int64_t>(v >= 0.0 ? v + 0.5 : v - 0.5);
}

// The fraction of x in [0, 1) (x finite).
float Fract(float x) {
  if (!(std::fabs(x) < 1e7f)) return 0.0f;  // too large to have a fraction worth sampling
  float whole = static_cast<float>(static_cast<int>(x));
  if (whole > x) whole -= 1.0f;
  return x - whole;
}

bool InUnit(const Color& c) {
  return c.r >= 0.0f && c.r <= 1.0f && c.g >= 0.0f && c.g <= 1.0f && c.b >= 0.0f && c.b <= 1.0f &&
         c.a >= 0.0f && c.a <= 1.0f;
}

bool Project(const RasterVertex& v, const IntRect& viewport, ScreenVertex& out) {
  if (!(v.clip.w > 1e-20f) || !std::isfinite(v.clip.x) || !std::isfinite(v.clip.y) ||
      !std::isfinite(v.clip.z)) {
    return false;
  }
  const float inv_w = 1.0f / v.clip.w;
  const float sx = viewport.x + (v.clip.x * inv_w + 1.0f) * 0.5f * viewport.width;
  const float sy = viewport.y + (v.clip.y * inv_w + 1.0f) * 0.5f * viewport.height;
  out.x = Snap(sx);
  out.y = Snap(sy);
  out.z = std::clamp(v.clip.z * inv_w * 0.5f + 0.5f, 0.0f, 1.0f);
  out.inv_w = inv_w;
  out.uv_w = v.uv * inv_w;
  out.color_w = v.color * inv_w;
  out.color = v.color;
  out.unit_color = InUnit(v.color);
  return true;
}

int64_t FloorDiv(int64_t a, int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// a / 256 rounded down: the arithmetic shift floors.
constexpr int64_t FloorSubpixels(int64_t a) { return a >> 8; }
static_assert(kSubpixels == 256 && FloorSubpixels(-1) == -1 && FloorSubpixels(-256) == -1 && FloorSubpixels(-257) == -2);

struct Edge {
  int64_t a = 0, b = 0;  // E(px, py) = a (px - x0) + b (py - y0) + bias
  int64_t bias = 0;
  int64_t At(int64_t px, int64_t py, int64_t x0, int64_t y0) const {
    return a * (px - x0) + b * (py - y0) + bias;
  }
};

// The edge from p to q of a counter-clockwise (on screen) triangle: positive inside. Pixels
// exactly on it count only for top and left edges.
Edge MakeEdge(const ScreenVertex& p, const ScreenVertex& q) {
  Edge e;
  e.a = p.y - q.y;
  e.b = q.x - p.x;
  const int64_t dy = q.y - p.y;
  const int64_t dx = q.x - p.x;
  const bool top_left = dy < 0 || (dy == 0 && dx < 0);
  e.bias = top_left ? 0 : -1;
  return e;
}


// The per-draw constants and scratch shared by its triangles (within one band).
struct DrawContext {
  const RasterTarget* target = nullptr;
  const RasterState* state = nullptr;
  const RasterTexture* texture = nullptr;
  const PixelProgram* program = nullptr;
  const Image* source_image = nullptr;
  IntRect scissor;
  // Pixels gathered for shading, handed to the program in batches of up to `capacity`.
  ShaderPixel* pixels = nullptr;
  std::uint8_t** targets = nullptr;  // where each one is written
  int count = 0;
  int capacity = 0;
  const unsigned* codes = nullptr;
  const ScreenVertex* screen = nullptr;
  ImageView source;  // the texture's pixels, when it has some
  SpanSource span_source;  // the same as the tinted spans sample it
  // Shading inline as source x tint x `multiply` instead of through the program.
  bool tinted = false;
  Lanes multiply{1.0f, 1.0f, 1.0f, 1.0f};
  bool multiply_in_unit = false;  // every channel of multiply within 0 .. 1
};


template <int SourceChannels>
[[gnu::always_inline]] inline Color SampleSource(const RasterTexture& texture,
                                                 const ImageView& image, Vec2 uv) {
  if constexpr (SourceChannels == 0) {
    return Color(1.0f, 1.0f, 1.0f, 1.0f);
  } else {
    float u = uv.x * texture.scale.x + texture.offset.x;
    float v = uv.y * texture.scale.y + texture.offset.y;
    if (!std::isfinite(u)) u = 0.0f;
    if (!std::isfinite(v)) v = 0.0f;
    if (texture.repeat) {
      u = Fract(u);
      v = Fract(v);
    }
    return SampleBilinear<SourceChannels>(image, u, v);
  }
}

// What is interpolated: (z, 1 / w, u / w, v / w) and colour / w.
struct Attributes {
  Lanes geo;
  Lanes col;
};

Attributes AttributesOf(const ScreenVertex& v) {
  return {Lanes{v.z, v.inv_w, v.uv_w.x, v.uv_w.y}, blend_detail::ToLanes(v.color_w)};
}

// One edge function along a row: e + k * step at the k-th pixel; `inverse` = 1 / step.
struct EdgeStep {
  int64_t step = 0;
  double inverse = 0.0;
};

EdgeStep StepOf(int64_t step) { return {step, step != 0 ? 1.0 / static_cast<double>(step) : 0.0}; }

// Narrows [lo, hi] to the steps k at which e + k * step >= 0 (empty: lo > hi). The bound is
// estimated from the reciprocal (a 64-bit division a row per edge costs more than the row's
// pixels on small triangles), then settled exactly on the integers: the estimate is off by
// at most one, since |e| stays far below 2^53.
void Narrow(int64_t e, const EdgeStep& s, int64_t& lo, int64_t& hi) {
  const int64_t step = s.step;
  if (step > 0) {
    if (e >= 0) return;
    // The least k with e + k * step >= 0.
    int64_t k = static_cast<int64_t>(static_cast<double>(-e) * s.inverse);
    while (e + k * step < 0) ++k;
    while (k > 0 && e + (k - 1) * step >= 0) --k;
    lo = std::max(lo, k);
  } else if (step < 0) {
    if (e < 0) {
      hi = -1;
      return;
    }
    // The greatest k with e + k * step >= 0.
    int64_t k = static_cast<int64_t>(static_cast<double>(e) * -s.inverse);
    while (e + (k + 1) * step >= 0) ++k;
    while (k >= 0 && e + k * step < 0) --k;
    hi = std::min(hi, k);
  } else if (e < 0) {
    hi = -1;
  }
}

// Below this many pixels across, a row's span is found by stepping the edges pixel by pixel
// rather than solved for each edge.
constexpr int64_t kScannedWidth = 24;

// Narrows [lo, hi] (lo = 0) to the steps k at which all three edges are >= 0, stepping them
// along the row: a triangle covers one run of each row.
[[gnu::always_inline]] inline void ScanRow(int64_t e0, int64_t e1, int64_t e2, int64_t d0, int64_t d1,
                                           int64_t d2, int64_t& lo, int64_t& hi) {
  const int64_t last = hi;
  int64_t k = 0;
  while (k <= last && (e0 | e1 | e2) < 0) {
    e0 += d0;
    e1 += d1;
    e2 += d2;
    ++k;
  }
  lo = k;
  while (k <= last && (e0 | e1 | e2) >= 0) {
    e0 += d0;
    e1 += d1;
    e2 += d2;
    ++k;
  }
  hi = k - 1;
}

// Shades the gathered pixels and writes them.
template <int TargetChannels>
void Flush(DrawContext& ctx) {
  const int count = ctx.count;
  if (count == 0) return;
  ctx.count = 0;
  (*ctx.program)(PixelRun{ctx.pixels, count});
  const bool blend = ctx.state->blend == RasterBlend::AlphaBlend;
  for (int k = 0; k < count; ++k) {
    std::uint8_t* p = ctx.targets[static_cast<std::size_t>(k)];
    const Color& shaded = ctx.pixels[static_cast<std::size_t>(k)].destination;
    if (blend) {
      StorePixel<TargetChannels>(p, Over(shaded, LoadPixel<TargetChannels>(p)));
    } else {
      StorePixel<TargetChannels>(p, Color(shaded.r, shaded.g, shaded.b, 1.0f));
    }
  }
}

// Gathers the covered pixels x0..x1 of row y that pass the depth test, flushing whenever the
// batch is full. `affine_w` is the w of every corner when Affine.
template <int SourceChannels, int TargetChannels, bool Affine>
[[gnu::always_inline]] inline void GatherRow(DrawContext& ctx, std::uint8_t* row, int x0, int x1,
                                             float* depth_row, bool depth_test, bool depth_write,
                                             Lanes geo, Lanes col, Lanes geo_dx, Lanes col_dx,
                                             float affine_w) {
  const RasterTexture& texture = *ctx.texture;
  const ImageView source = ctx.source;
  for (int x = x0; x <= x1; ++x, geo += geo_dx, col += col_dx) {
    const float z = geo[0];
    if (depth_test && !(z <= depth_row[x])) continue;
    if (ctx.count == ctx.capacity) Flush<TargetChannels>(ctx);
    const auto k = static_cast<std::size_t>(ctx.count++);
    const float w = Affine ? affine_w : 1.0f / geo[1];
    ShaderPixel& p = ctx.pixels[k];
    p.uv = Vec2(geo[2] * w, geo[3] * w);
    p.tint = blend_detail::FromLanes(col * w);
    p.source = SampleSource<SourceChannels>(texture, source, p.uv);
    p.destination = Color();
    p.source_image = ctx.source_image;
    ctx.targets[k] = row + static_cast<std::size_t>(x) * TargetChannels;
    // Written now, so that later triangles of the same batch are tested against it.
    if (depth_write) depth_row[x] = z;
  }
}

// One triangle's rows as they are walked: its edges at the first pixel of the box's first
// row and their steps, and its attribute planes.
struct TriangleRows {
  int x_begin = 0, y_begin = 0, y_last = 0;
  int64_t last_k = 0;  // the box's last pixel, from x_begin
  int64_t row0 = 0, row1 = 0, row2 = 0;
  int64_t step_x0 = 0, step_x1 = 0, step_x2 = 0;
  int64_t step_y0 = 0, step_y1 = 0, step_y2 = 0;
  EdgeStep s0, s1, s2;  // only for rows too wide to scan
  float inv_area = 0.0f;
  Lanes a2_geo, geo_d0, geo_d1, a2_col, col_d0, col_d1;
  std::uint8_t* pixels = nullptr;
  std::size_t width = 0;
  float* depth = nullptr;
};

// Calls span(row, depth_row, x0, x1, geo, col) for every row of the triangle that covers a
// pixel: the covered pixels x0 .. x1 and the attributes at x0 (col only WithColour, else
// zero). Each span kind gets a loop of its own, which keeps the row's values in registers.
template <int TargetChannels, bool WithColour, typename Span>
[[gnu::always_inline]] inline void WalkRows(const TriangleRows& t, Span&& span) {
  int64_t row0 = t.row0, row1 = t.row1, row2 = t.row2;
  const int64_t last_k = t.last_k;
  for (int y = t.y_begin; y <= t.y_last; ++y, row0 += t.step_y0, row1 += t.step_y1, row2 += t.step_y2) {
    int64_t lo = 0, hi = last_k;
    if (last_k < kScannedWidth) {
      ScanRow(row0, row1, row2, t.step_x0, t.step_x1, t.step_x2, lo, hi);
    } else {
      Narrow(row0, t.s0, lo, hi);
      Narrow(row1, t.s1, lo, hi);
      Narrow(row2, t.s2, lo, hi);
    }
    if (lo > hi) continue;
    float* const depth_row = t.depth != nullptr ? t.depth + static_cast<std::size_t>(y) * t.width : nullptr;
    std::uint8_t* const row = t.pixels + static_cast<std::size_t>(y) * t.width * TargetChannels;
    const float l0 = static_cast<float>(row0 + lo * t.step_x0) * t.inv_area;
    const float l1 = static_cast<float>(row1 + lo * t.step_x1) * t.inv_area;
    const Lanes geo = t.a2_geo + t.geo_d0 * l0 + t.geo_d1 * l1;
    Lanes col{};
    if constexpr (WithColour) col = t.a2_col + t.col_d0 * l0 + t.col_d1 * l1;
    span(row, depth_row, t.x_begin + static_cast<int>(lo), t.x_begin + static_cast<int>(hi), geo, col);
  }
}

// One counter-clockwise (on screen) triangle of positive doubled area.
template <int SourceChannels, int TargetChannels>
void FillTriangle(DrawContext& ctx, const ScreenVertex& v0, const ScreenVertex& v1,
                  const ScreenVertex& v2, int64_t area) {
  const IntRect& s = ctx.scissor;
  const int64_t half = kSubpixels / 2;
  const int64_t min_x = std::min({v0.x, v1.x, v2.x}), max_x = std::max({v0.x, v1.x, v2.x});
  const int64_t min_y = std::min({v0.y, v1.y, v2.y}), max_y = std::max({v0.y, v1.y, v2.y});
  TriangleRows t;
  // Pixel i's centre is i * 256 + 128.
  t.x_begin = static_cast<int>(std::max<int64_t>(s.x, FloorSubpixels(min_x - half + kSubpixels - 1)));
  const int x_last = static_cast<int>(std::min<int64_t>(s.x + s.width - 1, FloorSubpixels(max_x - half)));
  t.y_begin = static_cast<int>(std::max<int64_t>(s.y, FloorSubpixels(min_y - half + kSubpixels - 1)));
  t.y_last = static_cast<int>(std::min<int64_t>(s.y + s.height - 1, FloorSubpixels(max_y - half)));
  if (t.x_begin > x_last || t.y_begin > t.y_last) return;

  const Edge e12 = MakeEdge(v1, v2), e20 = MakeEdge(v2, v0), e01 = MakeEdge(v0, v1);
  const int64_t px0 = static_cast<int64_t>(t.x_begin) * kSubpixels + half;
  const int64_t py0 = static_cast<int64_t>(t.y_begin) * kSubpixels + half;
  t.row0 = e12.At(px0, py0, v1.x, v1.y);
  t.row1 = e20.At(px0, py0, v2.x, v2.y);
  t.row2 = e01.At(px0, py0, v0.x, v0.y);
  t.step_x0 = e12.a * kSubpixels;
  t.step_x1 = e20.a * kSubpixels;
  t.step_x2 = e01.a * kSubpixels;
  t.step_y0 = e12.b * kSubpixels;
  t.step_y1 = e20.b * kSubpixels;
  t.step_y2 = e01.b * kSubpixels;
  t.inv_area = 1.0f / static_cast<float>(area);

  // Attributes are planes over the screen: a2 + l0 (a0 - a2) + l1 (a1 - a2), stepped along a
  // row by their x gradients. Coverage stays exact: each row's span comes from the edges.
  const Attributes a0 = AttributesOf(v0), a1 = AttributesOf(v1), a2 = AttributesOf(v2);
  t.a2_geo = a2.geo;
  t.a2_col = a2.col;
  t.geo_d0 = a0.geo - a2.geo;
  t.geo_d1 = a1.geo - a2.geo;
  t.col_d0 = a0.col - a2.col;
  t.col_d1 = a1.col - a2.col;
  const float dl0 = static_cast<float>(t.step_x0) * t.inv_area;
  const float dl1 = static_cast<float>(t.step_x1) * t.inv_area;
  const Lanes geo_dx = t.geo_d0 * dl0 + t.geo_d1 * dl1;
  const Lanes col_dx = t.col_d0 * dl0 + t.col_d1 * dl1;

  // With one w at every corner (orthographic views, screen-space 2D) nothing needs the
  // perspective divide per pixel.
  const bool affine = v0.inv_w == v1.inv_w && v0.inv_w == v2.inv_w;
  const float w = 1.0f / v0.inv_w;
  Image& image = *ctx.target->color;
  // Rows by their offsets: Image::Row looks the channel count up on every call.
  t.pixels = image.MutableBytes().data();
  t.width = static_cast<std::size_t>(image.Width());
  t.depth = ctx.target->depth;
  const bool depth_test = ctx.state->depth_test && t.depth != nullptr;
  const bool depth_write = ctx.state->depth_write && t.depth != nullptr;
  t.last_k = x_last - t.x_begin;
  if (t.last_k >= kScannedWidth) {
    t.s0 = StepOf(t.step_x0);
    t.s1 = StepOf(t.step_x1);
    t.s2 = StepOf(t.step_x2);
  }
  using Yes = std::true_type;
  using No = std::false_type;
  if (!ctx.tinted) {
    const auto gather = [&](auto affine_tag) {
      WalkRows<TargetChannels, true>(t, [&](std::uint8_t* row, float* depth_row, int x0, int x1, Lanes geo, Lanes col) {
        GatherRow<SourceChannels, TargetChannels, decltype(affine_tag)::value>(
            ctx, row, x0, x1, depth_row, depth_test, depth_write, geo, col, geo_dx, col_dx, w);
      });
    };
    affine ? gather(Yes{}) : gather(No{});
    return;
  }
  // A copy of its own, which the pixels written cannot alias.
  const SpanSource source = ctx.span_source;
  const Lanes multiply = ctx.multiply;
  const auto tinted = [&](auto affine_tag, auto blend_tag) {
    constexpr bool kAffine = decltype(affine_tag)::value, kBlend = decltype(blend_tag)::value;
    const auto span_of = [&](std::uint8_t* row, float* depth_row, int x0, int x1, Lanes geo, Lanes col) {
      return TintedSpan{row, depth_row, depth_test, depth_write, x0, x1, geo, col, geo_dx, col_dx, w, multiply};
    };
#if defined(__SSE2__)
    // Tints within 0 .. 1 shade in integers; a tint the same at every corner is settled once.
    if (ctx.multiply_in_unit && v0.unit_color && v1.unit_color && v2.unit_color) {
      if (v0.color == v1.color && v0.color == v2.color) {
        const __m128i tint = fixed::Fraction16(blend_detail::ToLanes(v0.color) * multiply);
        WalkRows<TargetChannels, false>(t, [&](std::uint8_t* row, float* depth_row, int x0, int x1, Lanes geo, Lanes col) {
          fixed::FillTintedSpan<SourceChannels, TargetChannels, kAffine, kBlend>(span_of(row, depth_row, x0, x1, geo, col),
                                                                                 source, true, tint);
        });
      } else {
        WalkRows<TargetChannels, true>(t, [&](std::uint8_t* row, float* depth_row, int x0, int x1, Lanes geo, Lanes col) {
          fixed::FillTintedSpan<SourceChannels, TargetChannels, kAffine, kBlend>(span_of(row, depth_row, x0, x1, geo, col),
                                                                                 source, false, _mm_setzero_si128());
        });
      }
      return;
    }
#endif
    WalkRows<TargetChannels, true>(t, [&](std::uint8_t* row, float* depth_row, int x0, int x1, Lanes geo, Lanes col) {
      FillTintedSpan<SourceChannels, TargetChannels, kAffine, kBlend>(span_of(row, depth_row, x0, x1, geo, col), source);
    });
  };
  const bool blend = ctx.state->blend == RasterBlend::AlphaBlend;
  if (affine) {
    blend ? tinted(Yes{}, Yes{}) : tinted(Yes{}, No{});
  } else {
    blend ? tinted(No{}, Yes{}) : tinted(No{}, No{});
  }
}

template <int SourceChannels, int TargetChannels>
void FillProjected(DrawContext& ctx, const ScreenVertex& s0, const ScreenVertex& s1,
                   const ScreenVertex& s2) {
  const int64_t area = (s1.x - s0.x) * (s2.y - s0.y) - (s1.y - s0.y) * (s2.x - s0.x);
  if (area == 0) return;
  // Clockwise on the screen (negative area) is a front face.
  const bool front = area < 0;
  const CullMode cull = ctx.state->cull;
  if ((cull == CullMode::Back && !front) || (cull == CullMode::Front && front)) return;
  if (front) {
    FillTriangle<SourceChannels, TargetChannels>(ctx, s0, s2, s1, -area);
  } else {
    FillTriangle<SourceChannels, TargetChannels>(ctx, s0, s1, s2, area);
  }
}

template <int SourceChannels, int TargetChannels>
void SetUpAndFill(DrawContext& ctx, const RasterVertex& a, const RasterVertex& b,
                  const RasterVertex& c) {
  ScreenVertex s0, s1, s2;
  const IntRect& viewport = ctx.target->viewport;
  if (!Project(a, viewport, s0) || !Project(b, viewport, s1) || !Project(c, viewport, s2)) return;
  FillProjected<SourceChannels, TargetChannels>(ctx, s0, s1, s2);
}

// Draws the triangles at the given offsets into the indices, or all of them (none given).
template <int SourceChannels, int TargetChannels>
void DrawAll(DrawContext& ctx, std::span<const RasterVertex> vertices, std::span<const int> indices,
             const std::span<const int>* triangles) {
  const auto n = static_cast<unsigned>(vertices.size());
  RasterVertex poly[kMaxClipped], scratch[kMaxClipped];
  const unsigned* codes = ctx.codes;
  const ScreenVertex* screen = ctx.screen;
  const int64_t band_lo = static_cast<int64_t>(ctx.scissor.y) * kSubpixels;
  const int64_t band_hi = static_cast<int64_t>(ctx.scissor.y + ctx.scissor.height) * kSubpixels;
  const auto draw = [&](std::size_t t) {
    const int i0 = indices[t], i1 = indices[t + 1], i2 = indices[t + 2];
    if (static_cast<unsigned>(i0) >= n || static_cast<unsigned>(i1) >= n ||
        static_cast<unsigned>(i2) >= n) {
      return;
    }
    const auto k0 = static_cast<std::size_t>(i0), k1 = static_cast<std::size_t>(i1), k2 = static_cast<std::size_t>(i2);
    const unsigned ca = codes[k0], cb = codes[k1], cc = codes[k2];
    if (((ca | cb | cc) & kUnprojectable) != 0) return;
    if ((ca & cb & cc) != 0) return;  // wholly outside one plane
    if ((ca | cb | cc) == 0) {
      // A triangle wholly above or below this band costs no more than this test.
      const int64_t y_min = std::min({screen[k0].y, screen[k1].y, screen[k2].y});
      const int64_t y_max = std::max({screen[k0].y, screen[k1].y, screen[k2].y});
      if (y_max < band_lo || y_min > band_hi) return;
      FillProjected<SourceChannels, TargetChannels>(ctx, screen[k0], screen[k1], screen[k2]);
      return;
    }
    poly[0] = vertices[k0];
    poly[1] = vertices[k1];
    poly[2] = vertices[k2];
    int count = 3;
    const unsigned crossed = ca | cb | cc;
    for (int plane = 0; plane < kPlaneCount && count >= 3; ++plane) {
      if ((crossed & (1u << plane)) == 0) continue;
      count = ClipAgainst(plane, poly, count, scratch);
      std::copy(scratch, scratch + count, poly);
    }
    for (int k = 1; k + 1 < count; ++k) {
      SetUpAndFill<SourceChannels, TargetChannels>(ctx, poly[0], poly[k], poly[k + 1]);
    }
  };
  if (triangles != nullptr) {
    for (const int t : *triangles) draw(static_cast<std::size_t>(t));
  } else {
    for (std::size_t t = 0; t + 2 < indices.size(); t += 3) draw(t);
  }
  Flush<TargetChannels>(ctx);
}

template <int SourceChannels>
void DrawForTarget(DrawContext& ctx, std::span<const RasterVertex> vertices,
                   std::span<const int> indices, const std::span<const int>* triangles) {
  if (ctx.target->color->Channels() == 4) {
    DrawAll<SourceChannels, 4>(ctx, vertices, indices, triangles);
  } else {
    DrawAll<SourceChannels, 3>(ctx, vertices, indices, triangles);
  }
}

// Below this many triangles every band looks at each of them: listing them costs more.
constexpr std::size_t kListedTriangles = 256;
constexpr int64_t kBandSubpixels = kBandRows * kSubpixels;

// Lists, for each band of the draw's rows, the triangles that may touch it (those the band's
// own test in DrawAll would not skip, and every clipped one), keeping their order.
void ListBandTriangles(PreparedDraw& d) {
  d.band_start.clear();
  d.band_triangles.clear();
  const std::size_t triangles = d.indices.size() / 3;
  const int first = d.row_begin / kBandRows, last = (d.row_end - 1) / kBandRows;
  if (triangles < kListedTriangles || first == last) return;
  const auto n = static_cast<unsigned>(d.vertices.size());
  // The bands [lo, hi] of each triangle (lo > hi: none), then counted, then placed.
  std::vector<std::pair<int, int>> span(triangles, {1, 0});
  std::vector<int> count(static_cast<std::size_t>(last - first + 2), 0);
  for (std::size_t i = 0; i < triangles; ++i) {
    const int i0 = d.indices[3 * i], i1 = d.indices[3 * i + 1], i2 = d.indices[3 * i + 2];
    if (static_cast<unsigned>(i0) >= n || static_cast<unsigned>(i1) >= n || static_cast<unsigned>(i2) >= n) continue;
    const auto k0 = static_cast<std::size_t>(i0), k1 = static_cast<std::size_t>(i1), k2 = static_cast<std::size_t>(i2);
    const unsigned ca = d.codes[k0], cb = d.codes[k1], cc = d.codes[k2];
    if (((ca | cb | cc) & kUnprojectable) != 0 || (ca & cb & cc) != 0) continue;
    int lo = first, hi = last;
    if ((ca | cb | cc) == 0) {
      const int64_t y_min = std::min({d.screen[k0].y, d.screen[k1].y, d.screen[k2].y});
      const int64_t y_max = std::max({d.screen[k0].y, d.screen[k1].y, d.screen[k2].y});
      // Band b is skipped when y_max < b * B or y_min > (b + 1) * B (B its subpixels).
      lo = static_cast<int>(std::max<int64_t>(first, FloorDiv(y_min + kBandSubpixels - 1, kBandSubpixels) - 1));
      hi = static_cast<int>(std::min<int64_t>(last, FloorDiv(y_max, kBandSubpixels)));
    }
    span[i] = {lo, hi};
    for (int b = lo; b <= hi; ++b) ++count[static_cast<std::size_t>(b - first + 1)];
  }
  for (std::size_t b = 1; b < count.size(); ++b) count[b] += count[b - 1];
  d.band_first = first;
  d.band_start = count;
  d.band_triangles.resize(static_cast<std::size_t>(count.back()));
  for (std::size_t i = 0; i < triangles; ++i) {
    for (int b = span[i].first; b <= span[i].second; ++b) {
      d.band_triangles[static_cast<std::size_t>(count[static_cast<std::size_t>(b - first)]++)] = static_cast<int>(3 * i);
    }
  }
}

// Vertices projected per job when a draw's are spread over the pool.
constexpr std::size_t kVertexChunk = 4096;

// Each thread's batch of pixels for programs, kept from draw to draw.
struct Batch {
  std::vector<ShaderPixel> pixels = std::vector<ShaderPixel>(kBatch);
  std::vector<std::uint8_t*> targets = std::vector<std::uint8_t*>(kBatch);
};

}  // namespace

void PreparedDraw::Own() {
  own_vertices.assign(vertices.begin(), vertices.end());
  own_indices.assign(indices.begin(), indices.end());
  vertices = own_vertices;
  indices = own_indices;
}

bool Prepare(PreparedDraw& d, WorkerPool* pool) {
  if (d.clear) {
    if (d.target.color == nullptr) return false;
    d.scissor = Intersect(d.clear->rect, IntRect{0, 0, d.target.color->Width(), d.target.color->Height()});
    d.row_begin = d.scissor.y;
    d.row_end = d.scissor.y + d.scissor.height;
    return !d.scissor.Empty();
  }
  if (d.target.color == nullptr || d.target.color->Empty() || d.target.viewport.Empty()) return false;
  d.scissor = Intersect(Intersect(d.target.scissor, d.target.viewport),
                        IntRect{0, 0, d.target.color->Width(), d.target.color->Height()});
  if (d.scissor.Empty()) return false;
  d.source_image = d.texture.image;
  if (d.texture.image != nullptr && d.texture.image->Empty()) {
    // An empty texture reads as nothing, as its texels would: transparent black.
    d.texture.image = nullptr;
    if (d.program) {
      d.program = [program = std::move(d.program)](const PixelRun& run) {
        for (ShaderPixel* p = run.pixels; p != run.pixels + run.count; ++p) p->source = Color();
        program(run);
      };
    }
    d.multiply = Color();
  }
  // Vertices are shared by several triangles: each is classified and projected once, many of
  // them in chunks on the pool.
  const std::size_t n = d.vertices.size();
  d.codes.resize(n);
  d.screen.resize(n);
  struct Rows {
    int64_t y_min = INT64_MAX, y_max = INT64_MIN;
    bool clipped = false;
  };
  const auto classify = [&d](std::size_t begin, std::size_t end) {
    Rows rows;
    for (std::size_t i = begin; i < end; ++i) {
      d.codes[i] = Outcode(d.vertices[i].clip);
      if (d.codes[i] == 0 && !Project(d.vertices[i], d.target.viewport, d.screen[i])) d.codes[i] = kUnprojectable;
      if (d.codes[i] == 0) {
        rows.y_min = std::min(rows.y_min, d.screen[i].y);
        rows.y_max = std::max(rows.y_max, d.screen[i].y);
      } else {
        rows.clipped = true;
      }
    }
    return rows;
  };
  Rows all;
  if (pool != nullptr && pool->Threads() > 1 && n >= 2 * kVertexChunk) {
    std::vector<Rows> parts((n + kVertexChunk - 1) / kVertexChunk);
    pool->Run(static_cast<int>(parts.size()), [&](int c) {
      const std::size_t begin = static_cast<std::size_t>(c) * kVertexChunk;
      parts[static_cast<std::size_t>(c)] = classify(begin, std::min(n, begin + kVertexChunk));
    });
    for (const Rows& part : parts) {
      all = {std::min(all.y_min, part.y_min), std::max(all.y_max, part.y_max), all.clipped || part.clipped};
    }
  } else {
    all = classify(0, n);
  }
  const int64_t y_min = all.y_min, y_max = all.y_max;
  const bool clipped = all.clipped;
  d.row_begin = d.scissor.y;
  d.row_end = d.scissor.y + d.scissor.height;
  if (!clipped) {
    if (y_min > y_max) return false;
    d.row_begin = static_cast<int>(std::max<int64_t>(d.row_begin, FloorDiv(y_min, kSubpixels)));
    d.row_end = static_cast<int>(std::min<int64_t>(d.row_end, FloorDiv(y_max, kSubpixels) + 1));
  }
  if (d.row_begin >= d.row_end) return false;
  ListBandTriangles(d);
  return true;
}

namespace {

// The clear's rows [y0, y1): the first row's colour built once, then copied.
void ClearRows(const PreparedDraw& d, int y0, int y1) {
  const RasterClear& clear = *d.clear;
  Image& image = *d.target.color;
  const IntRect& r = d.scissor;
  if (clear.clear_color) {
    const auto channels = static_cast<std::size_t>(image.Channels());
    const std::uint8_t bytes[4] = {clear.color.r, clear.color.g, clear.color.b, clear.color.a};
    const std::size_t row_bytes = static_cast<std::size_t>(r.width) * channels;
    std::uint8_t* first = image.Row(y0) + static_cast<std::size_t>(r.x) * channels;
    for (std::size_t i = 0; i < row_bytes; i += channels) std::memcpy(first + i, bytes, channels);
    for (int y = y0 + 1; y < y1; ++y) std::memcpy(image.Row(y) + static_cast<std::size_t>(r.x) * channels, first, row_bytes);
  }
  if (clear.depth != nullptr) {
    // The same for the depth: a fill of floats is not vectorised, a copy is.
    const auto width = static_cast<std::size_t>(image.Width());
    float* first = clear.depth + static_cast<std::size_t>(y0) * width + static_cast<std::size_t>(r.x);
    std::fill_n(first, r.width, clear.depth_value);
    for (int y = y0 + 1; y < y1; ++y)
      std::memcpy(first + static_cast<std::size_t>(y - y0) * width, first, static_cast<std::size_t>(r.width) * sizeof(float));
  }
}

}  // namespace

void FillRows(const PreparedDraw& d, int y0, int y1) {
  y0 = std::max(y0, d.row_begin);
  y1 = std::min(y1, d.row_end);
  if (y0 >= y1) return;
  if (d.clear) {
    ClearRows(d, y0, y1);
    return;
  }
  DrawContext ctx;
  ctx.target = &d.target;
  ctx.state = &d.state;
  ctx.texture = &d.texture;
  ctx.program = d.program ? &d.program : nullptr;
  ctx.source_image = d.source_image;
  ctx.tinted = !d.program;
  ctx.multiply = blend_detail::ToLanes(d.multiply);
  ctx.multiply_in_unit = InUnit(d.multiply);
  ctx.scissor = Intersect(d.scissor, IntRect{d.scissor.x, y0, d.scissor.width, y1 - y0});
  if (ctx.scissor.Empty()) return;
  ctx.codes = d.codes.data();
  ctx.screen = d.screen.data();
  if (!ctx.tinted) {
    // A batch small enough to stay in the cache, large enough to make the call cheap.
    static thread_local Batch batch;
    ctx.pixels = batch.pixels.data();
    ctx.targets = batch.targets.data();
    ctx.capacity = kBatch;
  }
  // Rows within one listed band need look only at that band's triangles.
  std::span<const int> listed;
  const std::span<const int>* triangles = nullptr;
  const int band = y0 / kBandRows;
  if (!d.band_start.empty() && y1 <= (band + 1) * kBandRows) {
    const auto b = static_cast<std::size_t>(band - d.band_first);
    listed = std::span<const int>(d.band_triangles)
                 .subspan(static_cast<std::size_t>(d.band_start[b]),
                          static_cast<std::size_t>(d.band_start[b + 1] - d.band_start[b]));
    triangles = &listed;
  }
  const Image* source = d.texture.image;
  if (source == nullptr) {
    DrawForTarget<0>(ctx, d.vertices, d.indices, triangles);
  } else {
    ctx.source = ViewOf(*source);
    ctx.span_source = SpanSourceOf(d.texture, ctx.source);
    if (source->Channels() == 4) {
      DrawForTarget<4>(ctx, d.vertices, d.indices, triangles);
    } else {
      DrawForTarget<3>(ctx, d.vertices, d.indices, triangles);
    }
  }
}

}  // namespace eng::raster_detail
