// The princess from her template with a key saved on every slot (every slot put on, the
// make-up layers bound, the hands decorated); 100 brush stamps on a face layer; the bake of
// a 256 x 256 layer. Budgets: creation under 10 ms CPU, the stamps under 1 ms, the bake
// under 2 ms (7.9 ms when every tap went through Image::Sample and its per-texel calls).

#include <benchmark/benchmark.h>

#include <memory>

#include "app/game_setup.h"
#include "app/register_types.h"
#include "characters/princess/princess_role.h"
#include "engine/core/object.h"
#include "engine/platform/files.h"
#include "engine/platform/preferences.h"
#include "engine/platform/scripted_native_layer.h"
#include "engine/render/camera.h"
#include "engine/res/resources.h"
#include "engine/testing/temp_folder.h"
#include "framework/storage/game_progress_data.h"
#include "tests/source_tree.h"
#include "toolkit/paint/zd_canvas.h"

namespace {

// The setting each benchmark below builds before its timed loop: a runtime with the game's
// services and types, the real content, a main camera and a saved key for each dress slot. Roles
// are created after it, so that they find those keys.
class Stage {
 public:
  Stage() {
    rt_.GetLog().SetEcho(false);
    rt_.GetServices().Install<eng::NativeLayer>(std::make_unique<eng::ScriptedNativeLayer>());
    // Preferences and files both point at the stage's own folder, which keeps the benchmark's
    // saved keys apart from the progress of a real run.
    rt_.GetServices().Install(std::make_unique<eng::Preferences>(data_.Path()));
    eng::Folders roots;
    roots.data = data_.Path();
    rt_.GetServices().Install(std::make_unique<eng::Files>(roots));
    tiara::InstallGame(rt_);
    tiara::RegisterAllTypes(rt_.Types());
    eng::Resources::Of(rt_).SetRoot(tiara::source_tree::kContentDir);
    eng::Object* cam = rt_.CreateObject("Main Camera");
    cam->SetTag("MainCamera");
    cam->GetTransform().SetPosition(eng::Vec3(0, 0, -10));
    cam->AddComponent<eng::Camera>();
    GameProgressData& progress = GameProgressData::Instance();
    // Eighteen pairs of slot and saved key. A slot added to the princess needs a row here, or the
    // creation benchmark no longer covers all of them.
    const char* keys[][2] = {{"Brow", "Brow_04"},         {"Eyes", "Eyes_05"},       {"Eyelash", "Eyelash_03"},
                             {"Eyeline", "Eyeline_02"},   {"Eyeshadow", "Eyeshadow_02"}, {"Blusher", "Blusher_02"},
                             {"Lipstick", "Lipstick_02"}, {"Lipgloss", "Lipgloss_02"}, {"Facepaint", "Facepaint_03"},
                             {"Hair", "Hair_06"},         {"Earring", "Earring_02"}, {"Crown", "Crown_04"},
                             {"Necklace", "Necklace_03"}, {"Dress", "Dress_07"},     {"Glove", "Glove_02"},
                             {"Bracelets", "Bracelets_02"}, {"Shoes", "Shoes_03"},  {"Skin", "Skin_02"}};
    for (const auto& [slot, key] : keys) progress.SetDress("1001", slot, key);
  }
  eng::Runtime& rt() { return rt_; }

 private:
  eng::Runtime rt_;
  eng::testing::TempFolder data_;
};

void BM_CreatePrincessInEverySlot(benchmark::State& state) {
  Stage stage;
  for (auto _ : state) {
    PrincessRole* role = PrincessRole::Create(nullptr);
    benchmark::DoNotOptimize(role);
    // Destruction is left out of the time but has to happen in each round, or princesses would
    // pile up and later ones would be created in an ever larger scene. It is immediate because no
    // frame is stepped in this loop.
    state.PauseTiming();
    stage.rt().DestroyImmediate(&role->GetObject());
    state.ResumeTiming();
  }
}
BENCHMARK(BM_CreatePrincessInEverySlot)->Unit(benchmark::kMillisecond);

void BM_HundredStampsOnAFaceLayer(benchmark::State& state) {
  Stage stage;
  PrincessRole* role = PrincessRole::Create(nullptr);
  ZdCanvas* lips = YxUtilsSceneObjects::FindComponent<ZdCanvas>(&role->GetObject(), "lipstick");
  const eng::Vec3 centre = lips->GetObject().GetTransform().Position();
  for (auto _ : state) {
    // One iteration is the whole hundred, so the reported time is for the batch and not for a
    // single stamp.
    for (int i = 0; i < 100; ++i) {
      // The stamps run along x from 0.05 left of the centre to 0.048 right of it, in steps of
      // 0.002. The second fifty repeat the first: i = 25 and i = 75 both land on the centre.
      const eng::Vec3 at = centre + eng::Vec3(0.002f * static_cast<float>(i % 50) - 0.05f, 0.0f, 0.0f);
      // The ray starts at z -10, the camera's depth, and runs straight along +z, so only the
      // point's x and y decide where it hits.
      benchmark::DoNotOptimize(lips->DrawPoint(eng::Ray(eng::Vec3(at.x, at.y, -10), eng::Vec3(0, 0, 1)),
                                               eng::Color(1, 0, 0, 1), eng::Vec2(1.1f)));
    }
  }
}
BENCHMARK(BM_HundredStampsOnAFaceLayer)->Unit(benchmark::kMicrosecond);

void BM_BakeOfA256Layer(benchmark::State& state) {
  Stage stage;
  PrincessRole* role = PrincessRole::Create(nullptr);
  ZdCanvas* lips = YxUtilsSceneObjects::FindComponent<ZdCanvas>(&role->GetObject(), "lipstick");
  eng::Texture2D* base = eng::Texture2D::Create(stage.rt(), 256, 256, eng::PixelFormat::RGBA8, false);
  // Gives the layer a 256 x 256 main texture in place of its own, so that the source has the same
  // size as the target and the figure does not depend on the content's picture.
  lips->CanvasMaterial()->SetMainTexture(base);
  eng::Texture2D* saved = eng::Texture2D::Create(stage.rt(), 256, 256, eng::PixelFormat::RGBA8, false);
  // Each round bakes into the same texture, so creating the target is not part of the time.
  for (auto _ : state) lips->SaveResultToTexture(saved);
}
BENCHMARK(BM_BakeOfA256Layer)->Unit(benchmark::kMicrosecond);

}  // namespace
