#pragma once
// What the capture service keeps for the current run: the kept capture, the file it came
// from, the pending 2D pass and the capture size. Shared by the capture's source files.

#include <optional>
#include <string>

#include "engine/render/render_texture.h"
#include "engine/render/texture.h"
#include "toolkit/screen_capture.h"

struct CaptureState {
  eng::Ref<eng::RenderTexture> s_lastCSRender;
  eng::Ref<eng::Texture2D> s_lastCSTexture;
  std::optional<std::string> s_lastCSFromFileName;
  YxUtilsCapture::AppendWatermarkInfo s_watermarkInfo;
  bool isCapFullScreen = true;
  eng::Vec2 capSize{0.0f};

  // The current run's state.
  static CaptureState& Get();
};
