/*
 * Builds the mesh in two stages: twelve vertices in four columns carry three upright bands, then a
 * fan fills each corner around the inner vertex it shares with them. Positions and texture
 * coordinates get matching offsets, so the picture is cut at the corners and not distorted. The
 * indices written into the triangle calls rely on the order of the add calls.
 */
#include "widgets/canvas_images/round_corner_raw_image.h"

#include <algorithm>
#include <cmath>
#include <numbers>

void RoundCornerRawImage::Describe(eng::TypeBuilder<RoundCornerRawImage>& b) {
  b.Field("Radius", &RoundCornerRawImage::Radius).Field("TriangleNum", &RoundCornerRawImage::TriangleNum);
}

void RoundCornerRawImage::OnPopulateMesh(eng::UiMesh& mesh) {
  mesh.Clear();
  const eng::Rect rect = GetPixelAdjustedRect();
  const float w = rect.width, h = rect.height;
  if (!(w > 0.0f) || !(h > 0.0f)) return;
  const float x0 = rect.XMin(), y0 = rect.YMin(), x1 = rect.XMax(), y1 = rect.YMax();
  // The texture rectangle spans x .. x + width and y .. y + height.
  const eng::Rect uv = UvRect();
  const float ul = uv.x, vb = uv.y, ur = uv.x + uv.width, vt = uv.y + uv.height;
  const eng::Color c = GetColor();

  const float r = std::max(0.0f, std::min({Radius, w / 2, h / 2}));
  // The corner offsets in texture space scale with the texture rectangle's size.
  const float ru = r / w * uv.width, rv = r / h * uv.height;

  auto add = [&](float x, float y, float u, float v) { mesh.AddVertex(eng::Vec3(x, y, 0), c, eng::Vec2(u, v)); };
  add(x0, y1 - r, ul, vt - rv);
  add(x0, y0 + r, ul, vb + rv);
  add(x0 + r, y1, ul + ru, vt);
  add(x0 + r, y1 - r, ul + ru, vt - rv);
  add(x0 + r, y0 + r, ul + ru, vb + rv);
  add(x0 + r, y0, ul + ru, vb);
  add(x1 - r, y1, ur - ru, vt);
  add(x1 - r, y1 - r, ur - ru, vt - rv);
  add(x1 - r, y0 + r, ur - ru, vb + rv);
  add(x1 - r, y0, ur - ru, vb);
  add(x1, y1 - r, ur, vt - rv);
  add(x1, y0 + r, ur, vb + rv);
  // The side bands stop r short of the top and bottom; the middle one runs the full height.
  mesh.AddTriangle(1, 0, 3);
  mesh.AddTriangle(1, 3, 4);
  mesh.AddTriangle(5, 2, 6);
  mesh.AddTriangle(5, 6, 9);
  mesh.AddTriangle(8, 7, 10);
  mesh.AddTriangle(8, 10, 11);

  const int n = std::clamp(TriangleNum, MinTriangleNum, MaxTriangleNum);
  const float step = (std::numbers::pi_v<float> / 2) / float(n);
  // Top right, top left, bottom left, bottom right, turning anticlockwise from 0.
  const std::uint32_t centres[4] = {7, 3, 4, 8};
  for (int corner = 0; corner < 4; ++corner) {
    // A copy, so the centre stays valid while add grows mesh.vertices.
    const eng::UiVertex centre = mesh.vertices[centres[corner]];
    const auto first = static_cast<std::uint32_t>(mesh.vertices.size());
    for (int k = 0; k <= n; ++k) {
      const float a = step * float(corner * n + k);
      const float ca = std::cos(a), sa = std::sin(a);
      add(centre.position.x + r * ca, centre.position.y + r * sa, centre.uv.x + ru * ca, centre.uv.y + rv * sa);
    }
    // The n + 1 rim vertices bound n triangles; naming k + 1 before k gives them the same winding
    // as the bands.
    for (int k = 0; k < n; ++k)
      mesh.AddTriangle(centres[corner], first + static_cast<std::uint32_t>(k + 1), first + static_cast<std::uint32_t>(k));
  }
}
