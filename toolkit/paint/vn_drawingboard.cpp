/*
 * Turns screen points and rays into brush stamps on a render texture that the object's own
 * material shows. Each hit on the board's mesh is first pulled inside the allowed area, then
 * stamped and marked in the tile grid, whose ratio decides the finish test. OnCreate builds the
 * texture, the grid and the brush material that the later calls share. RenderToTexture stands
 * apart: it stamps into the target it is given and neither limits the points nor counts tiles.
 */
#include "toolkit/paint/vn_drawingboard.h"

#include <algorithm>
#include <cmath>

#include "engine/core/check.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/res/asset_field.h"
#include "engine/res/resources.h"
#include "toolkit/paint/paint_drawing.h"
#include "toolkit/paint/zd_canvas.h"

void VnDrawingboard::Describe(eng::TypeBuilder<VnDrawingboard>& b) {
  b.Field("IsCircleLimit", &VnDrawingboard::IsCircleLimit)
      .Field("CircleLimitRadius", &VnDrawingboard::CircleLimitRadius)
      .Field("LimitRange", &VnDrawingboard::LimitRange)
      .Field("Linegap", &VnDrawingboard::Linegap)
      .Field("TextureWith", &VnDrawingboard::TextureWith)
      .Field("TextureHeigth", &VnDrawingboard::TextureHeigth)
      .Field("PaintBrush", &VnDrawingboard::PaintBrush)
      .Field("FillTileNum", &VnDrawingboard::FillTileNum)
      .Field("IsSeamless", &VnDrawingboard::IsSeamless)
      .Field("PaintShader", &VnDrawingboard::PaintShader)
      .Field("ClearColor", &VnDrawingboard::ClearColor);
}

void VnDrawingboard::OnCreate() {
  eng::Runtime& rt = GetRuntime();
  mNoneTexture = eng::Resources::Of(rt).Load<eng::Texture2D>(ZdCanvas::kNoneTexturePath);
  // A brush set in the scene data wins; the none texture only fills an empty slot.
  if (!PaintBrush.Get()) PaintBrush = mNoneTexture;
  mRenderTexture = eng::RenderTexture::Create(rt, std::max(TextureWith, 1), std::max(TextureHeigth, 1), 16,
                                              eng::PixelFormat::ARGB32, GetObject().GetName() + " board");
  if (eng::RenderTexture* board = mRenderTexture.Get()) {
    board->Allocate();
    if (auto* renderer = GetObject().GetComponent<eng::Renderer>()) {
      if (eng::Material* own = renderer->GetMaterial()) own->SetMainTexture(board);
    }
  }
  // The grid has FillTileNum tiles per side whatever the texture's shape, so tiles of a non-square
  // texture are not square in pixels.
  mTiles.Reset(FillTileNum, FillTileNum);
  mPaintMat = eng::Material::Create(rt, PaintShader, "PaintBrush");
}

void VnDrawingboard::OnStart() { Clear(); }

void VnDrawingboard::OnDestroy() {
  // The render texture and the brush material were created by this component, so it destroys them.
  // The loaded textures are only let go.
  if (eng::RenderTexture* board = mRenderTexture.Get()) {
    board->Release();
    GetRuntime().DestroyImmediate(board);
  }
  if (eng::Material* brush = mPaintMat.Get()) GetRuntime().DestroyImmediate(brush);
  mRenderTexture.Reset();
  mNoneTexture.Reset();
  PaintBrush.Reset();
}

bool VnDrawingboard::DrawPoint(eng::Vec3 screenPos, const eng::Color& color, eng::Vec2 scale) {
  eng::Camera* camera = eng::Camera::Main(GetRuntime());
  if (!eng::Check(camera != nullptr, "VnDrawingboard.DrawPoint: no main camera")) return false;
  // The z of the screen point is replaced by the near clip distance, so the caller's z has no
  // effect. The point only gives the ray its direction from the camera.
  const eng::Vec3 p = camera->ScreenToWorldPoint(eng::Vec3(screenPos.x, screenPos.y, camera->near_clip));
  const eng::Vec3 origin = camera->GetObject().GetTransform().Position();
  return DrawPoint(eng::Ray(origin, p - origin), color, scale);
}

eng::Vec2 VnDrawingboard::LimitPoint(eng::Vec2 uv) const {
  if (IsCircleLimit) {
    const eng::Vec2 centre(0.5f, 0.5f);
    const eng::Vec2 d = uv - centre;
    const float distance = std::sqrt(d.x * d.x + d.y * d.y);
    // Pulls the point back along its own direction onto the circle. With radius 0.4, (1.0, 0.5)
    // lies 0.5 from the centre, is scaled by 0.8 and becomes (0.9, 0.5).
    if (distance > CircleLimitRadius) uv = centre + d * (CircleLimitRadius / distance);
    return uv;
  }
  // m is the margin on each side. A LimitRange of 0.9 gives m = 0.05 and, with the extra 0.01,
  // allows 0.06 to 0.94. LimitRange must stay above 0.02 on both axes, because std::clamp needs
  // its low bound not to exceed its high one.
  const eng::Vec2 m((1.0f - LimitRange.x) * 0.5f, (1.0f - LimitRange.y) * 0.5f);
  uv.x = std::clamp(uv.x, m.x + 0.01f, 0.99f - m.x);
  uv.y = std::clamp(uv.y, m.y + 0.01f, 0.99f - m.y);
  return uv;
}

bool VnDrawingboard::DrawPoint(const eng::Ray& ray, const eng::Color& color, eng::Vec2 scale) {
  const float w = static_cast<float>(TextureWith);
  const float h = static_cast<float>(TextureHeigth);
  bool result = false;
  for (eng::Vec2 uv : paint::OwnMeshHits(GetRuntime(), ray, GetObject())) {
    uv = LimitPoint(uv);
    if (IsSeamless) {
      // Starts one full texture left of and above the point, so the nine stamps cover the texture
      // and its eight neighbours. At width 256, u = 0.99 stamps at x = -2.56, 253.44 and 509.44;
      // the part of the brush cut off at the right edge comes back at the left.
      const eng::Vec2 base(uv.x * w - w, (1.0f - uv.y) * h - h);
      for (int j = 0; j < 3; ++j)
        for (int k = 0; k < 3; ++k)
          Stamp(base + eng::Vec2(static_cast<float>(j) * w, static_cast<float>(k) * h), color, scale);
    } else {
      Stamp(eng::Vec2(uv.x * w, (1.0f - uv.y) * h), color, scale);
    }
    // Marks the limited point once per hit, not once per wrapped copy. The tile under the brush
    // centre counts, however large the stamp is.
    mTiles.Mark(uv);
    result = true;
  }
  return result;
}

void VnDrawingboard::DrawLine(eng::Vec3 screenStartPos, eng::Vec3 screenEndPos, const eng::Color& color,
                              eng::Vec2 scale) {
  if (Linegap <= 0) return;
  // Linegap is a number of points here, while RenderToTexture uses it as a distance in pixels.
  // Leaving out the start keeps joined segments from stamping their shared point twice.
  const eng::Vec3 step = (screenEndPos - screenStartPos) / static_cast<float>(Linegap);
  for (int k = 1; k <= Linegap; ++k)
    DrawPoint(screenStartPos + step * static_cast<float>(k), color, scale);
}

void VnDrawingboard::RenderToTexture(eng::RenderTexture& dest, const eng::Texture* src, eng::Vec2 posInPixelStart,
                                     eng::Vec2 posInPixelEnd, const eng::Color& color, eng::Vec2 scale) {
  eng::Material* brush = mPaintMat.Get();
  if (!brush) return;
  const eng::Vec2 d = posInPixelEnd - posInPixelStart;
  const float length = std::sqrt(d.x * d.x + d.y * d.y);
  // Catches what the code below cannot take: a zero length would divide by zero, and a Linegap of
  // 0 would never let the loop end.
  if (length <= 0.0f || Linegap <= 0) {
    paint::Stamp(GetRuntime(), dest, src, *brush, posInPixelStart, color, scale);
    return;
  }
  const eng::Vec2 direction = d / length;
  const float gap = static_cast<float>(Linegap);
  // A length of 20 with a gap of 8 stamps at 0, 8 and 16. The end point gets a stamp only when the
  // length is a multiple of the gap.
  for (int n = 0; static_cast<float>(n) * gap <= length; ++n)
    paint::Stamp(GetRuntime(), dest, src, *brush, posInPixelStart + direction * (static_cast<float>(n) * gap), color,
                 scale);
}

bool VnDrawingboard::IsFinishDraw(float passingRate) const { return passingRate <= mTiles.Ratio(); }

void VnDrawingboard::Clear() {
  // Pixels and tiles are reset together so that the ratio keeps matching what the board shows.
  if (eng::RenderTexture* board = mRenderTexture.Get())
    paint::ClearTexture(GetRuntime(), *board, ClearColor);
  mTiles.Clear();
}

void VnDrawingboard::Stamp(eng::Vec2 pixel, const eng::Color& color, eng::Vec2 scale) {
  eng::RenderTexture* board = mRenderTexture.Get();
  eng::Material* brush = mPaintMat.Get();
  if (board && brush) paint::Stamp(GetRuntime(), *board, PaintBrush.Get(), *brush, pixel, color, scale);
}
