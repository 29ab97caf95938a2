#pragma once
// The device screen: pixel size, dots per inch (0 allowed: unknown) and the safe area.
// A per-runtime service; tests and the tiara program set it.

#include "engine/math/rect.h"

namespace eng {

class Screen {
 public:
  static constexpr int kDefaultWidth = 1024;
  static constexpr int kDefaultHeight = 768;

  int Width() const { return width_; }
  int Height() const { return height_; }
  void SetSize(int width, int height);
  float Dpi() const { return dpi_; }
  void SetDpi(float dpi) { dpi_ = dpi < 0 ? 0 : dpi; }
  bool Landscape() const { return width_ > height_; }
  // In pixels, origin bottom left; the whole screen unless set.
  Rect SafeArea() const { return has_safe_area_ ? safe_area_ : Rect(0, 0, float(width_), float(height_)); }
  void SetSafeArea(Rect area) {
    safe_area_ = area;
    has_safe_area_ = true;
  }

 private:
  int width_ = kDefaultWidth;
  int height_ = kDefaultHeight;
  float dpi_ = 160;
  Rect safe_area_;
  bool has_safe_area_ = false;
};

}  // namespace eng
