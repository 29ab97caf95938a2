#pragma once
// InterstitialPicPanel: a picture interstitial that slides up from below with a close and a
// download button. The download reports a click and opens the game's store page once a parent
// has passed the gate, then slides the panel out; the close only slides it out. The framework
// hears one stop, as the panel leaves (or, should it go any other way, as it is destroyed).

#include <functional>
#include <optional>

#include "engine/canvas/canvas_image.h"
#include "engine/sched/routine.h"
#include "services/more_game/web_image.h"
#include "services/promote/promote_models.h"

class InterstitialPicPanel : public eng::Component {
  ENG_COMPONENT(InterstitialPicPanel, eng::Component)
 public:
  static constexpr float kSlideTime = 0.2f;
  static constexpr float kBelow = -1000.0f;

  static void Describe(eng::TypeBuilder<InterstitialPicPanel>& b);

  eng::Ref<eng::Graphic> close;
  eng::Ref<eng::Graphic> download;
  eng::Ref<WebImage> image;
  eng::Ref<eng::CanvasRawImage> button_en;
  eng::Ref<eng::CanvasRawImage> button_zh;
  eng::Ref<eng::RectTransform> container;
  eng::Ref<eng::RectTransform> mask;
  std::function<void()> onClickPlay;
  std::function<void()> onClickClose;

  void SetData(const MoreGame::DisplayInterstitialModel& record);

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  eng::Routine Closing();
  std::string mAppLink;  // the store link of the record shown
  bool mStopSent = false;
  bool mClosing = false;
};
