#pragma once
// Scene changes after start-up go through the loading scene: it is added on top of the
// current scene, covers the screen, may ask for an interstitial, swaps the current scene for
// the empty "LoadingBlankScene" (which releases unreferenced assets), waits 0.3 s, loads the
// target, uncovers the screen and destroys itself. IsLoading reads true from an accepted
// request until the cover is gone; requests meanwhile are dropped.
//
// The covers and the wait run on real time, so a change asked for at time scale 0 completes.
// A target that cannot be loaded is logged and the change goes on to "Main", and a loading
// scene that cannot be added loads the target directly: IsLoading never stays set.
//
// The statics are the run's (each runtime starts with IsLoading false and sCurScene
// "TitleCg").

#include <string>

#include "engine/core/component.h"
#include "engine/sched/routine.h"

class LoadingFade;

class LoadingScene : public eng::Component {
  ENG_COMPONENT(LoadingScene, eng::Component)
 public:
  enum class FadeType { Camera_Fade = 0, Fade_01 = 1 };

  static constexpr const char* kBlankScene = "LoadingBlankScene";
  static constexpr const char* kFallbackScene = "Main";
  static constexpr float kBlankWaitSeconds = 0.3f;  // real seconds on the blank scene

  static void Describe(eng::TypeBuilder<LoadingScene>& b);

  // --- the run's transition state ---
  static bool IsLoading();
  static float FadeDuration();
  // The target of the last completed transition ("TitleCg" before the first).
  static const std::string& sCurScene();
  // The target of the current (or last) transition.
  static const std::string& sNextScene();

  // Starts a change to `toSceneKey` through the scene `loadingSceneName`; dropped silently
  // while IsLoading is set.
  static void GotoScene(const std::string& toSceneKey, const std::string& loadingSceneName, float fade_time);
  // Neither the next nor the current scene is "TitleCg".
  static bool ShouldDisplayVideoAds();

  // The transition, from the covered screen to the start of the uncovering.
  eng::Routine LoadNextScene();

  FadeType LoadingFadeType = FadeType::Fade_01;
  eng::Ref<LoadingFade> mLoadingFade;

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnDestroy() override;

 private:
  static void OnFadedOut(eng::Ref<LoadingScene> loading);
  bool mFinished = false;
};
