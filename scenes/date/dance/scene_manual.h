#pragma once
// SceneManual: compose mode of the dance scene. The player fills the bar with moves from the
// move tray (each previewed by the couple); with four in place the next button starts the
// dance, during which the effects tray switches stage effects; after the fireworks the next
// button leads home.

#include <functional>
#include <vector>

#include "engine/core/ref.h"
#include "engine/math/types.h"
#include "scenes/date/dance/scene_base.h"

class BarItem;
class DirectorManual;
class DisplayBar;
class KeepSideWidget;
class ScrollItem;
class ScrollLayer;

class SceneManual : public SceneBase {
  ENG_COMPONENT(SceneManual, SceneBase)
 public:
  enum class DanceState { ARRANGE = 0, DANCE = 1, FIREWORK = 2 };

  static void Describe(eng::TypeBuilder<SceneManual>& b);

  eng::Ref<DirectorManual> roleController;
  eng::Ref<ScrollLayer> scrollLayer;
  eng::Ref<ScrollLayer> container;
  eng::Ref<DisplayBar> bar;
  eng::Ref<KeepSideWidget> nextBtn;
  int enableNextNum = 4;
  std::vector<eng::Ref<eng::Object>> barItemList;
  std::vector<eng::Ref<eng::Object>> barIconList;
  DanceState state = DanceState::ARRANGE;
  eng::Ref<BarItem> data;

  void sideEvent();
  void addEvent();
  void OnClickItem(ScrollItem* item);
  void ClickLayer(ScrollLayer* tray, ScrollItem* item);
  void ClickContainer(ScrollLayer* tray, ScrollItem* item);
  void OnMovingItem(ScrollItem* item, eng::Vec3 position);
  bool OnMoveEnd(ScrollItem* item, eng::Vec3 position);
  void Onback(ScrollItem* item);
  void switchNextButton();
  void ShowNextButton(std::function<void()> callback = {}, float delay = 0);
  void HideNextButton(std::function<void()> callback = {}, float delay = 0);
  void OnClickNext();
  void danceState();
  void Continue();

 protected:
  void CheckReferences() override;
  void init() override;

 private:
  void DanceBegins();
  void DanceEnds();
  static KeepSideWidget* SideOf(eng::Component* c);
};
