/*
 * Sets up one paint layer: it takes the target's main texture as the base picture and pairs it
 * with a save texture, either created here or handed in. The canvas is looked up on the target at
 * each call instead of being stored, and the save texture's size later bounds the pictures that
 * may be decoded for the layer.
 */
#include "characters/princess/make_up_element.h"

#include "engine/render/renderer.h"
#include "toolkit/paint/zd_canvas.h"

namespace {

// Null when the target, its renderer or its material is absent, so callers need a single test.
eng::Material* TargetMaterial(eng::Object* target) {
  auto* renderer = target ? target->GetComponent<eng::Renderer>() : nullptr;
  return renderer ? renderer->GetMaterial() : nullptr;
}

}  // namespace

MakeUpElement::MakeUpElement(eng::Object* target_) : target(target_) {
  // Without a target the texture references stay empty.
  if (!target_) return;
  eng::Material* material = TargetMaterial(target_);
  eng::Texture* base = material ? material->MainTexture() : nullptr;
  baseTexture = base;
  int w = base ? base->Width() : 0;
  int h = base ? base->Height() : 0;
  // The size comes from the base picture, then from the canvas, and is 256 by 256 when there is
  // neither.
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

eng::DecodeLimits MakeUpElement::PictureLimits() const {
  const eng::Texture2D* texture = saveTexture.Get();
  eng::DecodeLimits limits;
  limits.max_width = texture ? texture->Width() : 0;
  limits.max_height = texture ? texture->Height() : 0;
  // Multiplies in 64 bits so that large sides do not overflow. For 256 by 256 this is 65536
  // pixels, and the byte limit below becomes 65536 + 524288 = 589824.
  limits.max_pixels = static_cast<std::uint64_t>(limits.max_width) * static_cast<std::uint64_t>(limits.max_height);
  // Room for the raw pixels twice over and the chunks around them: more than any PNG of that
  // size needs, however it was compressed.
  limits.max_bytes = static_cast<std::size_t>(64u << 10) + static_cast<std::size_t>(2 * 4 * limits.max_pixels);
  return limits;
}
