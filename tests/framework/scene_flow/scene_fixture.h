#pragma once
// Scene bases built in code over the game's content (its templates and scenes): a "UI Root"
// with its camera and anchors, the library object with the sound player, and a probe scene
// class that records its hooks.

#include <memory>
#include <string>

#include "engine/anim/animation_system.h"
#include "engine/audio/audio_system.h"
#include "engine/res/resources.h"
#include "engine/scene/scenes.h"
#include "engine/ui/ui_root.h"
#include "engine/ui/ui_tools.h"
#include "engine/ui/ui_types.h"
#include "framework/audio/yx_sound2d.h"
#include "framework/scene_flow/p_mini_game.h"
#include "framework/storage/game_progress_data.h"
#include "tests/framework/framework_test_util.h"
#include "tests/source_tree.h"

namespace scene_testing {

class ProbeScene : public PMiniGame {
  ENG_COMPONENT(ProbeScene, PMiniGame)
 public:
  inline static eng::testing::CallLog* s_log = nullptr;
  PageNumber page = PageNumber::P001;

  PageNumber GetPageNum() override { return page; }
  void SuperAwake() override {
    Note("SuperAwake");
    PMiniGame::SuperAwake();
  }
  void SuperStart() override {
    Note("SuperStart");
    PMiniGame::SuperStart();
  }
  void OnLoaded() override {
    Note("OnLoaded");
    PMiniGame::OnLoaded();
  }
  void SuperDestroy() override { Note("SuperDestroy"); }
  void OnNotifyAddProxy() override { Note("OnNotifyAddProxy"); }
  void DoSnapshot() override {
    Note("DoSnapshot");
    PMiniGame::DoSnapshot();
  }
  void OnExit() override {
    Note("OnExit");
    PMiniGame::OnExit();
  }

  using PBase::AddProxy;
  using PBase::AutoInitEventMask;
  using PBase::ClearProxies;
  using PBase::RemoveProxy;
  using PBase::mEventMask;
  using PBase::mSnapshot;
  using PBase::mSnapshotWaterMark;
  using PMiniGame::lastIndex;
  using PMiniGame::nextButton;

 private:
  static void Note(const char* hook) {
    if (s_log) s_log->Add(hook);
  }
};

class SceneFixture : public framework_test::FrameworkTest {
 protected:
  SceneFixture() {
    GameProgressData::ResetProcessState();
    eng::RegisterUiTypes(rt().Types());
    eng::RegisterAnimTypes(rt().Types());
    eng::Resources::Of(rt()).SetRoot(tiara::source_tree::kContentDir);
    eng::Scenes::Of(rt());
    ui_root = &eng::CreateUiRoot(rt())->GetObject();
    library = MakeLibraryObject();
    library->AddComponent<YxSound2D>();
    ProbeScene::s_log = &calls;
  }
  ~SceneFixture() override { ProbeScene::s_log = nullptr; }

  // A scene base on page `page`, made as a scene file would make it; its start runs next frame.
  ProbeScene* MakeScene(PageNumber page) {
    eng::Object* holder = rt().CreateObject("PBase");
    auto* scene = holder->AddComponent<ProbeScene>();
    scene->page = page;
    return scene;
  }
  std::vector<std::string> MusicPlayed() {
    std::vector<std::string> clips;
    for (const auto& r : eng::AudioSystem::Of(rt()).Recorder().Plays())
      if (r.loop) clips.push_back(r.clip);
    return clips;
  }

  eng::Object* ui_root = nullptr;
  eng::Object* library = nullptr;
};

}  // namespace scene_testing
