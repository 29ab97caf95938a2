#pragma once
// The screen capture of YxUtils: a camera rendered into one kept render texture, read back
// into one kept texture (together "the kept capture"), watermarks stamped on it in two ways,
// the kept capture written to files and the device album, and released.
//
// Every capture returns the same kept texture, overwritten by the next capture and
// destroyed by ReleaseLastScreenshot; callers that store it hold that very object. The kept
// capture belongs to the current run and lives across scene loads.
//
// Two watermarks:
//  - the 3D stamp: a quad in front of the main camera showing a texture in the bottom-right
//    corner while the camera renders (CaptureScreenWithWaterMark3D);
//  - the 2D pass: an interface template (a frame with a descendant "Texture" showing the
//    kept capture) drawn by the UI camera over the picture still in the kept render texture,
//    a few frames later (AppendWatermarkTemplate, then LateUpdateAppendWatermark after
//    every frame), or at once in two halves (AppendWatermarkBegin, AppendWatermark).

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/object.h"
#include "engine/math/types.h"
#include "framework/data/fixed_resources.h"

namespace eng {
class Camera;
class RenderTexture;
class Texture2D;
}  // namespace eng

namespace YxUtilsCapture {
// Receives the kept texture once a 2D pass has run.
using EventAppendWatermarkOver = std::function<void(eng::Texture2D* resultTexture)>;

// The one pending 2D pass.
struct AppendWatermarkInfo {
  bool NeedAppendWatermark = false;
  float WaitTime = 1;  // seconds left before the pass runs
  eng::Ref<eng::Object> CurWatermarkTemp;
  float UICameraDepth = 0;  // the UI camera's own depth, given back after the pass
  EventAppendWatermarkOver OnAppendWatermarkOver;
};

inline constexpr const char* kWaterMark3DTemplate = fixed_resources::kWaterMark3D;
inline constexpr const char* kNoCaptureError = "Please use CaptureScreen before call me!";
inline constexpr double kFileLoadLimitSeconds = 3.0;

// Renders the camera into the kept capture (with `cullingMask` instead of its own unless
// -1) and returns the kept texture; none for no camera.
eng::Texture2D* CaptureScreen(eng::Camera* camera, bool isTransparent = false, int cullingMask = -1);
// The same with the main camera; none, with an error, without one.
eng::Texture2D* CaptureScreen(bool isTransparent = false, int cullingMask = -1);
// A main-camera capture with the texture at the resources path stamped into the
// bottom-right corner, its pixels counted as UI units; nothing of the stamp stays.
eng::Texture2D* CaptureScreenWithWaterMark3D(std::string_view texResPath, bool isTransparent = false,
                                             int cullingMask = -1);

// Arms the 2D pass: the template shows the kept capture, the UI camera goes to
// `cameraDepth` until the pass, which runs once `waitTime` seconds of game time have gone
// by (at the earliest at the second after-frame step). Arming again replaces a pending
// pass (its template is hidden, its callback never runs).
void AppendWatermarkTemplate(eng::Object* watermarkTemplate, EventAppendWatermarkOver callback,
                             float waitTime = 0.1f, int cameraDepth = -10);
// The after-frame step: runs the pending 2D pass when it is due.
void LateUpdateAppendWatermark();
// The two halves of the 2D pass in one frame: show the template with the kept capture;
// then render the UI camera over it, read it back and hide the template.
void AppendWatermarkBegin(eng::Object* watermarkTemplate);
eng::Texture2D* AppendWatermark(eng::Object* watermarkTemplate);
const AppendWatermarkInfo& WatermarkInfo();

// Capture at the screen's size, or at `size` (whole pixels) when not full screen.
void SetCaptureScreenParm(bool isfullscreen, eng::Vec2 size);
// Releases the kept capture and loads the image file (a path, or an address with "://")
// as the kept texture, waiting for it on the spot; none after 3 s of real time or when
// it does not read or decode.
eng::Texture2D* CaptureScreenFromFile(std::string_view fullPath);
// The kept texture replaced by the rectangle (x, y, w, h) of the kept render texture.
eng::Texture2D* ClipCaptureScreenTexture(int x, int y, int w, int h);
eng::Texture2D* GetLastScreenshotTexture2D();
eng::RenderTexture* GetLastScreenshotRenderTexture();

// Writes the kept capture (a copy of its file when it came from one, else its PNG) to
// the path; false, with an error, when there is none or the write fails.
bool SaveLastScreenshot(std::string_view toFileNameFullPath);
// As "screenshot.png" in the native temporary folder; the path, or none.
std::optional<std::string> SaveLastScreenshot();
// Into the device album folder named `folderName`, followed by the media scan; nothing
// (and no scan) without a kept capture. The written path, or none.
std::optional<std::string> SaveLastScreenshotToSystemAlbum(std::string_view folderName = "");

// The texture's PNG as "temptexture.png" in the native temporary folder; the path, or none.
std::optional<std::string> SaveTextureToTemporaryFolderPath(const eng::Texture2D* texture);
// The texture's PNG at the path; the path, or none with an error.
std::optional<std::string> SaveTextureToDisk(const eng::Texture2D* texture,
                                             std::string_view fileNameFullPath);
std::optional<std::string> SaveTextureToSystemAlbum(const eng::Texture2D* texture,
                                                    std::string_view folderName = "");
// Byte copies of a file: as "tempgif.gif" in the native temporary folder, or at a path.
std::optional<std::string> SaveGifToTemporaryFolderPath(std::string_view path);
std::optional<std::string> SaveGifToDisk(std::string_view path, std::string_view fileNameFullPath);

// Releases and destroys the kept render texture and the kept texture (and forgets the
// file the kept texture came from).
void ReleaseLastScreenshot();
}  // namespace YxUtilsCapture

// The capture joins the framework's YxUtils (framework/utils/yx_utils.h).
namespace YxUtils {
using namespace YxUtilsCapture;
}  // namespace YxUtils
