#pragma once
// The scene behind "TrayTest", a scene only the scenario tests visit: a catalogue tray over the
// princess, played the way the makeover scenes play theirs. A tap on an item, or a dragged item
// dropped over the princess, puts the item on her; the tray asks her what she wears.

#include "engine/core/ref.h"
#include "framework/scene_flow/p_base.h"

class PrincessRole;
class ScrollContainer;
class ScrollItem;

class TrayTestScene : public PBase {
  ENG_COMPONENT(TrayTestScene, PBase)
 public:
  static constexpr const char* kTrayName = "MakeUpScrollContainer";

  PageNumber GetPageNum() override { return PageNumber::None; }
  void SuperStart() override;

 private:
  void Wear(ScrollItem* item);
  bool OverPrincess(eng::Vec3 uiWorld) const;

  eng::Ref<ScrollContainer> tray_;
  eng::Ref<PrincessRole> princess_;
};
