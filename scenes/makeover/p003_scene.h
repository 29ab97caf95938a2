#pragma once
// P003Scene: the nail-art scene "P003". A big hand with five nails; the tray "FingernailContainer"
// holds nail shapes and stickers (dragged onto a nail), rings (dragged onto a finger's ring
// place) and polish (tapped to load it, dragged across the nails to paint them; every nail is
// baked when the stroke ends). The nails or ring places blink while an item is held; the hand
// reacts to a touch. Hearts, the next button and the reward heart come from the shared
// TrayMakeover. The next button starts a 4.85-s show-off of the princess, then the scene leaves
// for "P005" (or "Main" with 3 reward hearts or more).
//
// Stickers and rings are stored as hand preferences at once. The baked nails are written as
// "Fingernail0.png" .. "Fingernail4.png" on every way out of the scene (the next button, the back
// button, the back key and the heart tip's link), once per bake.

#include <array>
#include <optional>
#include <string>

#include "engine/anim/animator_state_info.h"
#include "engine/core/ref.h"
#include "scenes/makeover/fingernail_manager.h"
#include "scenes/makeover/makeover_scenes.h"
#include "scenes/makeover/tray_makeover.h"

class AnimatorStateWatcher;
class GuiEventDelegate;
class RandomIdleController;
class ScrollItem;
namespace eng {
class Animator;
class Material;
}  // namespace eng

class P003Scene : public MakeoverPage<PageNumber::P003> {
  ENG_COMPONENT(P003Scene, PMiniGame)
 public:
  static constexpr const char* kSceneName = "P003";
  static constexpr const char* kTrayName = "FingernailContainer";
  static constexpr const char* kHandName = "Hand";
  static constexpr const char* kShowUiName = "ShowUI";
  static constexpr const char* kEnterVoice = "Enter:P003";
  static constexpr const char* kVoice = "P003:001";
  static constexpr const char* kDragSound = "Common:007";
  static constexpr const char* kFingerParticles = "Particles/p003/finger";
  static constexpr const char* kShowSound = "Particles:show";
  static constexpr const char* kHandState = "HandState";
  static constexpr const char* kHandIdle = "aniIdle";
  static constexpr const char* kExitMethod = "OnExitGame";
  static constexpr const char* kRoleKey = "1001";
  static constexpr const char* kNailFile = "Fingernail";
  static constexpr float kChoiceLock = 0.3f;
  static constexpr float kTraySlideDelay = 1.6f;
  static constexpr float kShowOffTime = 4.85f;
  static constexpr float kParticleLife = 5.0f;
  static constexpr float kRingParticleScale = 50.0f;
  static constexpr float kTipFade = 0.3f;
  static constexpr int kEnterHandState = 3;
  static constexpr int kFingers = FingernailManager::kFingers;

  static void Describe(eng::TypeBuilder<P003Scene>& b);
  // The scene after the show-off: "Main" with more than 2 reward hearts, else "P005".
  static const char* NextSceneFor(int rewardHearts);

  void SuperAwake() override;
  void SuperStart() override;
  void OnLoaded() override;
  void SuperDestroy() override;
  void OnExit() override;
  void OnClickNextBtn() override;

  // Tray handlers.
  void OnTouchBeginItem(ScrollItem* item);
  void OnTouchEndItem(ScrollItem* item);
  void OnSelectedItem(ScrollItem* item);
  void OnDragOutItem(ScrollItem* item);
  void OnMovingItem(ScrollItem* item, eng::Vec3 position);
  bool OnMovingEnd(ScrollItem* item, eng::Vec3 position);
  void OnTypeChange(const std::string& category);

  // Nail operations.
  void ChangeFingernailDeco(const std::string& type, int finger, eng::Object* hitObject, const std::string& resName);
  void SelectFingernailCanvas(const std::string& resName);
  bool PaintBrush(eng::Vec3 worldPos);
  void SavePaint();
  // Writes the nails baked since the last write.
  void SaveFingerMakeUp();

  void TipAnimation(bool isRing, bool isEnable);
  void MaterialTipAnimation(eng::Material* material, bool isEnable);

  void OnTouchHandBegin(GuiEventDelegate* sender);
  void OnAnimatorStateEnter(eng::Animator* animator, const eng::AnimatorStateInfo& stateInfo, int layerIndex);
  bool IsPlaying(const std::string& name, int layerIndex) const;

  void OnChangeToCanDressup();
  void OnExitGame();

  // Views for tests.
  const std::optional<FingernailElement>& Element(int finger) const { return mFingernailElementArray[finger]; }
  TrayMakeover* Makeover() const { return mMakeover.Get(); }
  eng::Animator* HandAnimator() const;
  bool IsShowingOff() const { return mIsShowingOff; }
  eng::Material* FingerTipMaterial(int i) const { return mFingerTipMaterialArray[i].Get(); }
  eng::Material* RingTipMaterial(int i) const { return mRingTipMaterialArray[i].Get(); }

 private:
  void Initialize();
  void ScrollContainerMoveIn();
  void CheckGameFinish(const std::string& key) { if (mMakeover) mMakeover->CountItem(key); }
  void SetIdle(bool on);
  void ShowFingerParticles(eng::Object* anchor, float scale);
  // The resource path of a catalogue record of `type`; empty (logged) for any other value.
  bool IsCatalogueResource(const std::string& type, const std::string& resName);

  std::array<std::optional<FingernailElement>, kFingers> mFingernailElementArray;
  eng::Ref<TrayMakeover> mMakeover;
  eng::Ref<ScrollContainer> m_scrollContainer;
  bool mIsCollide = false;
  bool mIsShowingOff = false;
  // A bake not yet written as a nail file.
  bool mHasUnwrittenBake = false;
  eng::Ref<eng::Animator> mAnimator;
  eng::Ref<AnimatorStateWatcher> mAnimatorStateMachine;
  eng::Ref<eng::Object> mShowUI;
  eng::Ref<RandomIdleController> randomIdleController;
  std::array<eng::Ref<eng::Material>, kFingers> mFingerTipMaterialArray;
  std::array<eng::Ref<eng::Material>, kFingers> mRingTipMaterialArray;
};
