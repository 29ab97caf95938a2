#pragma once
// PMiniGame: the base of every play scene (the makeover scenes, the date scenes and the home
// scene). On top of the scene base it plays the page's music and entry voice, builds the
// top-left game menu, binds the next button and walks the makeover cycle (P001, P002, P003,
// P005, P004; "Main" once 3 reward hearts are held), leaves for "Main", and saves photos into
// a ring of 8 files "SavedPhoto0.png" .. "SavedPhoto7.png".
//
// Leaving by the next or back button (or the complete-game hook) runs OnExit right after the
// change is asked for; the device's back key does not.

#include <string>

#include "framework/scene_flow/p_base.h"

class PMiniGame : public PBase {
  ENG_COMPONENT(PMiniGame, PBase)
 public:
  static constexpr int kPhotoSlots = 8;
  static constexpr int kHeartsForHome = 3;
  static constexpr const char* kGameMenuTemplate = "UI/Base/Prefabs/MiniGameGoback";
  static constexpr const char* kNextButtonName = "NextSceneBtn";
  static constexpr float kNextButtonSlideSeconds = 0.3f;

  static void Describe(eng::TypeBuilder<PMiniGame>& b);

  void SuperAwake() override;
  void SuperStart() override;
  void OnLoaded() override;
  void SuperDestroy() override {}
  // The base's popup, with OnSnapshotClickSave on its save event.
  void AutoInitSnapShot() override;
  void OnNotifySnapshotClose() override;

  // --- hooks, in slot order ---
  // Stops every sound effect; scenes add their own leaving work.
  virtual void OnExit();
  // With a delay of 0.001 s or more OnExcCompleteGame runs that much later, else at once.
  virtual void CompleteGame(float delay = 0.0f, bool needShowGift = false);
  // Unless a gift is to be shown: to "P001", then OnExit.
  virtual void OnExcCompleteGame();
  virtual void AutoInitLeftTopButton();
  // The makeover-cycle step: the next page, or "Main" with 3 reward hearts or more.
  virtual void OnClickNextBtn();
  // To "Main", then OnExit.
  virtual void OnClickGoback();

  // The page's music through the sound table; the page's entry voice by key.
  void PlayBackgroundMusic();
  void PlayEnterVoice();
  // Binds "NextSceneBtn" (anywhere under "UI Root") to OnClickNextBtn.
  void AutoInitRightTopButton();
  // Slide the next button in (touchable) or out (untouchable) over 0.3 s.
  void ShowNextButton(FrameworkLinks::WidgetCallback call = {}, float delay = 0.0f);
  void HideNextButton(FrameworkLinks::WidgetCallback call = {}, float delay = 0.0f);
  // Saves the capture in the next photo slot, once per open popup.
  void OnSnapshotClickSave();

 protected:
  bool mIsNeedShowGemGift = false;
  int lastIndex = -1;
  eng::Ref<eng::Object> nextButton;

 private:
  void SlideNextButton(bool in, FrameworkLinks::WidgetCallback call, float delay);
};
