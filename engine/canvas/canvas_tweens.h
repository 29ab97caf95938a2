/*
 * Pairs the getter and setter of a canvas value into a tween property, and starts tweens on such
 * properties through the manager, returning the tween by reference. Because values are written
 * through the setters, a colour tween marks the graphic's vertices dirty whenever the colour
 * changes, and a position tween lays out the rectangle and its descendants again.
 */
#pragma once
// Tweens of the canvas layer's values: graphic colour and alpha, image fill, anchored
// position.

#include "engine/canvas/graphic.h"
#include "engine/canvas/canvas_image.h"
#include "engine/canvas/rect_transform.h"
#include "engine/tween/property_of.h"
#include "engine/tween/tween_manager.h"

namespace eng {

inline TweenProperty<Color> GraphicColor(Graphic* g) { return PropertyOf<Color>(g, &Graphic::GetColor, &Graphic::SetColor); }
inline TweenProperty<float> ImageFill(CanvasImage* i) { return PropertyOf<float>(i, &CanvasImage::FillAmount, &CanvasImage::SetFillAmount); }
inline TweenProperty<Vec2> AnchoredPosition(RectTransform* r) {
  return PropertyOf<Vec2>(r, &RectTransform::AnchoredPosition, &RectTransform::SetAnchoredPosition);
}

inline Tween& ColorTo(TweenManager& m, Graphic* g, Color c, float d) { return m.To(GraphicColor(g), c, d); }
// Runs on the colour property, as there is no separate one for alpha.
inline Tween& AlphaTo(TweenManager& m, Graphic* g, float a, float d) { return m.Alpha(GraphicColor(g), a, d); }
inline Tween& FillTo(TweenManager& m, CanvasImage* i, float f, float d) { return m.To(ImageFill(i), f, d); }
inline Tween& AnchorPosTo(TweenManager& m, RectTransform* r, Vec2 p, float d) { return m.To(AnchoredPosition(r), p, d); }

}  // namespace eng
