/*
 * Turns rays into paint on a mask and keeps a tile count beside it. Creation makes the mask, the
 * grid and the brush material, and start clears mask and grid. After that each ray hit stamps the
 * mask and marks one tile, and the finish test reads only the tiles, not the mask's pixels. The
 * canvas material comes from outside and may arrive before or after the mask.
 */
#include "toolkit/paint/zd_canvas.h"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <string_view>

#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/res/asset_field.h"
#include "engine/res/resources.h"
#include "toolkit/paint/paint_drawing.h"

namespace {

// An empty path gives none without a lookup, so passing one to the texture setters takes the
// texture off the material.
eng::Texture2D* LoadTexture(eng::Runtime& rt, const std::string& path) {
  return path.empty() ? nullptr : eng::Resources::Of(rt).Load<eng::Texture2D>(path);
}

}  // namespace

void ZdCanvas::Describe(eng::TypeBuilder<ZdCanvas>& b) {
  b.Field("TextureWith", &ZdCanvas::TextureWith)
      .Field("TextureHeigth", &ZdCanvas::TextureHeigth)
      .Field("FillTileSpace", &ZdCanvas::FillTileSpace)
      .Field("FillRate", &ZdCanvas::FillRate)
      .Field("PaintBrush", &ZdCanvas::PaintBrush)
      .Field("PaintShader", &ZdCanvas::PaintShader)
      .Field("ClearColor", &ZdCanvas::ClearColor);
}

void ZdCanvas::OnCreate() {
  CreateNoneTexture();
  CreateBoard();
  CreateFilledSign();
  SetPaintBrushShader(PaintShader);
}

void ZdCanvas::OnStart() { Clear(); }

// Destroys what the canvas created itself, the mask and the brush material. The canvas material
// was handed in, so it is left alone.
void ZdCanvas::OnDestroy() {
  if (eng::RenderTexture* mask = mRenderTexture.Get()) {
    mask->Release();
    GetRuntime().DestroyImmediate(mask);
  }
  if (eng::Material* brush = mPaintMat.Get()) GetRuntime().DestroyImmediate(brush);
  mRenderTexture.Reset();
  mNoneTexture.Reset();
  PaintBrush.Reset();
}

void ZdCanvas::CreateNoneTexture() {
  mNoneTexture = LoadTexture(GetRuntime(), kNoneTexturePath);
  // A brush set in the scene data wins; the default fills in only when there is none.
  if (!PaintBrush.Get()) PaintBrush = LoadTexture(GetRuntime(), kDefaultBrushPath);
}

void ZdCanvas::CreateBoard() {
  eng::RenderTexture* mask = eng::RenderTexture::Create(GetRuntime(), std::max(TextureWith, 1),
                                                        std::max(TextureHeigth, 1), 16,
                                                        eng::PixelFormat::ARGB32, GetObject().GetName() + " paint");
  if (!mask) return;
  mask->Allocate();
  mRenderTexture = mask;
  BindMask();
}

void ZdCanvas::CreateFilledSign() {
  // A tile size outside 1 .. the smaller side would leave no tile; the grid keeps one.
  const int space = std::max(FillTileSpace, 1);
  // Whole-number division: 256 / 50 gives 5 tiles each way, 25 in all, so each newly painted tile
  // adds 0.04 to the ratio.
  mTiles.Reset(TextureWith / space, TextureHeigth / space);
}

void ZdCanvas::SetPaintBrushShader(const std::string& name) {
  mPaintMat = eng::Material::Create(GetRuntime(), name, "PaintBrush");
}

// Called both when the mask is made and when a canvas material is set, so whichever comes second
// completes the link.
void ZdCanvas::BindMask() {
  eng::Material* material = mCanvasMaterial.Get();
  if (!material) return;
  material->SetTexture("_DrawTex", mRenderTexture.Get());
  material->SetFloat("_BeginDraw", 1.0f);
}

void ZdCanvas::SetCanvasMaterial(eng::Material* material) {
  mCanvasMaterial = material;
  BindMask();
}

void ZdCanvas::SetDefaultCanvasMaterial() {
  auto* renderer = GetObject().GetComponent<eng::Renderer>();
  if (!eng::Check(renderer != nullptr, "ZdCanvas: " + GetObject().GetName() + " has no renderer")) return;
  SetCanvasMaterial(renderer->GetMaterial());
}

void ZdCanvas::SetTargetTexture(const std::string& path) {
  if (eng::Material* material = mCanvasMaterial.Get())
    material->SetTexture("_TargetTex", LoadTexture(GetRuntime(), path));
}

void ZdCanvas::SetOriginTexture(const std::string& path) {
  if (eng::Material* material = mCanvasMaterial.Get()) material->SetMainTexture(LoadTexture(GetRuntime(), path));
}

void ZdCanvas::BlendToTarget() {
  if (eng::Material* material = mCanvasMaterial.Get()) material->SetFloat("_IsBlendToTarget", 1.0f);
}

bool ZdCanvas::DrawPoint(eng::Vec3 worldPos, const eng::Color& color, eng::Vec2 scale) {
  eng::Camera* camera = eng::Camera::Main(GetRuntime());
  if (!eng::Check(camera != nullptr, "ZdCanvas.DrawPoint: no main camera")) return false;
  const eng::Vec3 origin = camera->GetObject().GetTransform().Position();
  // The direction is the difference of the two points, so worldPos only has to lie on the line of
  // sight, not on the mesh itself.
  return DrawPoint(eng::Ray(origin, worldPos - origin), color, scale);
}

bool ZdCanvas::DrawPoint(const eng::Ray& ray, const eng::Color& color, eng::Vec2 scale) {
  eng::RenderTexture* mask = mRenderTexture.Get();
  eng::Material* brush = mPaintMat.Get();
  bool result = false;
  for (const eng::Vec2 uv : paint::OwnMeshHits(GetRuntime(), ray, GetObject())) {
    if (mask && brush) {
      // Texture v runs up while pixel y runs down, hence the flip: at 256 x 256, uv (0.25, 0.75)
      // lands on pixel (64, 64).
      const eng::Vec2 pixel(uv.x * static_cast<float>(TextureWith), (1.0f - uv.y) * static_cast<float>(TextureHeigth));
      paint::Stamp(GetRuntime(), *mask, PaintBrush.Get(), *brush, pixel, color, scale);
    }
    // Only the tile under the stamp's centre counts, however large the brush. The result reports a
    // hit on the mesh, even when there is no mask or brush material to stamp with.
    mTiles.Mark(uv);
    result = true;
  }
  return result;
}

bool ZdCanvas::IsFinishDraw() { return IsFinishDraw(FillRate); }

bool ZdCanvas::IsFinishDraw(float passingRate) {
  const float ratio = mTiles.Ratio();
  // The ratio as a stream writes it (six significant digits, %g); the check runs on every
  // move of a paint tool, so the text is made without a stream.
  constexpr std::string_view kPrefix = "Draw Rate:";
  // Six significant digits with sign, point and exponent fit well within 32 characters. The text
  // has no terminator, so its length comes from the returned end pointer; a ratio of 1/3 logs as
  // "Draw Rate:0.333333".
  char text[kPrefix.size() + 32];
  kPrefix.copy(text, kPrefix.size());
  const auto written = std::to_chars(text + kPrefix.size(), std::end(text), static_cast<double>(ratio),
                                     std::chars_format::general, 6);
  eng::LogInfo(std::string_view(text, static_cast<std::size_t>(written.ptr - text)));
  // Equality passes, so a rate of 1 is reached once every tile is painted.
  return passingRate <= ratio;
}

void ZdCanvas::Clear() {
  ClearDrawRender();
  mTiles.Clear();
}

void ZdCanvas::ClearDrawRender() {
  if (eng::RenderTexture* mask = mRenderTexture.Get())
    paint::ClearTexture(GetRuntime(), *mask, ClearColor);
}

void ZdCanvas::SaveResultToTexture(eng::Texture2D* savedTexture) {
  eng::Material* canvas = mCanvasMaterial.Get();
  if (!canvas || !savedTexture) return;
  eng::Material* bake = paint::MakeBakeMaterial(GetRuntime());
  if (!bake) return;
  paint::Bake(GetRuntime(), *bake, *canvas, *savedTexture);
  // The bake material lives for this one call and goes whether or not the bake succeeded; the
  // result stays in savedTexture.
  GetRuntime().DestroyImmediate(bake);
}
