#pragma once
// InterstitialUIScript: the simple interstitial built in code from a promoted game's
// interstitial picture, at most one at a time. It slides up into the safe area (0.3 s) under
// the mask, which it takes away once in place, fitted to the picture: 20 px from the sides on
// a landscape screen, 40 px from the top and bottom otherwise. The download asks a parent
// first (the parental gate), then opens the game's link (store links and https addresses
// only) and tells the caller; the close slides it out (0.5 s) and destroys it.

#include <functional>
#include <optional>
#include <string>

#include "engine/canvas/canvas_button.h"
#include "engine/canvas/canvas_image.h"
#include "engine/sched/routine.h"
#include "services/promote/promote_models.h"
#include "widgets/canvas_images/round_corner_raw_image.h"

class InterstitialUIScript : public eng::Component {
  ENG_COMPONENT(InterstitialUIScript, eng::Component)
 public:
  static constexpr const char* kTemplate = "InterstitialPanel";
  static constexpr float kBelow = -1000.0f;
  static constexpr float kSlideInTime = 0.3f;
  static constexpr float kSlideOutTime = 0.5f;
  static constexpr float kSideMargin = 20.0f;    // landscape
  static constexpr float kEndMargin = 40.0f;     // portrait, top and bottom
  static constexpr float kButtonStrip = 75.0f;   // under the picture, for the download button
  static constexpr float kButtonDrop = -10.0f;   // the download button's anchored y

  static void Describe(eng::TypeBuilder<InterstitialUIScript>& b);

  using DisplayAction = std::function<std::optional<MoreGame::DisplayModel>()>;

  eng::Ref<eng::CanvasButton> close;
  eng::Ref<eng::CanvasButton> download;
  eng::Ref<RoundCornerRawImage> image;
  eng::Ref<eng::CanvasRawImage> button_en;
  eng::Ref<eng::CanvasRawImage> button_zh;

  // The display function given to Create last.
  inline static DisplayAction getInterstitial;
  // A panel of this kind stands (it clears however the panel goes).
  inline static bool isOpened = false;

  // The panel for the record displayModelAction gives, under safeArea; onClickDownload hears
  // of a download once its link has been opened. None when a panel already stands, or
  // without a function, a record with an interstitial picture, a safe area or the template.
  static InterstitialUIScript* Create(DisplayAction displayModelAction, std::function<void()> onClickDownload,
                                      eng::Object* mask, eng::RectTransform* safeArea, bool isChinese);

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  // Sizes the panel, its picture and its download button for a picture of that size.
  void Fit(int width, int height, bool landscape);
  eng::Routine Closing();
  bool mClosing = false;
};
