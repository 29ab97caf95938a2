#pragma once
// DanceScene: the dance date (page 9). It opens one of its two mode controllers: compose
// (SceneManual: build a dance of four moves, dance it with stage effects, fireworks) or
// replay (SceneAuto: dance a saved record again), from `debugMode` and the slot to replay.
//
// Every way out (the next button after the fireworks, the end of a replay, the menu's back
// button, the device back key) stops the effects and forgets the slot to replay. A snapshot
// stops game time 1 s after the capture, unless its preview has been closed by then.

#include "engine/core/ref.h"
#include "framework/scene_flow/p_mini_game.h"

class SceneAuto;
class SceneManual;

class DanceScene : public PMiniGame {
  ENG_COMPONENT(DanceScene, PMiniGame)
 public:
  static void Describe(eng::TypeBuilder<DanceScene>& b);

  eng::Ref<SceneAuto> autoMode;
  eng::Ref<SceneManual> manualMode;
  bool debugMode = false;

  // The mode from the debug switch and the slot to replay (-1: none): true for replay. A
  // debug run without a slot replays slot 0, which `slot` then holds.
  static bool IsReplay(bool debugMode, int& slot);

  PageNumber GetPageNum() override { return PageNumber::DanceScene; }
  void SuperStart() override;
  void OnLoaded() override;
  void OnClickGoback() override;
  void OnExit() override;
  void OnNotifySnapshotClose() override;

  void BeginSound();
  // The photo button's snapshot, by name "DoSnapshot": the base's, then the time stop.
  void DoDanceSnapshot();
  void TimeDel();
  // The end of the dance: home through the loading scene.
  void LeaveForMain();

 protected:
  void OnAfterFrame() override;

 private:
  void ChooseMode();
};
