#pragma once
// The fixture of the capture, fade and photo popup tests: the widget fixture's run (the
// framework, content, a 1024 x 768 screen, "UI Root", sounds) with the capture's component
// types, a main camera clearing to a known colour, a stamp texture behind the capture's
// texture loader, a temporary and an album folder the native layer names, and pixel helpers.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/layers.h"
#include "engine/math/color.h"
#include "engine/platform/files.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/render/texture.h"
#include "engine/testing/temp_folder.h"
#include "tests/widgets/widget_fixture.h"
#include "toolkit/capture_textures.h"
#include "toolkit/screen_capture.h"
#include "toolkit/toolkit_types.h"

namespace toolkit_test {

inline const eng::Color kRed(1, 0, 0, 1);
inline const eng::Color kGreen(0, 1, 0, 1);
inline const eng::Color kBlue(0, 0, 1, 1);

class ToolkitTest : public widget_test::WidgetTest {
 protected:
  ToolkitTest() {
    rt().Types().Add<eng::Camera>();
    RegisterToolkitTypes(rt().Types());
    eng::Object* cam = rt().CreateObject("Main Camera");
    cam->SetTag("MainCamera");
    cam->GetTransform().SetPosition(eng::Vec3(0, 0, -10));
    main_camera = cam->AddComponent<eng::Camera>();
    main_camera->clear_flags = eng::CameraClear::SolidColor;
    main_camera->background_color = kRed;
    main_camera->culling_mask = ~(1 << eng::LayerTable::kUI);

    stamp = eng::Texture2D::Create(rt(), 64, 32, eng::PixelFormat::RGBA8, false, "stamp");
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 64; ++x) stamp->SetPixel(x, y, kGreen);
    CaptureTextureLoader::Of().load = [this](std::string_view path) -> eng::Texture2D* {
      calls.Add("load:" + std::string(path));
      return path == kStampPath ? stamp.Get() : nullptr;
    };
    CaptureTextureLoader::Of().unload = [this](eng::Texture2D* t) { calls.Add("unload:" + t->GetName()); };

    std::filesystem::create_directories(temporary.Path());
    std::filesystem::create_directories(album.Path() / "Starglade");
    layer->SetAnswer(40, temporary.Path().string() + "/");
    layer->SetAnswer(5, (album.Path() / "Starglade").string());
    layer->SetOwnedFolders({temporary.Path(), album.Path()});  // as a phone's cache and album
  }

  static eng::Color Pixel(const eng::Texture2D* t, int x, int y) { return t->GetImage().GetPixel(x, y); }
  static bool Same(eng::Color a, eng::Color b) {
    return std::abs(a.r - b.r) < 0.02f && std::abs(a.g - b.g) < 0.02f && std::abs(a.b - b.b) < 0.02f;
  }
  std::vector<std::string> SentWithCode(int code) {
    std::vector<std::string> out;
    for (const auto& call : layer->CallsWithCode(code)) out.push_back(call.param);
    return out;
  }
  std::vector<std::filesystem::path> AlbumFiles() { return eng::Files().ListFiles(album.Path() / "Starglade"); }

  static constexpr const char* kStampPath = "[Multi-Language Textures]/appIcon";
  eng::Camera* main_camera = nullptr;
  eng::Ref<eng::Texture2D> stamp;
  eng::testing::TempFolder temporary;
  eng::testing::TempFolder album;
};

}  // namespace toolkit_test
