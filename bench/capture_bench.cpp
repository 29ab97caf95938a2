// The photo: a capture with the 3D watermark of a 1024 x 768 screen (the main camera over a
// scene of twenty quads, the stamp in the corner, the read-back into the kept texture),
// taken again and again into the same kept capture. The 2D pass's read-back is measured too.
// Budget: one capture with its watermark under 5 ms.

#include <benchmark/benchmark.h>

#include <memory>

#include "app/game_setup.h"
#include "engine/core/object.h"
#include "engine/platform/scripted_native_layer.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"
#include "engine/res/resources.h"
#include "engine/ui/ui_texture.h"
#include "engine/ui/ui_tools.h"
#include "engine/ui/ui_types.h"
#include "framework/utils/yx_utils.h"
#include "tests/source_tree.h"
#include "toolkit/capture_textures.h"
#include "toolkit/quad_renderer.h"
#include "toolkit/screen_capture.h"
#include "toolkit/toolkit_types.h"

namespace {

constexpr const char* kIcon = "[Multi-Language Textures]/appIcon";

// A run as a scene has it when the photo button is pressed.
class PhotoScene {
 public:
  PhotoScene() {
    rt_.GetLog().SetEcho(false);
    rt_.GetServices().Install<eng::NativeLayer>(std::make_unique<eng::ScriptedNativeLayer>());
    tiara::InstallGame(rt_);
    eng::RegisterUiTypes(rt_.Types());
    RegisterToolkitTypes(rt_.Types());
    rt_.Types().Add<eng::Camera>();
    eng::Resources::Of(rt_).SetRoot(tiara::source_tree::kContentDir);
    eng::CreateUiRoot(rt_);

    eng::Object* cam = rt_.CreateObject("Main Camera");
    cam->SetTag("MainCamera");
    cam->GetTransform().SetPosition(eng::Vec3(0, 0, -10));
    auto* camera = cam->AddComponent<eng::Camera>();
    camera->clear_flags = eng::CameraClear::SolidColor;
    for (int i = 0; i < 20; ++i) {
      eng::Object* quad = rt_.CreateObject("Prop");
      quad->GetTransform().SetPosition(eng::Vec3(-6.0f + 0.6f * i, -2.0f + 0.2f * i, float(i % 5)));
      quad->GetTransform().SetLocalScale(eng::Vec3(2.0f, 3.0f, 1.0f));
      quad->AddComponent<QuadRenderer>()->GetMaterial()->SetMainColor(eng::Color(0.1f * (i % 10), 0.5f, 0.8f, 1.0f));
    }
    icon_ = eng::Texture2D::Create(rt_, 96, 96, eng::PixelFormat::RGBA8, false, "appIcon");
    CaptureTextureLoader::Of().load = [this](std::string_view) { return icon_.Get(); };
    CaptureTextureLoader::Of().unload = [](eng::Texture2D*) {};
  }
  eng::Runtime& rt() { return rt_; }

 private:
  eng::Runtime rt_;
  eng::Ref<eng::Texture2D> icon_;
};

void BM_CaptureWithWatermark3D(benchmark::State& state) {
  PhotoScene scene;
  for (auto _ : state) benchmark::DoNotOptimize(YxUtils::CaptureScreenWithWaterMark3D(kIcon, false, -1));
  state.SetLabel("1024 x 768");
}
BENCHMARK(BM_CaptureWithWatermark3D)->Unit(benchmark::kMillisecond);

void BM_WatermarkTemplatePass(benchmark::State& state) {
  PhotoScene scene;
  YxUtils::CaptureScreen();
  eng::Object* frame = eng::AddChild(scene.rt(), scene.rt().Find("UI Root"), "Frame");
  eng::AddWidget<eng::UiTexture>(frame, 1, "Texture");
  for (auto _ : state) {
    YxUtils::AppendWatermarkBegin(frame);
    benchmark::DoNotOptimize(YxUtils::AppendWatermark(frame));
  }
}
BENCHMARK(BM_WatermarkTemplatePass)->Unit(benchmark::kMillisecond);

}  // namespace
