/*
 * Replaces the stored screen size only when both sides are positive; a rejected call keeps the old
 * pair.
 */
#include "engine/render/screen.h"

#include "engine/core/check.h"

namespace eng {

void Screen::SetSize(int width, int height) {
  if (!Check(width > 0 && height > 0, "the screen size must be positive")) return;
  width_ = width;
  height_ = height;
}

}  // namespace eng
