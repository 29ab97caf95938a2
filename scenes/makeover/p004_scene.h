#pragma once
// P004Scene: the prince's dress-up scene "P004", the last of the makeover cycle. A tap on a tray
// item puts the piece on the prince (he reacts through "DressType") or takes it off when he
// wears it, at most once per 0.4 s; a drag across him turns him; hearts, the next button and
// the reward heart come from the shared TrayMakeover. The next button leads back to "P001"
// while fewer than 3 reward hearts are held, else home.

#include <string>

#include "engine/core/ref.h"
#include "scenes/makeover/makeover_scenes.h"
#include "scenes/makeover/p004_role.h"
#include "scenes/makeover/tray_makeover.h"

class RandomIdleController;
class ScrollItem;

class P004Scene : public MakeoverPage<PageNumber::P004> {
  ENG_COMPONENT(P004Scene, PMiniGame)
 public:
  static constexpr const char* kSceneName = "P004";
  static constexpr const char* kTrayName = "PrinceScrollContainer";
  static constexpr const char* kEnterVoice = "Enter:P004";
  static constexpr const char* kVoice = "P004:001";
  static constexpr float kChoiceLock = 0.4f;
  static constexpr float kRoleX = -0.3f;

  static void Describe(eng::TypeBuilder<P004Scene>& b);
  // The scene after this one for a count of reward hearts.
  static const char* NextSceneFor(int rewardHearts);

  void SuperAwake() override;
  void OnLoaded() override;
  void OnClickNextBtn() override;

  void OnSelectedItem(ScrollItem* item);
  void OnDragOutItem(ScrollItem* item) { OnSelectedItem(item); }
  void OnTypeChange(const std::string& category);
  std::string QueryScrollItemKeyByType(const std::string& category) const;
  void OnChangeToCanDressup();

  P004Role* Role() const { return mRole.Get(); }
  TrayMakeover* Makeover() const { return mMakeover.Get(); }

 private:
  void Initialize();
  void ScrollContainerMoveIn();

  eng::Ref<TrayMakeover> mMakeover;
  eng::Ref<ScrollContainer> m_scrollContainer;
  eng::Ref<P004Role> mRole;
  eng::Ref<RandomIdleController> randomIdleController;
};
