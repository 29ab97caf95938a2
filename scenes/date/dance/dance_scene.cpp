/*
 * Runs the dance page from its start to its exits. On start it takes the slot to replay from
 * GameProgressData, decides between replay and compose, stores the slot back and activates the
 * object of one mode controller. The exits set that slot to -1, so a later visit without debugMode
 * composes unless a slot is chosen again. A snapshot stops the clock through a delayed TimeDel,
 * and closing its preview starts the clock again.
 */
#include "scenes/date/dance/dance_scene.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/input/input.h"
#include "framework/scene_flow/loading_scene.h"
#include "framework/storage/game_progress_data.h"
#include "framework/utils/common.h"
#include "scenes/date/dance/scene_auto.h"
#include "scenes/date/dance/scene_manual.h"

void DanceScene::Describe(eng::TypeBuilder<DanceScene>& b) {
  b.Field("autoMode", &DanceScene::autoMode)
      .Field("manualMode", &DanceScene::manualMode)
      .Field("debugMode", &DanceScene::debugMode)
      .Method("BeginSound", &DanceScene::BeginSound)
      .Method("DoSnapshot", &DanceScene::DoDanceSnapshot)
      .Method("TimeDel", &DanceScene::TimeDel);
}

void DanceScene::SuperStart() {
  Invoke("BeginSound", 3.0f);
  PMiniGame::SuperStart();
  // A fresh preview without the photo save: this scene keeps no photos.
  PBase::AutoInitSnapShot();
  if (!autoMode) eng::LogError("autoMode null");
  if (!manualMode) eng::LogError("manualMode null");
  ChooseMode();
}

// Without debug, slot 3 replays and -1 composes. With debug it is the reverse: slot 3 composes,
// while -1 becomes 0 and replays.
bool DanceScene::IsReplay(bool debug, int& slot) {
  if (!debug) return slot != -1;
  if (slot != -1) return false;
  slot = 0;
  return true;
}

void DanceScene::ChooseMode() {
  int slot = GameProgressData::CurrentVideoIndex();
  const bool replay = IsReplay(debugMode, slot);
  GameProgressData::SetCurrentVideoIndex(slot);
  // The cast gives both branches one pointer type. A missing controller, already logged by
  // SuperStart, leaves neither mode activated.
  eng::Component* chosen = replay ? static_cast<eng::Component*>(autoMode.Get()) : manualMode.Get();
  if (chosen) chosen->GetObject().SetActive(true);
}

void DanceScene::OnLoaded() {
  PMiniGame::OnLoaded();
  GameProgressData::Instance().SaveRewardHeart(0);
  GameProgressData::Instance().SaveCollectHeart(0);
}

void DanceScene::BeginSound() { Common::PlaySoundEffect("P006:001"); }

void DanceScene::OnClickGoback() {
  PMiniGame::OnClickGoback();
  GameProgressData::SetCurrentVideoIndex(-1);
}

void DanceScene::OnExit() {
  PMiniGame::OnExit();
  GameProgressData::SetCurrentVideoIndex(-1);
}

void DanceScene::LeaveForMain() {
  GotoScene("Main");
  OnExit();
}

void DanceScene::OnAfterFrame() {
  eng::Input* input = GetRuntime().GetServices().Find<eng::Input>();
  // The back key counts on release, and not while the loading scene is up.
  if (input && input->GetKeyUp(eng::key::kBack) && !LoadingScene::IsLoading()) OnExit();
  PMiniGame::OnAfterFrame();
}

void DanceScene::DoDanceSnapshot() {
  PBase::DoSnapshot();
  Invoke("TimeDel", 1.0f);
}

void DanceScene::TimeDel() { GetRuntime().GetClock().SetTimeScale(0); }

void DanceScene::OnNotifySnapshotClose() {
  // A preview closed within the first second stops the pending time stop too.
  CancelInvoke("TimeDel");
  GetRuntime().GetClock().SetTimeScale(1);
  PMiniGame::OnNotifySnapshotClose();
}
