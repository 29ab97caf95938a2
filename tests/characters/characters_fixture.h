#pragma once
// The characters tests: the framework as the game prepares it, the engine modules the
// characters stand on, and the test content of tests/fixtures/characters_content
// (controllers, clips, effects and a dance camera rig). Frames last one fixed step (0.02 s)
// unless a test says otherwise, so the frame counter is the fixed-step counter.

#include <string>

#include "app/game_setup.h"
#include "engine/anim/anim_assets.h"
#include "engine/anim/animation_system.h"
#include "engine/anim/animator.h"
#include "engine/anim/clip_player.h"
#include "engine/fx/fx_types.h"
#include "engine/physics/physics_types.h"
#include "engine/platform/preferences.h"
#include "engine/platform/scripted_native_layer.h"
#include "engine/render/camera.h"
#include "engine/res/instantiate.h"
#include "engine/res/resources.h"
#include "engine/testing/engine_test.h"
#include "engine/testing/temp_folder.h"
#include "engine/ui/ui_types.h"
#include "tests/source_tree.h"

namespace characters_test {

inline constexpr float kStep = 0.02f;

// A harness, so tables of cases can make one per case; CharactersTest is the fixture.
class CharactersHarness : public eng::testing::EngineHarness {
 public:
  CharactersHarness() {
    rt().GetServices().Install<eng::NativeLayer>(std::make_unique<eng::ScriptedNativeLayer>());
    rt().GetServices().Install(std::make_unique<eng::Preferences>(data.Path()));
    tiara::InstallGame(rt());
    eng::RegisterAnimTypes(rt().Types());
    eng::RegisterFxTypes(rt().Types());
    eng::RegisterPhysicsTypes(rt().Types());
    eng::RegisterUiTypes(rt().Types());
    rt().Types().Add<eng::Camera>();
    eng::Resources::Of(rt()).SetRoot(std::string(tiara::source_tree::kFixturesDir) + "/characters_content");
  }

  void Step(int n = 1) { Frames(n, kStep); }
  int FrameNo() { return static_cast<int>(clock().FrameCount()); }

  // An object with an animator running the test controller at "Anim/<name>".
  eng::Object* Animated(const std::string& controller, const std::string& name = "Hero") {
    eng::Object* o = rt().CreateObject(name);
    eng::Animator* a = o->AddComponent<eng::Animator>();
    a->SetController(eng::Resources::Of(rt()).Load<eng::AnimatorController>("Anim/" + controller));
    EXPECT_TRUE(a->Controller()) << controller;
    return o;
  }

  // A clip player holding the test clips at "Anim/<name>", each under its own name.
  eng::ClipPlayer* Clips(eng::Object* o, std::initializer_list<const char*> names) {
    eng::ClipPlayer* player = o->GetOrAddComponent<eng::ClipPlayer>();
    player->SetPlayAutomatically(false);
    for (const char* n : names) {
      eng::AnimationClip* clip = eng::Resources::Of(rt()).Load<eng::AnimationClip>(std::string("Anim/") + n);
      EXPECT_TRUE(clip) << n;
      player->AddClip(clip);
    }
    return player;
  }

  // The seconds a framework Schedule has counted at its n-th step (it calls from its
  // second step on, with the float sum of the steps before).
  static float ScheduleElapsed(int step) {
    float t = 0;
    for (int i = 1; i < step; ++i) t += kStep;
    return t;
  }
  // The first Schedule step whose elapsed seconds reach `seconds`.
  static int FirstStepReaching(float seconds) {
    int step = 2;
    while (ScheduleElapsed(step) < seconds) ++step;
    return step;
  }

  eng::testing::TempFolder data;  // the preferences store's folder
};

class CharactersTest : public ::testing::Test, public CharactersHarness {};

}  // namespace characters_test
