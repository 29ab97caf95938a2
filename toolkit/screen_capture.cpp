/*
 * Renders cameras into the pair of textures held in CaptureState and works on that pair
 * afterwards. CaptureScreen fills both; the clip and the 2D watermark take their picture from the
 * render texture and put the result into the kept texture, so they need a CaptureScreen first. A
 * picture loaded from a file does not serve them, because it leaves no render texture. The delayed
 * watermark is armed by AppendWatermarkTemplate and counted down by LateUpdateAppendWatermark, and
 * it shares its drawing step with AppendWatermark.
 */
#include "toolkit/screen_capture.h"

#include <string>

#include "engine/core/check.h"
#include "engine/platform/files.h"
#include "engine/platform/http_client.h"
#include "engine/platform/http_url_read.h"
#include "engine/render/camera.h"
#include "engine/render/capture.h"
#include "engine/render/renderer.h"
#include "engine/render/screen.h"
#include "engine/res/instantiate.h"
#include "engine/ui/ui_texture.h"
#include "engine/ui/ui_camera.h"
#include "engine/ui/ui_tools.h"
#include "framework/app/framework_runtime.h"
#include "framework/utils/screen_units.h"
#include "toolkit/capture_state.h"
#include "toolkit/capture_textures.h"

namespace {

eng::Texture2D* Kept() { return CaptureState::Get().s_lastCSTexture.Get(); }

// The template's "Texture" widget shows the kept capture at its size in UI units.
void ShowCaptureOn(eng::Object* watermarkTemplate) {
  eng::Texture2D* kept = Kept();
  eng::Object* holder = watermarkTemplate ? watermarkTemplate->FindDescendant("Texture") : nullptr;
  auto* widget = holder ? holder->GetComponent<eng::UiTexture>() : nullptr;
  // A null template, a template without a usable "Texture" widget and a missing capture all end
  // here with the same error.
  if (!eng::Check(widget != nullptr && kept != nullptr, "Error Watermark Template!")) return;
  widget->SetTexture(eng::TextureRef{kept, kept->Width(), kept->Height()});
  widget->SetDimensions(static_cast<int>(YxUtilsScreen::Pixel2Gui(static_cast<float>(kept->Width()))),
                        static_cast<int>(YxUtilsScreen::Pixel2Gui(static_cast<float>(kept->Height()))));
}

// The UI camera draws over the picture still in the kept render texture, which is read
// back into the kept texture. False when there is nothing to draw into or with.
bool RenderUiOverCapture() {
  CaptureState& state = CaptureState::Get();
  eng::RenderTexture* target = state.s_lastCSRender.Get();
  eng::Texture2D* kept = state.s_lastCSTexture.Get();
  if (!eng::Check(target && kept, YxUtilsCapture::kNoCaptureError)) return false;
  eng::UiCamera* ui = eng::UiCamera::Main(FrameworkRuntime());
  eng::Camera* camera = ui ? ui->GetCamera() : nullptr;
  if (!eng::Check(camera != nullptr, "YxUtils: no UI camera draws the watermark")) return false;
  eng::CaptureCamera(*camera, *target, *kept);
  return true;
}

}  // namespace

CaptureState& CaptureState::Get() { return FrameworkState<CaptureState>(); }

eng::Texture2D* YxUtilsCapture::CaptureScreen(eng::Camera* camera, bool isTransparent, int cullingMask) {
  if (!eng::Check(camera != nullptr, "YxUtils CaptureScreen: no camera given")) return nullptr;
  eng::Runtime& rt = FrameworkRuntime();
  CaptureState& state = CaptureState::Get();
  // The kept texture is about to hold camera pixels, so the file it may have come from no longer
  // describes it.
  state.s_lastCSFromFileName.reset();
  // The camera's own mask is put back after the render. No return lies between here and that line;
  // adding one would leave the camera with the caller's mask.
  const int own_mask = camera->culling_mask;
  if (cullingMask != -1) camera->culling_mask = cullingMask;

  const eng::Screen& screen = rt.Service<eng::Screen>();
  const int width = state.isCapFullScreen ? screen.Width() : static_cast<int>(state.capSize.x);
  const int height = state.isCapFullScreen ? screen.Height() : static_cast<int>(state.capSize.y);
  eng::RenderTexture* target = state.s_lastCSRender.Get();
  if (!target) {
    target = eng::RenderTexture::Create(rt, width, height, 24, eng::PixelFormat::ARGB32, "LastScreenshotRender");
    if (target) target->srgb = true;
    state.s_lastCSRender = target;
  }
  eng::Texture2D* kept = state.s_lastCSTexture.Get();
  if (kept && (kept->Width() != screen.Width() || kept->Height() != screen.Height())) {
    rt.DestroyImmediate(kept);
    kept = nullptr;
  }
  if (!kept) {
    kept = eng::Texture2D::Create(rt, width, height,
                                  isTransparent ? eng::PixelFormat::ARGB32 : eng::PixelFormat::RGB8, false,
                                  "LastScreenshot");
    if (kept) kept->wrap_mode = eng::TextureWrapMode::Clamp;
    state.s_lastCSTexture = kept;
  }
  // When either texture could not be created the render is skipped, but the mask is still restored
  // below.
  if (target && kept) eng::CaptureCamera(*camera, *target, *kept);
  if (cullingMask != -1) camera->culling_mask = own_mask;
  return kept;
}

eng::Texture2D* YxUtilsCapture::CaptureScreen(bool isTransparent, int cullingMask) {
  eng::Camera* main = eng::Camera::Main(FrameworkRuntime());
  if (!eng::Check(main != nullptr, "YxUtils CaptureScreen: not found the mainCamera.")) return nullptr;
  return CaptureScreen(main, isTransparent, cullingMask);
}

eng::Texture2D* YxUtilsCapture::CaptureScreenWithWaterMark3D(std::string_view texResPath, bool isTransparent,
                                                             int cullingMask) {
  eng::Runtime& rt = FrameworkRuntime();
  eng::Camera* camera = eng::Camera::Main(rt);
  if (!eng::Check(camera != nullptr, "YxUtils CaptureScreen: not found the mainCamera.")) return nullptr;
  eng::Texture2D* mark = LoadCaptureTexture(texResPath);
  eng::Object* stamp = eng::Instantiate(rt, kWaterMark3DTemplate, &camera->GetObject());
  if (stamp) {
    eng::AddChild(&camera->GetObject(), stamp);
    eng::Renderer* renderer = stamp->GetComponentInChildren<eng::Renderer>(true);
    eng::Material* material = renderer ? renderer->GetMaterial() : nullptr;
    if (eng::Check(material != nullptr, std::string("YxUtils: ") + kWaterMark3DTemplate + " has no material"))
      material->SetMainTexture(mark);
  } else {
    eng::LogError(std::string("YxUtils: no template ") + kWaterMark3DTemplate + "; the capture has no watermark");
  }

  // The placement needs the mark's size, so it is skipped when the texture did not load; the
  // capture itself still goes ahead.
  if (stamp && mark) {
    const eng::Screen& screen = rt.Service<eng::Screen>();
    const float sw = static_cast<float>(screen.Width()), sh = static_cast<float>(screen.Height());
    const float tw = static_cast<float>(mark->Width()), th = static_cast<float>(mark->Height());
    // Just beyond the near plane, so that the stamp is not clipped and lies in front of whatever
    // is farther away.
    const float z = camera->near_clip + 0.01f;
    const eng::Mat4 to_camera = camera->GetTransform().WorldToLocalMatrix();
    // Measures one UI unit at depth z. The screen centre lies at x = 0 in camera space, so the x
    // of a point one unit to its right is the width of that unit. Going through camera space keeps
    // this true whichever way the camera is turned.
    const eng::Vec3 one_unit =
        camera->ScreenToWorldPoint(eng::Vec3(sw / 2 + YxUtilsScreen::Gui2Pixel(1.0f), sh / 2, z));
    const float unit = eng::Vec3(to_camera * eng::Vec4(one_unit, 1.0f)).x;
    eng::Transform& t = stamp->GetTransform();
    t.SetLocalScale(eng::Vec3(unit * tw, unit * th, 1.0f));
    // The centre sits half the mark's size in from the right and bottom edges. On a screen 1920
    // pixels wide with 2 pixels per UI unit, a mark 100 wide has its centre at x = 1820 and spans
    // 1720 to 1920.
    t.SetPosition(camera->ScreenToWorldPoint(
        eng::Vec3(sw - YxUtilsScreen::Gui2Pixel(tw / 2), YxUtilsScreen::Gui2Pixel(th / 2), z)));
  }

  eng::Texture2D* result = CaptureScreen(camera, isTransparent, cullingMask);
  UnloadCaptureTexture(mark);
  // The stamp has to last until CaptureScreen has rendered it, then goes immediately, before a
  // later render of the camera could show it.
  if (stamp) rt.DestroyImmediate(stamp);
  return result;
}

void YxUtilsCapture::AppendWatermarkTemplate(eng::Object* watermarkTemplate, EventAppendWatermarkOver callback,
                                             float waitTime, int cameraDepth) {
  CaptureState& state = CaptureState::Get();
  AppendWatermarkInfo& info = state.s_watermarkInfo;
  // The template of an earlier pass is hidden before any check, so it disappears even when the new
  // pass is refused.
  if (eng::Object* earlier = info.CurWatermarkTemp.Get()) earlier->SetActive(false);
  info.CurWatermarkTemp.Reset();
  eng::UiCamera* ui = eng::UiCamera::Main(FrameworkRuntime());
  eng::Camera* camera = ui ? ui->GetCamera() : nullptr;
  if (!eng::Check(state.s_lastCSRender.Alive() && state.s_lastCSTexture.Alive(), kNoCaptureError) ||
      !eng::Check(camera != nullptr, "YxUtils: no UI camera draws the watermark; nothing is armed")) {
    // A refused call also drops the earlier pass and its callback, so LateUpdateAppendWatermark
    // finds nothing to run.
    info.WaitTime = 0;
    info.NeedAppendWatermark = false;
    info.OnAppendWatermarkOver = nullptr;
    return;
  }
  info.OnAppendWatermarkOver = std::move(callback);
  info.CurWatermarkTemp = watermarkTemplate;
  info.WaitTime = waitTime;
  info.NeedAppendWatermark = true;
  info.UICameraDepth = camera->depth;
  camera->depth = static_cast<float>(cameraDepth);
  AppendWatermarkBegin(watermarkTemplate);
}

void YxUtilsCapture::LateUpdateAppendWatermark() {
  AppendWatermarkInfo& info = CaptureState::Get().s_watermarkInfo;
  if (!info.NeedAppendWatermark) return;
  // The wait is tested before the frame time is taken off, so even a wait of 0 lets one step go
  // by. With 0.1 and frames of 0.04 s it goes 0.06, 0.02, -0.02, and the fourth call runs the
  // pass.
  if (info.WaitTime >= 0) {
    info.WaitTime -= FrameworkRuntime().GetClock().DeltaTime();
    return;
  }
  // Cleared before drawing, so a pass that cannot be drawn is not tried again on the next frame.
  // In that case the template is still hidden and only the callback is left out.
  info.NeedAppendWatermark = false;
  const bool drawn = RenderUiOverCapture();
  if (eng::UiCamera* ui = eng::UiCamera::Main(FrameworkRuntime()))
    if (eng::Camera* camera = ui->GetCamera()) camera->depth = info.UICameraDepth;
  if (eng::Object* shown = info.CurWatermarkTemp.Get()) shown->SetActive(false);
  if (drawn && info.OnAppendWatermarkOver) info.OnAppendWatermarkOver(Kept());
}

void YxUtilsCapture::AppendWatermarkBegin(eng::Object* watermarkTemplate) {
  ShowCaptureOn(watermarkTemplate);
  if (watermarkTemplate) watermarkTemplate->SetActive(true);
}

eng::Texture2D* YxUtilsCapture::AppendWatermark(eng::Object* watermarkTemplate) {
  // The drawing comes before the template is hidden, since a hidden template would be missing from
  // the picture.
  const bool drawn = RenderUiOverCapture();
  if (watermarkTemplate) watermarkTemplate->SetActive(false);
  return drawn ? Kept() : nullptr;
}

const YxUtilsCapture::AppendWatermarkInfo& YxUtilsCapture::WatermarkInfo() {
  return CaptureState::Get().s_watermarkInfo;
}

void YxUtilsCapture::SetCaptureScreenParm(bool isfullscreen, eng::Vec2 size) {
  CaptureState& state = CaptureState::Get();
  state.isCapFullScreen = isfullscreen;
  // The casts drop the fraction, so (640.9, 360.2) is stored as (640, 360).
  state.capSize = eng::Vec2(static_cast<float>(static_cast<int>(size.x)), static_cast<float>(static_cast<int>(size.y)));
}

eng::Texture2D* YxUtilsCapture::CaptureScreenFromFile(std::string_view fullPath) {
  ReleaseLastScreenshot();
  eng::Runtime& rt = FrameworkRuntime();
  CaptureState& state = CaptureState::Get();
  // Set after the release above, which clears this name.
  state.s_lastCSFromFileName = std::string(fullPath);
  // A plain path gets the file scheme in front, so both kinds of source go through the same
  // blocking read.
  const std::string address = eng::IsUrl(fullPath) ? std::string(fullPath) : "file://" + std::string(fullPath);
  eng::UrlReadResult read = eng::ReadUrlBlocking(rt.Service<eng::HttpClient>(), address, kFileLoadLimitSeconds);
  if (!eng::Check(read.ok, "YxUtils CaptureScreenFromFile: " + read.error)) return nullptr;
  std::string error;
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(read.bytes.data());
  std::unique_ptr<eng::Texture2D> made =
      eng::Texture2D::Decode(rt, {bytes, read.bytes.size()}, std::string(fullPath), error);
  if (!eng::Check(made != nullptr, "YxUtils CaptureScreenFromFile: " + error)) return nullptr;
  // The runtime's store takes ownership of the decoded texture; CaptureState only refers to it.
  auto* kept = static_cast<eng::Texture2D*>(rt.Store().Insert(std::move(made)));
  state.s_lastCSTexture = kept;
  return kept;
}

eng::Texture2D* YxUtilsCapture::ClipCaptureScreenTexture(int x, int y, int w, int h) {
  eng::Runtime& rt = FrameworkRuntime();
  CaptureState& state = CaptureState::Get();
  eng::RenderTexture* target = state.s_lastCSRender.Get();
  if (!eng::Check(target && state.s_lastCSTexture.Alive(), kNoCaptureError)) return nullptr;
  // The old kept texture goes before the new one is made, so pointers returned by earlier calls
  // end here, even when the clip cannot be created.
  rt.DestroyImmediate(state.s_lastCSTexture.Get());
  eng::Texture2D* clip = eng::Texture2D::Create(rt, w, h, eng::PixelFormat::RGB8, false, "LastScreenshot");
  state.s_lastCSTexture = clip;
  if (!clip) return nullptr;
  // ReadPixels is given no source and reads the active target, so the scope has to make the kept
  // render texture active first and stay alive until the read is done.
  eng::ActiveTargetScope scope(rt, target);
  clip->ReadPixels(
      eng::Rect(static_cast<float>(x), static_cast<float>(y), static_cast<float>(w), static_cast<float>(h)), 0, 0);
  clip->Apply();
  return clip;
}

eng::Texture2D* YxUtilsCapture::GetLastScreenshotTexture2D() { return Kept(); }

eng::RenderTexture* YxUtilsCapture::GetLastScreenshotRenderTexture() {
  return CaptureState::Get().s_lastCSRender.Get();
}

void YxUtilsCapture::ReleaseLastScreenshot() {
  eng::Runtime& rt = FrameworkRuntime();
  CaptureState& state = CaptureState::Get();
  // The two textures are handled separately because a load from a file leaves a kept texture
  // without a render texture. A second call in a row finds neither and changes nothing.
  if (eng::RenderTexture* target = state.s_lastCSRender.Get()) {
    target->Release();
    rt.DestroyImmediate(target);
  }
  if (eng::Texture2D* kept = state.s_lastCSTexture.Get()) rt.DestroyImmediate(kept);
  state.s_lastCSRender.Reset();
  state.s_lastCSTexture.Reset();
  state.s_lastCSFromFileName.reset();
}
