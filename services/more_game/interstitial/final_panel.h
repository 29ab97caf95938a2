#pragma once
// FinalPanel: the last stage of a video interstitial: the game's icon, name, description and
// background with a play button (which stays open after a play) and a close button.

#include <functional>
#include <optional>

#include "engine/canvas/canvas_text.h"
#include "services/more_game/web_image.h"
#include "services/promote/promote_models.h"

class FinalPanel : public eng::Component {
  ENG_COMPONENT(FinalPanel, eng::Component)
 public:
  static void Describe(eng::TypeBuilder<FinalPanel>& b);

  eng::Ref<WebImage> bgImage;
  eng::Ref<WebImage> gameIcon;
  eng::Ref<eng::CanvasText> gameName;
  eng::Ref<eng::CanvasText> gameDesc;
  eng::Ref<eng::CanvasText> playText;
  eng::Ref<eng::Graphic> playBtn;
  eng::Ref<eng::Graphic> closeBtn;
  std::optional<MoreGame::DisplayInterstitialModel> model;
  std::function<void()> onClickClose;
  std::function<void()> onClickPlay;

  void SetData(const MoreGame::DisplayInterstitialModel& record, std::function<void()> close,
               std::function<void()> play);

 protected:
  void OnStart() override;
};
