#pragma once
// The widgets that the banner offset step moves: the banner mask "AdsMask" under "UI Root"
// and anchored widgets named by their path under "UI Root". The widget toolkit provides it
// as a per-run service (rt.GetServices().Install<AdsLayout>(...)); until it does, the step
// has nothing to move and changes nothing.

#include <optional>
#include <string_view>

#include "engine/math/types.h"

class AdsLayout {
 public:
  virtual ~AdsLayout() = default;

  // Screen pixels in UI units (the UI root's pixel size adjustment).
  virtual eng::Vec2 PixelToGui(eng::Vec2 pixels) = 0;
  // The mask sprite's height; none when "UI Root" has no child "AdsMask".
  virtual std::optional<float> MaskHeight() = 0;
  // Makes "AdsMask" from the template "UI/Base/Prefabs/AdsMask" as a child of "UI Root",
  // 400 units toward the camera (local z - 400). False when it cannot.
  virtual bool CreateMask() = 0;
  // Sizes the mask, anchors it to the banner's side (bottom or top) with the matching pivot,
  // shows it and enables its anchor.
  virtual void ShowMask(float width, float height, bool bottom) = 0;
  // Makes the mask transparent at this size and enables its anchor.
  virtual void FadeMask(float width, float height) = 0;
  // The vertical pixel offset of the anchor at `path`; none when there is no such widget.
  virtual std::optional<float> AnchorOffset(std::string_view path) = 0;
  // Sets that offset and enables the anchor so that it applies it.
  virtual void SetAnchorOffset(std::string_view path, float offset) = 0;
};
