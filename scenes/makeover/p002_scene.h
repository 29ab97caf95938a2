#pragma once
// P002Scene: the dress-up scene "P002". A tap on a tray item puts the piece on the princess
// (she reacts) or, when she wears it, takes it off; taps are taken at most once per 0.4 s. The
// camera frames the chosen category (up for crown, earring and necklace, down for shoes), a
// drag across her turns her, and hearts, the next button and the reward heart come from the
// shared TrayMakeover. The model stores every choice itself, so nothing is saved on exit.

#include <string>

#include "engine/core/multicast.h"
#include "scenes/makeover/dress_up_page.h"
#include "scenes/makeover/p002_role.h"

class P002Scene : public DressUpPage<PageNumber::P002, P002Role> {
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

  static void Describe(eng::TypeBuilder<P002Scene>& b);
  // The camera mark that frames a category.
  static TrayMakeover::CameraMark CameraFor(const std::string& category);

  void SuperAwake() override;
  void OnLoaded() override;

  void OnSelectedItem(ScrollItem* item) override;
  void OnDragOutItem(ScrollItem* item) override;
  void OnTypeChange(const std::string& category) override;
  void RandomAnimation();
  void GoBackNormalIdle();

 private:
  void Initialize();
  void PutOn(const ScrollItemTemplate& record) override;
  void SubscribeGoBack();

  bool mCanClickCamera = false;
  eng::Multicast<>::Id mGoBackId = 0;
};
