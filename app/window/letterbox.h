#pragma once
// Where the game's picture sits in a window of another size (scaled, aspect kept, centred),
// and where a point of the window falls on the game's screen.

#include <optional>

#include "engine/math/types.h"

namespace tiara {

struct Letterbox {
  int x = 0, y = 0, width = 0, height = 0;  // window pixels, origin top left
};

// The largest rectangle of the screen's aspect inside the window, centred.
Letterbox FitScreen(int screen_width, int screen_height, int window_width, int window_height);

// A window point (top-left origin, pixels) as a game screen point (bottom-left origin);
// none outside the picture unless `clamp`, which moves it to the nearest edge of it.
std::optional<eng::Vec2> WindowToScreen(const Letterbox& box, int screen_width, int screen_height,
                                        float window_x, float window_y, bool clamp);

}  // namespace tiara
