#include "engine/render/rasterizer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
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

// --- clipping in clip space ---

enum Plane { kNear, kFar, kLeft, kRight, kBottom, kTop, kPlaneCount };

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

// Which planes the three vertices are outside of (bit per plane), for each vertex.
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

bool Project(const RasterVertex& v, const IntRect& viewport, ScreenVertex& out) {
  if (!(v.clip.w > 1e-20f) || !std::isfinite(v.clip.x) || !std::isfinite(v.clip.y) ||
      !std::isfinite(v.clip.z)) {
    return false;
  }
  const float inv_w = 1.0f / v.clip.w;
  const float sx = viewport.x + (v.clip.x * inv_w + 1.0f) * 0.5f * viewport.width;
  const float sy = viewport.y + (v.clip.y * inv_w + 1.0f) * 0.5f * viewport.height;
  out.x = std::llround(static_cast<double>(sx) * kSubpixels);
  out.y = std::llround(static_cast<double>(sy) * kSubpixels);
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

// The per-draw constants and scratch shared by its triangles.
struct DrawContext {
  const RasterTarget* target = nullptr;
  const RasterState* state = nullptr;
  const RasterTexture* texture = nullptr;
  const PixelProgram* program = nullptr;
  IntRect scissor;
  std::vector<ShaderPixel> pixels;
  std::vector<int> xs;
  std::vector<float> zs;
};

template <int SourceChannels>
[[gnu::always_inline]] inline Color SampleSource(const RasterTexture& texture, Vec2 uv) {
  if constexpr (SourceChannels == 0) {
    return Color(1.0f, 1.0f, 1.0f, 1.0f);
  } else {
    float u = uv.x * texture.scale.x + texture.offset.x;
    float v = uv.y * texture.scale.y + texture.offset.y;
    if (!std::isfinite(u)) u = 0.0f;
    if (!std::isfinite(v)) v = 0.0f;
    if (texture.repeat) {
      u -= std::floor(u);
      v -= std::floor(v);
    }
    return SampleBilinear<SourceChannels>(*texture.image, u, v);
  }
}

// Shades and writes the pixels gathered on one row.
template <int TargetChannels>
void FlushRow(DrawContext& ctx, int y, int count) {
  if (count == 0) return;
  (*ctx.program)(PixelRun{ctx.pixels.data(), count});
  Image& image = *ctx.target->color;
  std::uint8_t* row = image.Row(y);
  const bool blend = ctx.state->blend == RasterBlend::AlphaBlend;
  float* depth = ctx.state->depth_write && ctx.target->depth != nullptr
                     ? ctx.target->depth + static_cast<std::size_t>(y) * image.Width()
                     : nullptr;
  for (int k = 0; k < count; ++k) {
    std::uint8_t* p = row + static_cast<std::size_t>(ctx.xs[k]) * TargetChannels;
    const Color& shaded = ctx.pixels[k].destination;
    if (blend) {
      StorePixel<TargetChannels>(p, Over(shaded, LoadPixel<TargetChannels>(p)));
    } else {
      StorePixel<TargetChannels>(p, Color(shaded.r, shaded.g, shaded.b, 1.0f));
    }
    if (depth != nullptr) depth[ctx.xs[k]] = ctx.zs[k];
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

  const Image& image = *ctx.target->color;
  const bool depth_test = ctx.state->depth_test && ctx.target->depth != nullptr;
  const RasterTexture& texture = *ctx.texture;
  for (int y = y_begin; y <= y_last; ++y, row0 += step_y0, row1 += step_y1, row2 += step_y2) {
    const float* depth_row =
        depth_test ? ctx.target->depth + static_cast<std::size_t>(y) * image.Width() : nullptr;
    int64_t w0 = row0, w1 = row1, w2 = row2;
    int count = 0;
    bool entered = false;
    for (int x = x_begin; x <= x_last; ++x, w0 += step_x0, w1 += step_x1, w2 += step_x2) {
      if ((w0 | w1 | w2) < 0) {
        if (entered) break;  // a triangle's row is one run
        continue;
      }
      entered = true;
      const float l0 = static_cast<float>(w0) * inv_area;
      const float l1 = static_cast<float>(w1) * inv_area;
      const float l2 = 1.0f - l0 - l1;
      const float z = l0 * v0.z + l1 * v1.z + l2 * v2.z;
      if (depth_row != nullptr && !(z <= depth_row[x])) continue;
      const float inv_w = l0 * v0.inv_w + l1 * v1.inv_w + l2 * v2.inv_w;
      const float w = 1.0f / inv_w;
      ShaderPixel& p = ctx.pixels[static_cast<std::size_t>(count)];
      p.uv = (v0.uv_w * l0 + v1.uv_w * l1 + v2.uv_w * l2) * w;
      p.tint = (v0.color_w * l0 + v1.color_w * l1 + v2.color_w * l2) * w;
      p.source = SampleSource<SourceChannels>(texture, p.uv);
      p.destination = Color();
      ctx.xs[static_cast<std::size_t>(count)] = x;
      ctx.zs[static_cast<std::size_t>(count)] = z;
      ++count;
    }
    FlushRow<TargetChannels>(ctx, y, count);
  }
}

template <int SourceChannels, int TargetChannels>
void SetUpAndFill(DrawContext& ctx, const RasterVertex& a, const RasterVertex& b,
                  const RasterVertex& c) {
  ScreenVertex s0, s1, s2;
  const IntRect& viewport = ctx.target->viewport;
  if (!Project(a, viewport, s0) || !Project(b, viewport, s1) || !Project(c, viewport, s2)) return;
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
void DrawAll(DrawContext& ctx, std::span<const RasterVertex> vertices,
             std::span<const int> indices) {
  const auto n = static_cast<unsigned>(vertices.size());
  RasterVertex poly[kMaxClipped], scratch[kMaxClipped];
  for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
    const int i0 = indices[t], i1 = indices[t + 1], i2 = indices[t + 2];
    if (static_cast<unsigned>(i0) >= n || static_cast<unsigned>(i1) >= n ||
        static_cast<unsigned>(i2) >= n) {
      continue;
    }
    const RasterVertex& a = vertices[static_cast<std::size_t>(i0)];
    const RasterVertex& b = vertices[static_cast<std::size_t>(i1)];
    const RasterVertex& c = vertices[static_cast<std::size_t>(i2)];
    const unsigned ca = Outcode(a.clip), cb = Outcode(b.clip), cc = Outcode(c.clip);
    if ((ca & cb & cc) != 0) continue;  // wholly outside one plane
    if ((ca | cb | cc) == 0) {
      SetUpAndFill<SourceChannels, TargetChannels>(ctx, a, b, c);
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

void DrawTriangles(const RasterTarget& target, const RasterState& state,
                   std::span<const RasterVertex> vertices, std::span<const int> indices,
                   const RasterTexture& texture, const PixelProgram& program) {
  if (target.color == nullptr || target.color->Empty() || !program) return;
  DrawContext ctx;
  ctx.target = &target;
  ctx.state = &state;
  ctx.texture = &texture;
  ctx.program = &program;
  ctx.scissor = Intersect(Intersect(target.scissor, target.viewport),
                          IntRect{0, 0, target.color->Width(), target.color->Height()});
  if (ctx.scissor.Empty() || target.viewport.Empty()) return;
  const auto width = static_cast<std::size_t>(ctx.scissor.width);
  ShaderPixel blank;
  blank.source_image = texture.image;
  ctx.pixels.assign(width, blank);
  ctx.xs.assign(width, 0);
  ctx.zs.assign(width, 0.0f);
  const Image* source = texture.image;
  if (source == nullptr || source->Empty()) {
    // No texture reads white; an empty one reads as nothing, as its texels would.
    if (source != nullptr) {
      RasterTexture clear = texture;
      clear.image = nullptr;
      const PixelProgram tinted = [&program](const PixelRun& run) {
        for (ShaderPixel* p = run.pixels; p != run.pixels + run.count; ++p) p->source = Color();
        program(run);
      };
      ctx.program = &tinted;
      ctx.texture = &clear;
      DrawForTarget<0>(ctx, vertices, indices);
      return;
    }
    DrawForTarget<0>(ctx, vertices, indices);
  } else if (source->Channels() == 4) {
    DrawForTarget<4>(ctx, vertices, indices);
  } else {
    DrawForTarget<3>(ctx, vertices, indices);
  }
}

}  // namespace eng
