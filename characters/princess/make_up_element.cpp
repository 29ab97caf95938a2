#include "characters/princess/make_up_element.h"

#include "engine/render/renderer.h"
#include "toolkit/paint/zd_canvas.h"

namespace {

eng::Material* TargetMaterial(eng::Object* target) {
  auto* renderer = target ? target->GetComponent<eng::Renderer>() : nullptr;
  return renderer ? renderer->GetMaterial() : nullptr;
}

}  // namespace

MakeUpElement::MakeUpElement(eng::Object* target_) : target(target_) {
  if (!target_) return;
  eng::Material* material = TargetMaterial(target_);
  eng::Texture* base = material ? material->MainTexture() : nullptr;
  baseTexture = base;
  int w = base ? base->Width() : 0;
  int h = base ? base->Height() : 0;
  if (w <= 0 || h <= 0) {
    const ZdCanvas* canvas = Canvas();
    w = canvas ? canvas->TextureWith : 256;
    h = canvas ? canvas->TextureHeigth : 256;
  }
  saveTexture = eng::Texture2D::Create(target_->GetRuntime(), w, h, eng::PixelFormat::RGBA8, true,
                                       target_->GetName() + " makeup");
}

MakeUpElement::MakeUpElement(eng::Object* target_, eng::Texture2D* texture) : target(target_), saveTexture(texture) {
  eng::Material* material = TargetMaterial(target_);
  baseTexture = material ? material->MainTexture() : nullptr;
}

ZdCanvas* MakeUpElement::Canvas() const {
  eng::Object* object = target.Get();
  return object ? object->GetComponent<ZdCanvas>() : nullptr;
}
