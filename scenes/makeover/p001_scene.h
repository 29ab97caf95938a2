#pragma once
// P001Scene: the face make-up scene "P001". A tap item of the make-up tray (brows, eyes,
// eyelashes, face paint) is put on at once and taken off by a second tap; a paint item
// (eyeline, eyeshadow, blusher, lipstick, lip gloss) is dragged out of the tray and rubbed over
// the face, painting its face layers; eye and lip paint zoom the camera onto the eyes or the
// mouth, and the eyeshadow tab closes her eyes. Hearts, the next button and the reward heart
// come from the shared TrayMakeover.
//
// The painted layers are written after every stroke and again on the way out, whichever way
// the scene is left (next, back button, back key, the heart tip's link), so a saved make-up
// key always has its picture on disk.

#include <map>
#include <string>

#include "engine/core/multicast.h"
#include "engine/core/ref.h"
#include "scenes/makeover/dress_up_page.h"
#include "scenes/makeover/p001_role.h"

namespace eng {
class Material;
class Sequence;
}  // namespace eng

class P001Scene : public DressUpPage<PageNumber::P001, P001Role> {
  ENG_COMPONENT(P001Scene, PMiniGame)
 public:
  enum class E_CameraAniType { Origion = 0, EyesPos = 1, MouthPos = 2 };

  static constexpr const char* kSceneName = "P001";
  static constexpr const char* kTrayName = "MakeUpScrollContainer";
  static constexpr const char* kTipsTemplate = "Entities/Character/Prefab/Tips";
  static constexpr const char* kIdle = "makeupIdle";
  static constexpr const char* kTipTweenId = "TipAnimation";
  static constexpr const char* kEnterVoice = "Enter:P001";
  static constexpr const char* kVoice = "P001:001";
  static constexpr const char* kDragSound = "Common:007";
  static constexpr float kChoiceLock = 0.3f;
  static constexpr float kBlend = 0.1f;
  static constexpr float kFadeTime = 0.2f;
  static constexpr float kTipFade = 0.3f;

  static void Describe(eng::TypeBuilder<P001Scene>& b);
  static bool IsPaintType(const std::string& type);

  void SuperAwake() override;
  void OnLoaded() override;
  void OnExit() override;

  // Tray handlers (the hint finger's rest while an item is held is the helper's).
  void OnSelectedItem(ScrollItem* item) override;
  void OnDragOutItem(ScrollItem* item) override;
  void OnMovingItem(ScrollItem* item, eng::Vec3 point);
  bool OnMovingEnd(ScrollItem* item, eng::Vec3 point);
  void OnTouchEndItem(ScrollItem* item);
  void OnTypeChange(const std::string& type) override;

  void RandomAnimation();
  void GoBackNormalIdle();
  void RefreshRoleMeshCollider();
  void TipAnimation(bool on);

  // Views for tests.
  E_CameraAniType CameraAniType() const { return mCurCameraAniType; }
  const std::string& CurType() const { return mCurType; }
  eng::Material* TipMaterial(const std::string& type) const;

 private:
  void Initialize();
  void ScrollContainerMoveIn();
  void CheckGameFinish(const std::string& key) { if (mMakeover) mMakeover->CountItem(key); }
  void PlayLegacyAnimation(const std::string& clip, bool reverse);
  // Plays "ani" + type without replaying it; true when it started (then back to idle at its end).
  bool PlayReaction(const std::string& type);
  void FadeLayers(const char* const* names, int count, float alpha);
  void SubscribeCompletion(bool refresh);
  void MaybeVoice(bool when);
  // Writes every layer baked in this visit.
  void WriteLayers();

  eng::Ref<eng::Object> mSceneCamera;
  E_CameraAniType mCurCameraAniType = E_CameraAniType::Origion;
  std::map<std::string, eng::Ref<eng::Material>> mTipMaterials;
  eng::Ref<eng::Material> mCurMaterial;
  std::string mCurType = "Brow";
  bool mIsCollide = false;
  eng::Multicast<>::Id mGoBackId = 0;
  eng::Multicast<>::Id mRefreshId = 0;
};
