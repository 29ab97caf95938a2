/*
 * Draws widget items, in world or screen space, onto a raster target. DrawWidgetItems sorts the
 * items and, for each, narrows the scissor, draws its tinted triangles, then the name of an absent
 * picture, then its text. WidgetPlacement supplies both coordinate systems this needs: clip space
 * for triangles and pixels for text. Text comes as pictures from the render system's text cache
 * and is drawn as a screen-space quad, so it stays upright and unscaled whatever the item's
 * transform.
 */
#include "engine/render/widget_draw.h"

#include <algorithm>
#include <cmath>

#include "engine/render/blend.h"
#include "engine/render/camera.h"
#include "engine/render/rasterizer.h"
#include "engine/render/render_system.h"
#include "engine/render/text_cache.h"

namespace eng {

// Corners run bottom left, top left, top right, bottom right, to match the texture coordinates.
// Indices are offset by the vertices already present: a second quad adds 4, 5, 6, 6, 7, 4.
void WidgetDrawItem::AddQuad(const Vec3 (&corners)[4], const Rect& uv, const Color& color) {
  const int base = static_cast<int>(vertices.size());
  const Vec2 uvs[4] = {{uv.x, uv.y},
                       {uv.x, uv.y + uv.height},
                       {uv.x + uv.width, uv.y + uv.height},
                       {uv.x + uv.width, uv.y}};
  for (int i = 0; i < 4; ++i) vertices.push_back({corners[i], uvs[i], color});
  indices.insert(indices.end(), {base, base + 1, base + 2, base + 2, base + 3, base});
}

namespace {

// Where item positions land: clip space for the rasteriser, pixels for text placement.
class WidgetPlacement {
 public:
  WidgetPlacement(const Mat4& view_projection, const IntRect& viewport)
      : view_projection_(view_projection), viewport_(viewport) {}

  Vec4 Clip(WidgetSpace space, Vec3 p) const {
    if (space == WidgetSpace::World) return view_projection_ * Vec4(p, 1.0f);
    // Maps the viewport to -1..1: in one 800 wide starting at 0, x 200 gives -0.5. With w at 1
    // there is no perspective.
    return {(p.x - viewport_.x) / viewport_.width * 2.0f - 1.0f,
            (p.y - viewport_.y) / viewport_.height * 2.0f - 1.0f, 0.0f, 1.0f};
  }
  Vec2 Pixel(WidgetSpace space, Vec3 p) const {
    if (space == WidgetSpace::Screen) return Vec2(p);
    const Vec4 c = Clip(space, p);
    // Avoids a division by zero for a point in the camera's plane.
    const float w = c.w != 0.0f ? c.w : 1.0f;
    return {viewport_.x + (c.x / w + 1.0f) * 0.5f * viewport_.width,
            viewport_.y + (c.y / w + 1.0f) * 0.5f * viewport_.height};
  }
  const IntRect& Viewport() const { return viewport_; }

 private:
  Mat4 view_projection_;
  IntRect viewport_;
};

struct PixelBox {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  float Width() const { return x1 - x0; }
  float Height() const { return y1 - y0; }
};

// The pixels whose centres lie inside the rectangle.
IntRect CoveredPixels(const Rect& r) {
  // Pixel i has its centre at i + 0.5. Edges at 2.4 and 5.6 give 2 and 6, so pixels 2 to 5 are
  // covered. A centre exactly on an edge belongs to the rectangle starting there, so neighbours do
  // not overlap.
  const int x0 = static_cast<int>(std::ceil(r.XMin() - 0.5f));
  const int y0 = static_cast<int>(std::ceil(r.YMin() - 0.5f));
  const int x1 = static_cast<int>(std::ceil(r.XMax() - 0.5f));
  const int y1 = static_cast<int>(std::ceil(r.YMax() - 0.5f));
  return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

const RasterState kWidgetState{CullMode::Off, false, false, RasterBlend::AlphaBlend};

// A picture placed pixel for pixel with its top-left corner at (left, top), tinted.
void DrawPicture(const RasterTarget& target, const Image& picture, int left, int top,
                 const Color& color) {
  // The identity matrix is never read, because only screen-space points are placed with it.
  const WidgetPlacement screen_only(Mat4(1.0f), target.viewport);
  const float l = static_cast<float>(left), r = static_cast<float>(left + picture.Width());
  // Pixel y grows upwards, so the bottom edge is the top minus the height.
  const float t = static_cast<float>(top), b = static_cast<float>(top - picture.Height());
  auto at = [&](float x, float y, Vec2 uv) {
    return RasterVertex{screen_only.Clip(WidgetSpace::Screen, Vec3(x, y, 0.0f)), uv, color};
  };
  const RasterVertex quad[4] = {at(l, b, {0, 0}), at(l, t, {0, 1}), at(r, t, {1, 1}),
                                at(r, b, {1, 0})};
  static constexpr int kIndices[6] = {0, 1, 2, 2, 3, 0};
  DrawTrianglesTinted(target, kWidgetState, quad, kIndices, RasterTexture{&picture},
                      Color(1, 1, 1, 1));
}

void DrawLabel(TextImageCache& text, const WidgetPlacement& placement, const RasterTarget& target,
               const WidgetDrawItem& item) {
  // The box starts inside out, so that the first corner sets all four sides.
  PixelBox box{1e30f, 1e30f, -1e30f, -1e30f};
  for (const Vec3& corner : item.text_corners) {
    const Vec2 p = placement.Pixel(item.space, corner);
    box = {std::min(box.x0, p.x), std::min(box.y0, p.y), std::max(box.x1, p.x),
           std::max(box.y1, p.y)};
  }
  // The edge from corner 0 to corner 1 is taken as the label's height in item units, giving pixels
  // per unit. An edge of 2 units covering 100 pixels gives 50, and a font size of 0.5 then becomes
  // 25 pixels.
  const float units = glm::length(item.text_corners[1] - item.text_corners[0]);
  const float scale = units > 0.0f ? box.Height() / units : 1.0f;
  const float size = item.font_size * scale;
  // Text under one pixel is skipped; the negated test also catches NaN.
  if (!(size >= 1.0f) || !std::isfinite(size)) return;
  const int pixels = static_cast<int>(std::min(std::lround(size), long{Font::kMaxPixelSize}));
  // The cache may drop this picture on its next call, so it is drawn before anything else is asked
  // for.
  const Image* picture = text.Get(item.font_path, item.text, pixels);
  if (picture == nullptr) return;
  float left = box.x0;
  if (item.alignment == DrawTextAlignment::Center) left = (box.x0 + box.x1 - picture->Width()) * 0.5f;
  if (item.alignment == DrawTextAlignment::Right) left = box.x1 - picture->Width();
  DrawPicture(target, *picture, static_cast<int>(std::lround(left)),
              static_cast<int>(std::lround(box.y1)), Multiply(item.text_color, item.tint));
}

// The name of a sprite whose picture is absent, centred over the area its triangles cover.
void DrawMissingName(TextImageCache& text, const WidgetPlacement& placement, RasterTarget target,
                     const WidgetDrawItem& item, const Color& fill) {
  PixelBox box{1e30f, 1e30f, -1e30f, -1e30f};
  for (const WidgetVertex& v : item.vertices) {
    const Vec2 p = placement.Pixel(item.space, v.position);
    box = {std::min(box.x0, p.x), std::min(box.y0, p.y), std::max(box.x1, p.x),
           std::max(box.y1, p.y)};
  }
  if (!(box.Width() >= 1.0f) || !(box.Height() >= 1.0f)) return;
  const Font* font = text.GetFont({});
  if (font == nullptr) return;
  // Starts at 40% of the box height, between 6 and 64 pixels: a box 100 high gives 40.
  int pixels = std::clamp(static_cast<int>(box.Height() * 0.4f), 6, 64);
  const int measured = font->Measure(item.missing_name, pixels).width;
  if (measured > box.Width()) {
    // Shrinks in proportion to fit the width: a name measuring 200 at 40 pixels in a box 120 wide
    // drops to 24. At the minimum of 6 it may still be too wide, and the scissor below cuts it.
    pixels = std::max(6, static_cast<int>(pixels * box.Width() / measured));
  }
  const Image* picture = text.Get({}, item.missing_name, pixels);
  if (picture == nullptr) return;
  const float luminance = 0.299f * fill.r + 0.587f * fill.g + 0.114f * fill.b;
  // Black on a light fill and white on a dark one keeps the name legible.
  const Color ink = luminance > 0.5f ? Color(0, 0, 0, 1) : Color(1, 1, 1, 1);
  // The target was passed by value, so the narrower scissor ends with this name.
  target.scissor =
      Intersect(target.scissor, CoveredPixels(Rect::FromMinMax(box.x0, box.y0, box.x1, box.y1)));
  const int left = static_cast<int>(std::lround((box.x0 + box.x1 - picture->Width()) * 0.5f));
  // The top edge lies half the picture's height above the middle of the box.
  const int top = static_cast<int>(std::lround((box.y0 + box.y1 + picture->Height()) * 0.5f));
  DrawPicture(target, *picture, left, top, ink.WithAlpha(fill.a));
}

}  // namespace

void DrawWidgetItems(RenderSystem& system, const Camera& camera, const RasterTarget& target,
                     std::vector<WidgetDrawItem>& items) {
  // Lower depths draw first and end up underneath, panels before the widgets within them. The sort
  // is stable, so items of equal depth keep the order they came in; the caller's vector is
  // reordered.
  std::stable_sort(items.begin(), items.end(), [](const WidgetDrawItem& a, const WidgetDrawItem& b) {
    return a.panel_depth != b.panel_depth ? a.panel_depth < b.panel_depth
                                          : a.widget_depth < b.widget_depth;
  });
  const WidgetPlacement placement(camera.ProjectionMatrix() * camera.WorldToCameraMatrix(),
                            target.viewport);
  std::vector<RasterVertex> vertices;
  for (const WidgetDrawItem& item : items) {
    RasterTarget clipped = target;
    // Without a depth buffer, the sorted order alone decides what covers what.
    clipped.depth = nullptr;
    if (item.clipped) clipped.scissor = Intersect(target.scissor, CoveredPixels(item.clip_rect));
    if (clipped.scissor.Empty()) continue;
    vertices.clear();
    Color average(0, 0, 0, 0);
    for (const WidgetVertex& v : item.vertices) {
      // The tint goes into each vertex colour here, so the draw below passes plain white.
      const Color color = Multiply(v.color, item.tint);
      vertices.push_back({placement.Clip(item.space, v.position), v.uv, color});
      average = average + color;
    }
    if (!item.indices.empty()) {
      DrawTrianglesTinted(clipped, kWidgetState, vertices, item.indices,
                          RasterTexture{item.image}, Color(1, 1, 1, 1));
    }
    // The check for vertices also protects the division that turns the sum into an average colour.
    if (item.image == nullptr && !item.missing_name.empty() && !vertices.empty()) {
      DrawMissingName(system.TextImages(), placement, clipped, item,
                      average / static_cast<float>(vertices.size()));
    }
    // Drawn last so that the text lies over the item's own triangles; an item may have text alone.
    if (!item.text.empty()) DrawLabel(system.TextImages(), placement, clipped, item);
  }
}

}  // namespace eng
