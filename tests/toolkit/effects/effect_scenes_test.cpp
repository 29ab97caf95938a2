// The test scenes of the touch effects, loaded from content files: each loads without a
// fault and its components do their main job.

#include <gtest/gtest.h>

#include "engine/fx/fx_types.h"
#include "engine/fx/object_pool.h"
#include "engine/physics/physics_types.h"
#include "engine/render/capture.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/render_types.h"
#include "engine/res/resources.h"
#include "engine/scene/scenes.h"
#include "engine/ui/ui_camera.h"
#include "engine/wiring/engine_modules.h"
#include "framework/timers/scheduler.h"
#include "tests/source_tree.h"
#include "tests/toolkit/toolkit_fixture.h"
#include "toolkit/decorations/water.h"
#include "toolkit/effects/vn_fluid_wave.h"
#include "toolkit/effects/vn_scratch.h"
#include "toolkit/touch/vn_camera_move_zoom.h"
#include "toolkit/touch/vn_drag_rigid_body.h"

namespace {

// Plays content scenes in a prepared runtime and checks what their components do. The constructor
// registers the types, wires the engine modules and points the resources at the fixture scenes
// before any test loads one. A test then calls Load, which opens a scene, runs two frames and
// fails on any error in the log. After that it gets a component by object name through Find, which
// gives null when the object is absent, and drives the scene with touches and time. The component
// or the captured screen shows the result.
class EffectScenesTest : public toolkit_test::ToolkitTest {
 protected:
  EffectScenesTest() {
    eng::RegisterFxTypes(rt().Types());
    eng::RegisterPhysicsTypes(rt().Types());
    eng::RegisterRenderTypes(rt().Types());
    eng::ConnectEngineModules(rt());
    rt().Types().Add<Scheduler>();  // a scene singleton the program registers
    rt().Layers().SetName(4, "Water");
    rt().DestroyImmediate(&main_camera->GetObject());  // each scene brings its own
    eng::Resources::Of(rt()).SetRoot(std::string(tiara::source_tree::kFixturesDir) + "/effects_content");
  }
  void Load(const char* scene) {
    // ASSERT_TRUE leaves only this helper, not the calling test, so each test still needs its own
    // null check before it uses what it finds.
    ASSERT_TRUE(eng::Scenes::Of(rt()).LoadScene(scene));
    Frames(2);
    // The records are read after the two frames, so errors from loading and from the first updates
    // both count.
    for (const eng::LogRecord& r : log().Records())
      EXPECT_NE(r.level, eng::LogLevel::Error) << scene << ": " << r.text;
  }
  template <class T>
  T* Find(const char* object) {
    eng::Object* o = rt().Find(object);
    return o ? o->GetComponent<T>() : nullptr;
  }
};

TEST_F(EffectScenesTest, DragBody) {
  Load("DragBody");
  auto* drag = Find<VnDragRigidBody>("cake");
  ASSERT_NE(drag, nullptr);
  EXPECT_FALSE(drag->Enabled());
  // The component starts disabled and is on after 2.1 s, so the touch has to come after this wait.
  Advance(2.1f);
  EXPECT_TRUE(drag->Enabled());
  in().PressTouch(1, {512, 384});
  Frames(1);
  EXPECT_TRUE(drag->IsDragging());
}

TEST_F(EffectScenesTest, Scratch) {
  Load("Scratch");
  auto* scratch = Find<VnScratch>("Main Camera");
  ASSERT_NE(scratch, nullptr);
  int hits = 0;
  scratch->OnTriggerHit.Add([&](eng::Vec2, eng::Vec2, eng::Object*) { ++hits; });
  // One stroke over several frames must raise a single hit, not one for each frame.
  in().Drag({200, 384}, {1000, 384}, 4);
  Frames(6);
  EXPECT_EQ(hits, 1);
  scratch->AddScratch({0.2f, 0.8f}, {0.8f, 0.8f}, 0.05f, 0.01f, {1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}, 0, 100,
                      0.001f);
  const eng::Image shot = eng::CaptureScreen(rt());
  // 700 / 1024 is about 0.68 and 614 / 768 about 0.80, a point on the stroke from (0.2, 0.8) to
  // (0.8, 0.8).
  EXPECT_TRUE(Same(shot.GetPixel(700, 614), eng::Color(1, 1, 1, 1)));
}

TEST_F(EffectScenesTest, Drink) {
  Load("Drink");
  auto* tea = Find<VnFluidWave>("tea");
  ASSERT_NE(tea, nullptr);
  // One centre vertex, 15 rings of 12 points, 12 bottom outline points and one bottom centre: 1 +
  // 180 + 12 + 1 = 194.
  EXPECT_EQ(tea->GetMesh()->VertexCount(), 194);
  in().Tap({530, 384});
  Frames(2);
  EXPECT_EQ(tea->Waves().size(), 1u);
}

TEST_F(EffectScenesTest, Fireworks) {
  Load("Fireworks");
  // Just past the ten seconds after which the first automatic rocket leaves; no tap has been made,
  // so the hint stays active.
  Advance(10.1f);
  eng::ObjectPool* pool = Find<eng::ObjectPool>("FireworkPool");
  ASSERT_NE(pool, nullptr);
  EXPECT_EQ(pool->SpawnedCount(), 1);
  EXPECT_TRUE(rt().Find("FireTip")->ActiveSelf());
}

TEST_F(EffectScenesTest, Decorations) {
  Load("Decorations");
  auto* water = Find<VENKO::Water>("pond");
  ASSERT_NE(water, nullptr);
  EXPECT_EQ(water->GetObject().GetComponent<eng::MeshFilter>()->SharedMesh()->VertexCount(), 35);
  EXPECT_NE(water->RefractionCamera(), nullptr);
  const float x = rt().Find("cloud")->GetTransform().Position().x;
  Advance(1);
  // The cloud drifts 0.5 units a second, about 0.008 a frame, so the tolerance allows for about
  // two frames.
  EXPECT_NEAR(rt().Find("cloud")->GetTransform().Position().x, x + 0.5f, 0.02f);
}

TEST_F(EffectScenesTest, MoveZoom) {
  Load("MoveZoom");
  in().Drag({512, 384}, {112, 384}, 4);
  Frames(6);
  EXPECT_NEAR(rt().Find("Main Camera")->GetTransform().Position().x, 5.0f, 1e-3f);  // held by the region
}

}  // namespace
