#pragma once
// P004Scene: the prince's dress-up scene "P004", the last of the makeover cycle. A tap on a tray
// item puts the piece on the prince (he reacts through "DressType") or takes it off when he
// wears it, at most once per 0.4 s; a drag across him turns him; hearts, the next button and
// the reward heart come from the shared TrayMakeover. The next button leads back to "P001"
// while fewer than 3 reward hearts are held, else home.

#include <string>

#include "scenes/makeover/dress_up_page.h"
#include "scenes/makeover/p004_role.h"

class P004Scene : public DressUpPage<PageNumber::P004, P004Role> {
  ENG_COMPONENT(P004Scene, PMiniGame)
 public:
  static constexpr const char* kSceneName = "P004";
  static constexpr const char* kTrayName = "PrinceScrollContainer";
  static constexpr const char* kEnterVoice = "Enter:P004";
  static constexpr const char* kVoice = "P004:001";
  static constexpr float kChoiceLock = 0.4f;

  static void Describe(eng::TypeBuilder<P004Scene>& b);
  // The scene after this one for a count of reward hearts.
  static const char* NextSceneFor(int rewardHearts);

  void SuperAwake() override;
  void OnLoaded() override;
  void OnClickNextBtn() override;

  void OnSelectedItem(ScrollItem* item) override;
  void OnDragOutItem(ScrollItem* item) override { OnSelectedItem(item); }
  void OnTypeChange(const std::string& category) override;

 private:
  void Initialize();
  void PutOn(const ScrollItemTemplate& record) override;
};
