/*
 * Each conversion looks the root up by name again, so no pointer is kept between calls; at an
 * adjustment of 1.5, 100 pixels become 150 units and 150 units become 100 pixels.
 */
#include "toolkit/ui_units.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/ui/ui_root.h"
#include "framework/framework_runtime.h"

namespace {

const eng::UiRoot* ActiveUiRoot() {
  const eng::Object* root = FrameworkRuntime().Find("UI Root");
  // A missing object and an object without the component both give null.
  return root ? root->GetComponent<eng::UiRoot>() : nullptr;
}

}  // namespace

float Pixel2Gui(float pixel) {
  const eng::UiRoot* root = ActiveUiRoot();
  if (!root) {
    eng::LogError("Pixel2Gui: not found UIRoot.");
    return pixel;
  }
  return pixel * root->PixelSizeAdjustment();
}

float Gui2Pixel(float n) {
  const eng::UiRoot* root = ActiveUiRoot();
  if (!root) {
    eng::LogError("Gui2Pixel: not found UIRoot.");
    return n;
  }
  return n / root->PixelSizeAdjustment();
}
