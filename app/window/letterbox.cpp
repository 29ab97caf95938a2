#include "app/window/letterbox.h"

#include <algorithm>
#include <cmath>

namespace tiara {

Letterbox FitScreen(int screen_width, int screen_height, int window_width, int window_height) {
  Letterbox box;
  if (screen_width <= 0 || screen_height <= 0 || window_width <= 0 || window_height <= 0) return box;
  // Compare in integers: the wider side decides, and the other is rounded to the nearest pixel.
  const long long sw = screen_width, sh = screen_height, ww = window_width, wh = window_height;
  if (ww * sh >= wh * sw) {
    box.height = window_height;
    box.width = static_cast<int>((wh * sw * 2 + sh) / (sh * 2));
  } else {
    box.width = window_width;
    box.height = static_cast<int>((ww * sh * 2 + sw) / (sw * 2));
  }
  box.x = (window_width - box.width) / 2;
  box.y = (window_height - box.height) / 2;
  return box;
}

std::optional<eng::Vec2> WindowToScreen(const Letterbox& box, int screen_width, int screen_height,
                                        float window_x, float window_y, bool clamp) {
  if (box.width <= 0 || box.height <= 0) return std::nullopt;
  float u = (window_x - float(box.x)) / float(box.width);
  float v = (window_y - float(box.y)) / float(box.height);
  const bool inside = u >= 0 && u < 1 && v >= 0 && v < 1;
  if (!inside && !clamp) return std::nullopt;
  u = std::clamp(u, 0.0f, 1.0f);
  v = std::clamp(v, 0.0f, 1.0f);
  // The window counts rows from the top, the game's screen from the bottom.
  return eng::Vec2(u * float(screen_width), (1.0f - v) * float(screen_height));
}

}  // namespace tiara
