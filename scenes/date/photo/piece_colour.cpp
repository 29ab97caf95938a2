/*
 * Reads, writes and tweens the main colour of a piece's material. When the piece, renderer or
 * material is missing, a write does nothing and a read gives opaque white.
 */
#include "scenes/date/photo/piece_colour.h"

#include "engine/core/object.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/tween/tween_manager.h"

namespace piece_colour {
namespace {

eng::Renderer* RendererOf(eng::Object* piece) { return piece ? piece->GetComponent<eng::Renderer>() : nullptr; }

}  // namespace

void Set(eng::Object* piece, eng::Color colour) {
  if (eng::Renderer* r = RendererOf(piece))
    if (eng::Material* m = r->GetMaterial()) m->SetMainColor(colour);
}

eng::Color Get(eng::Object* piece) {
  eng::Renderer* r = RendererOf(piece);
  eng::Material* m = r ? r->GetMaterial() : nullptr;
  return m ? m->GetMainColor() : eng::Color(1, 1, 1, 1);
}

eng::Tween& To(eng::TweenManager& tweens, eng::Object* piece, eng::Color colour, float duration) {
  eng::Renderer* r = RendererOf(piece);
  eng::Ref<eng::Object> alive(piece);
  // The renderer serves as the tween's id, which is what Kill matches. The colour goes through the
  // reference, so a piece that is gone by then is no longer written to.
  eng::TweenProperty<eng::Color> property{
      eng::TweenId(static_cast<const eng::Entity*>(r)), [alive] { return Get(alive.Get()); },
      [alive](eng::Color c) { Set(alive.Get(), c); }};
  return tweens.To(property, colour, r ? duration : 0.0f);
}

void Kill(eng::TweenManager& tweens, eng::Object* piece) {
  if (eng::Renderer* r = RendererOf(piece)) tweens.Kill(r, eng::TweenMatch::Target);
}

}  // namespace piece_colour
