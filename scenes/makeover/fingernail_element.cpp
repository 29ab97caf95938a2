/*
 * Gathers what painting one nail needs from its mesh: the sticker and canvas materials by their
 * renderer index, the paint canvas, and a bake texture sized after the canvas material's texture.
 */
#include "scenes/makeover/fingernail_element.h"

#include <string>

#include "engine/core/runtime.h"
#include "engine/render/renderer.h"
#include "toolkit/paint/zd_canvas.h"

FingernailElement::FingernailElement(eng::Object* mesh, E_FingernailType finger, E_FingernailShape shape,
                                     eng::Object* anchor)
    : ShapeObject(mesh), ParticleObject(anchor), FingerType(finger), FingerShape(shape) {
  // Without a mesh the element keeps just its finger, shape and anchor; the canvas, sticker and
  // bake refs stay empty.
  if (!mesh) return;
  eng::Renderer* renderer = mesh->GetComponent<eng::Renderer>();
  const auto materials = renderer ? renderer->Materials() : std::vector<eng::Ref<eng::Material>>{};
  if (materials.size() > kChartletMaterial) FingerChartlet = materials[kChartletMaterial];
  ZdCanvas* canvas = mesh->GetComponent<ZdCanvas>();
  FingerCanvas = eng::Ref<ZdCanvas>(canvas);
  eng::Material* canvasMaterial = materials.size() > kCanvasMaterial ? materials[kCanvasMaterial].Get() : nullptr;
  if (canvas && canvasMaterial) canvas->SetCanvasMaterial(canvasMaterial);
  eng::Texture* base = canvasMaterial ? canvasMaterial->MainTexture() : nullptr;
  // Each side falls back by itself: a base of 512 by 0 gives a bake of 512 by 256, no base gives
  // 256 by 256.
  const int w = base && base->Width() > 0 ? base->Width() : kFallbackSize;
  const int h = base && base->Height() > 0 ? base->Height() : kFallbackSize;
  saveTexture = eng::Texture2D::Create(mesh->GetRuntime(), w, h, eng::PixelFormat::RGBA8, true,
                                       mesh->GetName() + " nail " + std::to_string(static_cast<int>(finger)));
}

eng::Material* FingernailElement::CanvasMaterial() const {
  const ZdCanvas* canvas = FingerCanvas.Get();
  return canvas ? canvas->CanvasMaterial() : nullptr;
}
