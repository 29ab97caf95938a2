/*
 * Turns the screen height into a height in UI units, from which come both the units-per-pixel
 * ratio and the root's uniform local scale. Enabling registers the root and scales it at once;
 * disabling unregisters it.
 */
#include "engine/ui/ui_root.h"

#include <algorithm>

#include "engine/render/screen.h"
#include "engine/ui/ui_lookup.h"
#include "engine/ui/ui_system.h"

namespace eng {

void UiRoot::Describe(TypeBuilder<UiRoot>& b) {
  b.Field("scalingStyle", &UiRoot::scaling_style)
      .Field("manualHeight", &UiRoot::manual_height)
      .Field("minimumHeight", &UiRoot::minimum_height)
      .Field("maximumHeight", &UiRoot::maximum_height);
}

int UiRoot::ActiveHeight(int screen_height) const {
  if (scaling_style == UiScaling::FixedSize) return std::max(2, manual_height);
  // The upper limit is raised to the lower one because std::clamp needs them in order. With limits
  // 320 and 1536, a 2160 pixel screen gives 1536.
  int lo = std::max(2, minimum_height), hi = std::max(lo, maximum_height);
  return std::clamp(screen_height, lo, hi);
}

int UiRoot::ActiveHeight() const { return ActiveHeight(GetRuntime().Service<Screen>().Height()); }

float UiRoot::PixelSizeAdjustment(int screen_height) const {
  // The divisor is at least 1, so a screen height of 0 does not divide by zero.
  return static_cast<float>(ActiveHeight(screen_height)) / static_cast<float>(std::max(1, screen_height));
}

float UiRoot::PixelSizeAdjustment() const { return PixelSizeAdjustment(GetRuntime().Service<Screen>().Height()); }

void UiRoot::UpdateScale() {
  float s = 2.0f / static_cast<float>(ActiveHeight());
  GetTransform().SetLocalScale(Vec3(s, s, s));
}

UiRoot* UiRoot::Above(const Object* object) { return NearestAbove<UiRoot>(object); }

const UiRegistry<UiRoot>& UiRoot::List(Runtime& rt) { return UiSystem::Of(rt).List<UiRoot>(); }

void UiRoot::OnEnable() {
  UiRegister(this);
  UpdateScale();
}

void UiRoot::OnDisable() { UiUnregister(this); }

}  // namespace eng
