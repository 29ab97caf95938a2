/*
 * Works through whichever render target is active: clearing, stamping and baking bind theirs with
 * a scope object and then draw or clear. The mesh lookup touches no target and gives the texture
 * coordinates from which a caller works out the stamp's pixel.
 */
#include "toolkit/paint/paint_drawing.h"

#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/render/builtin_shaders.h"
#include "engine/render/graphics.h"

namespace paint {

namespace {

constexpr std::string_view kDrawTex = "_DrawTex";
constexpr std::string_view kTargetTex = "_TargetTex";
constexpr std::string_view kBeginDraw = "_BeginDraw";

}  // namespace

void ClearTexture(eng::Runtime& rt, eng::RenderTexture& target, const eng::Color& color) {
  eng::ActiveTargetScope scope(rt, &target);
  eng::ClearRenderTarget(rt, false, true, color);
}

void Stamp(eng::Runtime& rt, eng::RenderTexture& target, const eng::Texture* brush,
           eng::Material& brushMaterial, eng::Vec2 pixel, const eng::Color& color, eng::Vec2 scale) {
  brushMaterial.SetMainColor(color);
  // Without a brush texture the size counts as 1 x 1, so scale is the stamp's size in pixels. A 64
  // x 64 brush at scale 0.5 covers 32 x 32.
  const float w = brush ? static_cast<float>(brush->Width()) : 1.0f;
  const float h = brush ? static_cast<float>(brush->Height()) : 1.0f;
  eng::ActiveTargetScope scope(rt, &target);
  eng::DrawTexture(rt, eng::PixelRect::Centred(pixel, scale.x * w, scale.y * h), brush, brushMaterial);
}

std::vector<eng::Vec2> OwnMeshHits(eng::Runtime& rt, const eng::Ray& ray, const eng::Object& own) {
  std::vector<eng::Vec2> coords;
  for (const eng::RaycastHit& hit : eng::PhysicsWorld::Of(rt).RaycastAllOn(own, ray)) {
    const auto* mesh = dynamic_cast<const eng::MeshCollider*>(hit.collider.Get());
    // The cast is null for other collider shapes. One ray can add several coordinates where it
    // crosses the mesh more than once.
    if (!mesh || mesh->Convex()) continue;
    coords.push_back(hit.texture_coord);
  }
  return coords;
}

eng::Material* MakeBakeMaterial(eng::Runtime& rt) {
  return eng::Material::Create(rt, eng::kCanvasCleanEffectSaveShader, "CanvasCleanEffectSave");
}

bool Bake(eng::Runtime& rt, eng::Material& bakeMaterial, const eng::Material& canvas, eng::Texture2D& saved) {
  const int w = saved.Width();
  const int h = saved.Height();
  if (w <= 0 || h <= 0) return false;
  eng::Texture* base = canvas.MainTexture();
  bakeMaterial.SetMainTexture(base);
  bakeMaterial.SetTexture(kTargetTex, canvas.GetTexture(kTargetTex));
  bakeMaterial.SetTexture(kDrawTex, canvas.GetTexture(kDrawTex));
  bakeMaterial.SetFloat(kBeginDraw, 1.0f);
  eng::RenderTexture* temporary = eng::RenderTexture::GetTemporary(rt, w, h, 0, eng::PixelFormat::ARGB32);
  if (!temporary) return false;
  {
    // The read-back has to happen while the temporary is still the active target; the block then
    // ends the scope before the temporary is released.
    eng::ActiveTargetScope scope(rt, temporary);
    const float fw = static_cast<float>(w);
    const float fh = static_cast<float>(h);
    eng::DrawTexture(rt, {0.0f, 0.0f, fw, fh}, base, bakeMaterial);
    saved.ReadPixels(eng::Rect(0.0f, 0.0f, fw, fh), 0, 0);
    saved.Apply();
  }
  eng::RenderTexture::ReleaseTemporary(temporary);
  return true;
}

}  // namespace paint
