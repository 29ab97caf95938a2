/*
 * Converts between pixels, density-independent units and UI units, and locates objects on screen.
 * The public overloads forward to one template per direction, so scalars and vectors follow the
 * same rule. A factor of 0 means that no conversion is possible and the input comes back
 * unchanged. The screen queries build on this: choose a camera, project the object, then convert
 * the pixels to UI units.
 */
#include "framework/utils/screen_units.h"

#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/ui/ui_camera.h"
#include "engine/ui/ui_root.h"
#include "framework/app/framework_runtime.h"
#include "framework/utils/active_ui_root.h"

namespace {

constexpr float kReferenceDpi = 160.0f;

// The screen's dots per inch; 0 when it does not say.
float ScreenDpi() { return FrameworkRuntime().Service<eng::Screen>().Dpi(); }

// UI units per pixel, or 0 (with `caller`'s message logged) without an active UI root.
float GuiPerPixel(const char* caller) {
  const eng::UiRoot* root = ActiveUiRoot();
  if (!root) {
    eng::LogInfo(std::string(caller) + ": not found UIRoot.");
    return 0.0f;
  }
  return root->PixelSizeAdjustment();
}

// At 320 dpi the factor is 320 / 160 = 2, so 10 units become 20 pixels.
template <class V>
V Dp2PixelOf(V dp) {
  const float dpi = ScreenDpi();
  return dpi == 0.0f ? dp : dp * (dpi / kReferenceDpi);
}

template <class V>
V Pixel2DpOf(V pixel) {
  const float dpi = ScreenDpi();
  // The zero case also keeps this division from being by 0.
  return dpi == 0.0f ? pixel : pixel * (kReferenceDpi / dpi);
}

// With an adjustment of 0.5, 100 pixels become 50 UI units, and Gui2PixelOf turns 50 back into
// 100.
template <class V>
V Pixel2GuiOf(V pixel) {
  const float k = GuiPerPixel("Pixel2Gui");
  return k == 0.0f ? pixel : pixel * k;
}

template <class V>
V Gui2PixelOf(V n) {
  const float k = GuiPerPixel("Gui2Pixel");
  return k == 0.0f ? n : n / k;
}

}  // namespace

float YxUtilsScreen::Dp2Pixel(float dp) { return Dp2PixelOf(dp); }
eng::Vec2 YxUtilsScreen::Dp2Pixel(eng::Vec2 dp) { return Dp2PixelOf(dp); }
eng::Vec3 YxUtilsScreen::Dp2Pixel(eng::Vec3 dp) { return Dp2PixelOf(dp); }
float YxUtilsScreen::Pixel2Dp(float pixel) { return Pixel2DpOf(pixel); }
eng::Vec2 YxUtilsScreen::Pixel2Dp(eng::Vec2 pixel) { return Pixel2DpOf(pixel); }
eng::Vec3 YxUtilsScreen::Pixel2Dp(eng::Vec3 pixel) { return Pixel2DpOf(pixel); }
float YxUtilsScreen::Pixel2Gui(float pixel) { return Pixel2GuiOf(pixel); }
eng::Vec2 YxUtilsScreen::Pixel2Gui(eng::Vec2 pixel) { return Pixel2GuiOf(pixel); }
eng::Vec3 YxUtilsScreen::Pixel2Gui(eng::Vec3 pixel) { return Pixel2GuiOf(pixel); }
float YxUtilsScreen::Gui2Pixel(float n) { return Gui2PixelOf(n); }
eng::Vec2 YxUtilsScreen::Gui2Pixel(eng::Vec2 n) { return Gui2PixelOf(n); }

eng::Camera* YxUtilsScreen::QueryCamera(const eng::Object* go) {
  eng::Runtime& rt = FrameworkRuntime();
  // An object under a UI root gets the UI camera or nothing; it does not fall back to the main
  // camera. A null go takes the main camera.
  if (go && eng::UiRoot::Above(go)) {
    eng::UiCamera* ui = eng::UiCamera::Main(rt);
    return ui ? ui->GetCamera() : nullptr;
  }
  return eng::Camera::Main(rt);
}

eng::Vec3 YxUtilsScreen::QueryPositionInScreen(const eng::Object* go) {
  if (!eng::Check(go != nullptr, "YxUtils.QueryPositionInScreen: no object")) return eng::Vec3(0.0f);
  const eng::Camera* camera = QueryCamera(go);
  if (!eng::Check(camera != nullptr, "YxUtils.QueryPositionInScreen: no camera shows " + go->GetName()))
    return eng::Vec3(0.0f);
  // Without an active UI root the result stays in pixels.
  eng::Vec3 p = Pixel2Gui(camera->WorldToScreenPoint(go->GetTransform().Position()));
  // Drops the depth, so that QueryDistanceInScreen measures in the screen plane only.
  p.z = 0.0f;
  return p;
}

// Each object is projected through its own camera, so a UI widget and a world object can be
// compared. Positions (30, 0) and (0, 40) are 50 apart.
float YxUtilsScreen::QueryDistanceInScreen(const eng::Object* start, const eng::Object* end) {
  return glm::length(QueryPositionInScreen(start) - QueryPositionInScreen(end));
}
