#pragma once
// The UI root ("UI Root"): it decides how many UI units a screen pixel is worth (the
// pixel-size adjustment) and scales itself so that a UI camera below it with orthographic
// size 1 shows the screen's height in UI units. Pixel-perfect roots keep one unit per pixel
// within their height limits; fixed-size roots show `manual_height` units whatever the
// screen.

#include "engine/core/runtime.h"
#include "engine/ui/ui_registry.h"

namespace eng {

enum class UiScaling { PixelPerfect = 0, FixedSize = 1 };

class UiRoot : public Component {
  ENG_COMPONENT(UiRoot, Component)
 public:
  static void Describe(TypeBuilder<UiRoot>& b);

  UiScaling scaling_style = UiScaling::PixelPerfect;
  int manual_height = 720;
  int minimum_height = 320;
  int maximum_height = 1536;

  // The screen's height in UI units.
  int ActiveHeight() const;
  // UI units per screen pixel.
  float PixelSizeAdjustment() const;
  float PixelSizeAdjustment(int screen_height) const;
  // Applies the scale for the current screen (the layout pass does it every frame).
  void UpdateScale();

  // The root on the object or its nearest ancestor with one.
  static UiRoot* Above(const Object* object);
  // Active and enabled roots in the order they were enabled.
  static const UiRegistry<UiRoot>& List(Runtime& rt);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  int ActiveHeight(int screen_height) const;
};

}  // namespace eng
