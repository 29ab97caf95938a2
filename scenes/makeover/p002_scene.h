#pragma once
// P002Scene: the dress-up scene "P002". A tap on a tray item puts the piece on the princess
// (she reacts) or, when she wears it, takes it off; taps are taken at most once per 0.4 s. The
// camera frames the chosen category (up for crown, earring and necklace, down for shoes), a
// drag across her turns her, and hearts, the next button and the reward heart come from the
// shared TrayMakeover. The model stores every choice itself, so nothing is saved on exit.

#include <string>

#include "engine/core/multicast.h"
#include "engine/core/ref.h"
#include "scenes/makeover/makeover_scenes.h"
#include "scenes/makeover/p002_role.h"
#include "scenes/makeover/tray_makeover.h"

class RandomIdleController;
class ScrollItem;

class P002Scene : public MakeoverPage<PageNumber::P002> {
  ENG_COMPONENT(P002Scene, PMiniGame)
 public:
  static constexpr const char* kSceneName = "P002";
  static constexpr const char* kTrayName = "DressUpScrollContainer";
  static constexpr const char* kIdle = "aniDressUpIdle";
  static constexpr const char* kEnterVoice = "Enter:P002";
  static constexpr const char* kVoice = "P002:001";
  static constexpr const char* kDragSound = "Common:007";
  static constexpr float kChoiceLock = 0.4f;
  static constexpr float kBlend = 0.1f;
  static constexpr float kRoleX = -0.3f;

  static void Describe(eng::TypeBuilder<P002Scene>& b);
  // The camera mark that frames a category.
  static TrayMakeover::CameraMark CameraFor(const std::string& category);

  void SuperAwake() override;
  void OnLoaded() override;

  void OnSelectedItem(ScrollItem* item);
  void OnDragOutItem(ScrollItem* item);
  void OnTypeChange(const std::string& category);
  std::string QueryScrollItemKeyByType(const std::string& category) const;
  void OnChangeToCanDressup();
  void RandomAnimation();
  void GoBackNormalIdle();

  P002Role* Role() const { return mRole.Get(); }
  TrayMakeover* Makeover() const { return mMakeover.Get(); }

 private:
  void Initialize();
  void ScrollContainerMoveIn();
  void SetIdle(bool on);
  void SubscribeGoBack();

  eng::Ref<TrayMakeover> mMakeover;
  eng::Ref<ScrollContainer> m_scrollContainer;
  eng::Ref<P002Role> mRole;
  eng::Ref<RandomIdleController> randomIdleController;
  bool mCanClickCamera = false;
  eng::Multicast<>::Id mGoBackId = 0;
};
