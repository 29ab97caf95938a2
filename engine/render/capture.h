#pragma once
// Captures: what the screen shows, and one camera's view read back into a texture.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/image.h"
#include "engine/render/image_codec.h"

namespace eng {

class Camera;
class RenderTexture;
class Runtime;
class Texture2D;

// Every enabled camera rendered by depth into one screen-sized picture (RGB8), as the screen
// would show it; the screen's picture keeps the result.
Image CaptureScreen(Runtime& rt);

// CaptureScreen's picture as a PNG (RGB), encoded straight from the screen's pixels rather than
// from a converted copy of them; none (with the reason in `error`) when it cannot be encoded.
std::optional<std::vector<std::uint8_t>> CaptureScreenPng(Runtime& rt, std::string* error,
                                                          PngCompression compression);

// Renders the camera once into `target` (the camera's own target is restored afterwards),
// then reads the whole target into `into` at (0, 0) and applies it; the active render
// target is restored too. False (with ReadPixels' error) when the target does not fit.
bool CaptureCamera(Camera& camera, RenderTexture& target, Texture2D& into);

}  // namespace eng
