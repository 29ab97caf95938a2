#include "engine/render/rasterizer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <type_traits>
#include <vector>

#include "engine/render/blend.h"
#include "engine/render/pixel_access.h"

namespace eng {

IntRect Intersect(const IntRect& a, const IntRect& b) {
  const int x0 = std::max(a.x, b.x);
  const int y0 = std::max(a.y, b.y);
  const int x1 = std::min(a.x + a.width, b.x + b.width);
  const int y1 = std::min(a.y + a.height, b.y + b.height);
  if (x1 <= x0 || y1 <= y0) return {};
  return {x0, y0, x1 - x0, y1 - y0};
}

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

struct ScreenVertex {
  int64_t x = 0, y = 0;  // snapped pixels x 256
  float z = 0.0f;        // 0 near .. 1 far
  float inv_w = 1.0f;
  Vec2 uv_w{0.0f};       // uv / w
  Color color_w;         // colour / w
};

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
  return true;
}

int64_t FloorDiv(int64_t a, int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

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

using blend_detail::Lanes;

// The per-draw constants and scratch shared by its triangles.
struct DrawContext {
  const RasterTarget* target = nullptr;
  const RasterState* state = nullptr;
  const RasterTexture* texture = nullptr;
  const PixelProgram* program = nullptr;
  IntRect scissor;
  // Pixels gathered for shading, handed to the program in batches of up to `capacity`.
  std::vector<ShaderPixel> pixels;
  std::vector<std::uint8_t*> targets;  // where each one is written
  int count = 0;
  int capacity = 0;
  std::vector<unsigned> codes;
  std::vector<ScreenVertex> screen;
  ImageView source;  // the texture's pixels, when it has some
  // Shading inline as source x tint x `multiply` instead of through the program.
  bool tinted = false;
  Lanes multiply{1.0f, 1.0f, 1.0f, 1.0f};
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

// Narrows [lo, hi] to the steps k at which e + k * step >= 0 (empty: lo > hi). The estimate
// from the reciprocal is settled exactly on the integers.
void Narrow(int64_t e, const EdgeStep& s, int64_t& lo, int64_t& hi) {
  const int64_t step = s.step;
  if (step > 0) {
    if (e < 0) lo = std::max(lo, (-e + step - 1) / step);
  } else if (step < 0) {
    hi = e < 0 ? -1 : std::min(hi, e / -step);
  } else if (e < 0) {
    hi = -1;
  }
}

// Shades the gathered pixels and writes them.
template <int TargetChannels>
void Flush(DrawContext& ctx) {
  const int count = ctx.count;
  if (count == 0) return;
  ctx.count = 0;
  (*ctx.program)(PixelRun{ctx.pixels.data(), count});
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
[[gnu::always_inline]] inline void GatherRow(DrawContext& ctx, int y, int x0, int x1,
                                             float* depth_row, bool depth_test, bool depth_write,
                                             Lanes geo, Lanes col, Lanes geo_dx, Lanes col_dx,
                                             float affine_w) {
  const RasterTexture& texture = *ctx.texture;
  const ImageView source = ctx.source;
  std::uint8_t* row = ctx.target->color->Row(y);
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
    ctx.targets[k] = row + static_cast<std::size_t>(x) * TargetChannels;
    // Written now, so that later triangles of the same batch are tested against it.
    if (depth_write) depth_row[x] = z;
  }
}

// The same for source x tint x multiply, shaded and written at once.
template <int SourceChannels, int TargetChannels, bool Affine>
[[gnu::always_inline]] inline void GatherTinted(DrawContext& ctx, int y, int x0, int x1,
                                                float* depth_row, bool depth_test,
                                                bool depth_write, Lanes geo, Lanes col,
                                                Lanes geo_dx, Lanes col_dx, float affine_w) {
  const RasterTexture& texture = *ctx.texture;
  const ImageView source = ctx.source;
  const Lanes multiply = ctx.multiply;
  const bool blend = ctx.state->blend == RasterBlend::AlphaBlend;
  std::uint8_t* row = ctx.target->color->Row(y);
  for (int x = x0; x <= x1; ++x, geo += geo_dx, col += col_dx) {
    const float z = geo[0];
    if (depth_test && !(z <= depth_row[x])) continue;
    const float w = Affine ? affine_w : 1.0f / geo[1];
    const Vec2 uv(geo[2] * w, geo[3] * w);
    Lanes shaded =
        blend_detail::ToLanes(SampleSource<SourceChannels>(texture, source, uv)) * (col * w) *
        multiply;
    std::uint8_t* p = row + static_cast<std::size_t>(x) * TargetChannels;
    if (blend) {
      StorePixel<TargetChannels>(p, Over(blend_detail::FromLanes(shaded), LoadPixel<TargetChannels>(p)));
    } else {
      shaded[3] = 1.0f;
      StorePixel<TargetChannels>(p, blend_detail::FromLanes(shaded));
    }
    if (depth_write) depth_row[x] = z;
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
  // Pixel i's centre is i * 256 + 128.
  const int x_begin = static_cast<int>(
      std::max<int64_t>(s.x, FloorDiv(min_x - half + kSubpixels - 1, kSubpixels)));
  const int x_last =
      static_cast<int>(std::min<int64_t>(s.x + s.width - 1, FloorDiv(max_x - half, kSubpixels)));
  const int y_begin = static_cast<int>(
      std::max<int64_t>(s.y, FloorDiv(min_y - half + kSubpixels - 1, kSubpixels)));
  const int y_last =
      static_cast<int>(std::min<int64_t>(s.y + s.height - 1, FloorDiv(max_y - half, kSubpixels)));
  if (x_begin > x_last || y_begin > y_last) return;

  const Edge e12 = MakeEdge(v1, v2), e20 = MakeEdge(v2, v0), e01 = MakeEdge(v0, v1);
  const int64_t px0 = static_cast<int64_t>(x_begin) * kSubpixels + half;
  const int64_t py0 = static_cast<int64_t>(y_begin) * kSubpixels + half;
  int64_t row0 = e12.At(px0, py0, v1.x, v1.y);
  int64_t row1 = e20.At(px0, py0, v2.x, v2.y);
  int64_t row2 = e01.At(px0, py0, v0.x, v0.y);
  const int64_t step_x0 = e12.a * kSubpixels, step_x1 = e20.a * kSubpixels,
                step_x2 = e01.a * kSubpixels;
  const int64_t step_y0 = e12.b * kSubpixels, step_y1 = e20.b * kSubpixels,
                step_y2 = e01.b * kSubpixels;
  const float inv_area = 1.0f / static_cast<float>(area);

  // Attributes are planes over the screen: a2 + l0 (a0 - a2) + l1 (a1 - a2), stepped along a
  // row by their x gradients. Coverage stays exact: each row's span comes from the edges.
  const Attributes a0 = AttributesOf(v0), a1 = AttributesOf(v1), a2 = AttributesOf(v2);
  const Lanes geo_d0 = a0.geo - a2.geo, geo_d1 = a1.geo - a2.geo;
  const Lanes col_d0 = a0.col - a2.col, col_d1 = a1.col - a2.col;
  const float dl0 = static_cast<float>(step_x0) * inv_area;
  const float dl1 = static_cast<float>(step_x1) * inv_area;
  const Lanes geo_dx = geo_d0 * dl0 + geo_d1 * dl1;
  const Lanes col_dx = col_d0 * dl0 + col_d1 * dl1;

  // With one w at every corner (orthographic views, screen-space 2D) nothing needs the
  // perspective divide per pixel.
  const bool affine = v0.inv_w == v1.inv_w && v0.inv_w == v2.inv_w;
  const float w = 1.0f / v0.inv_w;
  const Image& image = *ctx.target->color;
  float* const depth = ctx.target->depth;
  const bool depth_test = ctx.state->depth_test && depth != nullptr;
  const bool depth_write = ctx.state->depth_write && depth != nullptr;
  const EdgeStep s0 = StepOf(step_x0), s1 = StepOf(step_x1), s2 = StepOf(step_x2);
  const int64_t last_k = x_last - x_begin;
  for (int y = y_begin; y <= y_last; ++y, row0 += step_y0, row1 += step_y1, row2 += step_y2) {
    int64_t lo = 0, hi = last_k;
    Narrow(row0, s0, lo, hi);
    Narrow(row1, s1, lo, hi);
    Narrow(row2, s2, lo, hi);
    if (lo > hi) continue;
    float* depth_row =
        depth != nullptr ? depth + static_cast<std::size_t>(y) * image.Width() : nullptr;
    const float l0 = static_cast<float>(row0 + lo * step_x0) * inv_area;
    const float l1 = static_cast<float>(row1 + lo * step_x1) * inv_area;
    const Lanes geo = a2.geo + geo_d0 * l0 + geo_d1 * l1;
    const Lanes col = a2.col + col_d0 * l0 + col_d1 * l1;
    const int x0 = x_begin + static_cast<int>(lo), x1 = x_begin + static_cast<int>(hi);
    const auto gather = [&](auto affine_tag, auto tinted_tag) {
      constexpr bool kAffine = decltype(affine_tag)::value;
      if constexpr (decltype(tinted_tag)::value) {
        GatherTinted<SourceChannels, TargetChannels, kAffine>(
            ctx, y, x0, x1, depth_row, depth_test, depth_write, geo, col, geo_dx, col_dx, w);
      } else {
        GatherRow<SourceChannels, TargetChannels, kAffine>(
            ctx, y, x0, x1, depth_row, depth_test, depth_write, geo, col, geo_dx, col_dx, w);
      }
    };
    using Yes = std::true_type;
    using No = std::false_type;
    if (ctx.tinted) {
      affine ? gather(Yes{}, Yes{}) : gather(No{}, Yes{});
    } else {
      affine ? gather(Yes{}, No{}) : gather(No{}, No{});
    }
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

template <int SourceChannels, int TargetChannels>
void DrawAll(DrawContext& ctx, std::span<const RasterVertex> vertices,
             std::span<const int> indices) {
  const auto n = static_cast<unsigned>(vertices.size());
  RasterVertex poly[kMaxClipped], scratch[kMaxClipped];
  // Vertices are shared by several triangles: each is classified and projected once.
  std::vector<unsigned>& codes = ctx.codes;
  std::vector<ScreenVertex>& screen = ctx.screen;
  codes.resize(n);
  screen.resize(n);
  for (unsigned i = 0; i < n; ++i) {
    codes[i] = Outcode(vertices[i].clip);
    if (codes[i] == 0 && !Project(vertices[i], ctx.target->viewport, screen[i])) codes[i] = kUnprojectable;
  }
  for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
    const int i0 = indices[t], i1 = indices[t + 1], i2 = indices[t + 2];
    if (static_cast<unsigned>(i0) >= n || static_cast<unsigned>(i1) >= n ||
        static_cast<unsigned>(i2) >= n) {
      continue;
    }
    const RasterVertex& a = vertices[static_cast<std::size_t>(i0)];
    const RasterVertex& b = vertices[static_cast<std::size_t>(i1)];
    const RasterVertex& c = vertices[static_cast<std::size_t>(i2)];
    const unsigned ca = codes[static_cast<std::size_t>(i0)], cb = codes[static_cast<std::size_t>(i1)],
                   cc = codes[static_cast<std::size_t>(i2)];
    if (((ca | cb | cc) & kUnprojectable) != 0) continue;
    if ((ca & cb & cc) != 0) continue;  // wholly outside one plane
    if ((ca | cb | cc) == 0) {
      FillProjected<SourceChannels, TargetChannels>(ctx, screen[static_cast<std::size_t>(i0)],
                                                    screen[static_cast<std::size_t>(i1)],
                                                    screen[static_cast<std::size_t>(i2)]);
      continue;
    }
    poly[0] = a;
    poly[1] = b;
    poly[2] = c;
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
  }
  Flush<TargetChannels>(ctx);
}

template <int SourceChannels>
void DrawForTarget(DrawContext& ctx, std::span<const RasterVertex> vertices,
                   std::span<const int> indices) {
  if (ctx.target->color->Channels() == 4) {
    DrawAll<SourceChannels, 4>(ctx, vertices, indices);
  } else {
    DrawAll<SourceChannels, 3>(ctx, vertices, indices);
  }
}

}  // namespace

namespace {

// Shades through `program`, or inline as source x tint x multiply when there is none.
void Draw(const RasterTarget& target, const RasterState& state,
          std::span<const RasterVertex> vertices, std::span<const int> indices,
          const RasterTexture& texture, const PixelProgram* program, const Color& multiply) {
  if (target.color == nullptr || target.color->Empty()) return;
  DrawContext ctx;
  ctx.target = &target;
  ctx.state = &state;
  ctx.texture = &texture;
  ctx.program = program;
  ctx.tinted = program == nullptr;
  ctx.multiply = blend_detail::ToLanes(multiply);
  ctx.scissor = Intersect(Intersect(target.scissor, target.viewport),
                          IntRect{0, 0, target.color->Width(), target.color->Height()});
  if (ctx.scissor.Empty() || target.viewport.Empty()) return;
  if (!ctx.tinted) {
    // A batch small enough to stay in the cache, large enough to make the call cheap.
    ctx.capacity = kBatch;
    const auto capacity = static_cast<std::size_t>(ctx.capacity);
    ShaderPixel blank;
    blank.source_image = texture.image;
    ctx.pixels.assign(capacity, blank);
    ctx.targets.assign(capacity, nullptr);
  }
  const Image* source = texture.image;
  if (source == nullptr) {
    DrawForTarget<0>(ctx, vertices, indices);
  } else if (source->Empty()) {
    // An empty texture reads as nothing, as its texels would: transparent black.
    RasterTexture clear = texture;
    clear.image = nullptr;
    ctx.texture = &clear;
    const PixelProgram cleared = [program](const PixelRun& run) {
      for (ShaderPixel* p = run.pixels; p != run.pixels + run.count; ++p) p->source = Color();
      (*program)(run);
    };
    if (program != nullptr) ctx.program = &cleared;
    ctx.multiply = blend_detail::ToLanes(Color());
    DrawForTarget<0>(ctx, vertices, indices);
  } else {
    ctx.source = ViewOf(*source);
    if (source->Channels() == 4) {
      DrawForTarget<4>(ctx, vertices, indices);
    } else {
      DrawForTarget<3>(ctx, vertices, indices);
    }
  }
}

}  // namespace

void DrawTriangles(const RasterTarget& target, const RasterState& state,
                   std::span<const RasterVertex> vertices, std::span<const int> indices,
                   const RasterTexture& texture, const PixelProgram& program) {
  if (program) Draw(target, state, vertices, indices, texture, &program, Color());
}

void DrawTrianglesTinted(const RasterTarget& target, const RasterState& state,
                         std::span<const RasterVertex> vertices, std::span<const int> indices,
                         const RasterTexture& texture, const Color& multiply) {
  Draw(target, state, vertices, indices, texture, nullptr, multiply);
}

}  // namespace eng
