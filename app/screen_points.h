#pragma once
// Where an object is on the screen, for the scenario commands that touch it: the centre of
// its widget (or widget collider) through the UI camera that draws its layer, of its rect
// on a screen-space canvas, or of the object itself through the main camera.

#include <optional>

#include "engine/core/object.h"
#include "engine/math/rect.h"
#include "engine/math/types.h"

namespace tiara {

// Screen pixels, origin bottom left; none when no camera shows the object.
std::optional<eng::Vec2> ScreenPointOf(eng::Object& object);
// The screen rectangle that holds what the object covers: its widget, widget collider or rect
// through the same cameras, or the bounds of its 3D collider through the main camera. None
// when no camera shows it or it has no size.
std::optional<eng::Rect> ScreenRectOf(eng::Object& object);

}  // namespace tiara
