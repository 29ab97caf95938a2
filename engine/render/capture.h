#pragma once
// Captures: what the screen shows, and one camera's view read back into a texture.

#include "engine/render/image.h"

namespace eng {

class Camera;
class RenderTexture;
class Runtime;
class Texture2D;

// Every enabled camera rendered by depth into one screen-sized picture (RGB8), as the screen
// would show it; the screen's picture keeps the result.
Image CaptureScreen(Runtime& rt);

// Renders the camera once into `target` (the camera's own target is restored afterwards),
// then reads the whole target into `into` at (0, 0) and applies it; the active render
// target is restored too. False (with ReadPixels' error) when the target does not fit.
bool CaptureCamera(Camera& camera, RenderTexture& target, Texture2D& into);

}  // namespace eng
