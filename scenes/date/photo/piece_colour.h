#pragma once
// The colour of a photo-set piece (a backdrop, a carpet, a walk arrow): the main colour of
// its renderer's own material, set at once or tweened. A piece without a renderer is left
// as it is.

#include "engine/math/color.h"
#include "engine/tween/tween.h"

namespace eng {
class Object;
class TweenManager;
}  // namespace eng

namespace piece_colour {

void Set(eng::Object* piece, eng::Color colour);
eng::Color Get(eng::Object* piece);
// A tween to `colour` (one that is already done for a piece without a renderer).
eng::Tween& To(eng::TweenManager& tweens, eng::Object* piece, eng::Color colour, float duration);
// Stops the colour tweens of the piece.
void Kill(eng::TweenManager& tweens, eng::Object* piece);

}  // namespace piece_colour
