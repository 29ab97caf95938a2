#pragma once
// Unit conversions and screen queries of YxUtils: density-independent units (one per pixel at
// 160 dots per inch), screen pixels and the widget toolkit's UI units (the active UI root's
// pixel-size adjustment is UI units per pixel). Each conversion hands its input back when it
// cannot convert: a screen that reports 0 dpi, or no active UI root (logged at info level).

#include "engine/core/object.h"
#include "engine/math/types.h"

namespace eng {
class Camera;
}

namespace YxUtilsScreen {
float Dp2Pixel(float dp);
eng::Vec2 Dp2Pixel(eng::Vec2 dp);
eng::Vec3 Dp2Pixel(eng::Vec3 dp);
float Pixel2Dp(float pixel);
eng::Vec2 Pixel2Dp(eng::Vec2 pixel);
eng::Vec3 Pixel2Dp(eng::Vec3 pixel);
float Pixel2Gui(float pixel);
eng::Vec2 Pixel2Gui(eng::Vec2 pixel);
eng::Vec3 Pixel2Gui(eng::Vec3 pixel);
float Gui2Pixel(float n);
eng::Vec2 Gui2Pixel(eng::Vec2 n);

// The toolkit's main UI camera for an object at or below a UI root, else the main camera.
eng::Camera* QueryCamera(const eng::Object* go);
// go's position on screen in UI units (z 0), through QueryCamera(go).
eng::Vec3 QueryPositionInScreen(const eng::Object* go);
// The distance on screen between two objects, in UI units.
float QueryDistanceInScreen(const eng::Object* start, const eng::Object* end);
}  // namespace YxUtilsScreen
