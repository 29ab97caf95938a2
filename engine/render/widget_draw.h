#pragma once
// What the 2D widget toolkit hands a camera render: draw items in depth order. The toolkit
// builds each item's triangles (plain, sliced, tiled and filled sprites alike) and the
// renderer draws them after the camera's renderers, in ascending (panel depth, widget depth,
// submission order), blended over the picture, without depth test or culling.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/rect.h"
#include "engine/math/types.h"
#include "engine/render/image.h"

namespace eng {

class Camera;
class RenderSystem;

enum class WidgetSpace {
  World,   // positions go through the rendering camera
  Screen,  // positions are pixels of the camera's target, origin bottom left
};

enum class DrawTextAlignment { Left, Center, Right };

struct WidgetVertex {
  Vec3 position{0.0f};
  Vec2 uv{0.0f};  // into `image`
  Color color{1.0f, 1.0f, 1.0f, 1.0f};
};

struct WidgetDrawItem {
  int panel_depth = 0;
  int widget_depth = 0;
  WidgetSpace space = WidgetSpace::World;

  // The triangles: three indices each into `vertices`.
  std::vector<WidgetVertex> vertices;
  std::vector<int> indices;
  // The sprite's atlas picture. None: the triangles are filled with their vertex colours and,
  // when `missing_name` is set (the sprite whose picture is absent), that name is written over
  // the area they cover.
  const Image* image = nullptr;
  std::string missing_name;

  // A label: the text set in the rectangle `text_corners` (bottom left, top left, top right,
  // bottom right, in `space`), from its top, lines broken at '\n'. `font_size` is in the
  // units of `space`; the pixel size follows the rectangle's size on the target.
  std::string text;
  Vec3 text_corners[4] = {};
  float font_size = 16.0f;
  Color text_color{1.0f, 1.0f, 1.0f, 1.0f};
  DrawTextAlignment alignment = DrawTextAlignment::Left;
  std::string font_path;  // empty: the default font (DejaVu Sans)

  // Multiplies every colour of the item (the widget's and its panel's alpha).
  Color tint{1.0f, 1.0f, 1.0f, 1.0f};
  // Pixels of the target outside this rectangle are left alone (a panel's clip region).
  bool clipped = false;
  Rect clip_rect;  // pixels, origin bottom left

  // Appends a rectangle from four corners (bottom left, top left, top right, bottom right)
  // with the uv corners of `uv`, wound to face the camera.
  void AddQuad(const Vec3 (&corners)[4], const Rect& uv, const Color& color);
};

// Implemented by the widget toolkit and registered with RenderSystem::AddWidgetSource.
class WidgetDrawSource {
 public:
  virtual ~WidgetDrawSource() = default;
  // Appends the items `camera` draws now (those of the widgets on layers in its culling
  // mask). Called inside the camera's render, with the camera's target size in effect.
  virtual void CollectWidgetDraws(const Camera& camera, std::vector<WidgetDrawItem>& out) = 0;
};

struct RasterTarget;

// Draws the items into `target` as `camera` sees them (sorted here).
void DrawWidgetItems(RenderSystem& system, const Camera& camera, const RasterTarget& target,
                     std::vector<WidgetDrawItem>& items);

}  // namespace eng
