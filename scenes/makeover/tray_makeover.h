#pragma once
// TrayMakeover: what the tray makeovers (face make-up, dress-up, prince dress-up, and the nail
// art and spa that follow them) share, on the scene's own object beside its scene class:
//
// - the choice lock: TryLock(cooldown) refuses while a choice is cooling down, else locks and
//   asks for "OnChangeToCanDressup" by name on this component after `cooldown` seconds (a
//   pending one is cancelled first), which frees the lock again;
// - the hearts: CountItem(key) sends one flying heart of 0.1 for each key used the first time
//   in the visit, until the next button is shown; the heart whose arrival fills the bar shows
//   the next button with "Particles/home/fangshe" under it, adds one "RewardHeart" and offers
//   the heart tip, once a visit;
// - the tray's entry: Park() puts the tray 500 units right of its place in the scene data,
//   SlideIn() brings it back after 0.6 s in 0.3 s (ease out-sine) and then calls back;
// - the dress-up camera: "Art/Camera" moves between its own place and the marks "Art/Camera_01"
//   (up) and "Art/Camera_02" (down), all read as positions local to "Art" and reached as local
//   positions, so "Art" may be moved, turned or scaled;
// - the hint finger "finger" (on and off; a restart begins its hidden phase again) and the
//   touch trail "Particles/home/click" that follows a finger on the background.
//
// Every object the scene names is looked up through Find*, which logs one line naming the
// scene and the missing name; the scene goes on without it.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/types.h"
#include "engine/tween/tween_id.h"
#include "framework/scene_flow/p_mini_game.h"
#include "scenes/home/finger_tip.h"
#include "widgets/trays/scroll_container.h"

class GuiEventDelegate;
namespace eng {
class Material;
class Object;
class ParticleSystem;
}  // namespace eng

class TrayMakeover : public eng::Component {
  ENG_COMPONENT(TrayMakeover, eng::Component)
 public:
  static constexpr float kHeartValue = 0.1f;
  static constexpr float kTrayParkOffset = 500.0f;
  static constexpr float kTraySlideDelay = 0.6f;
  static constexpr float kTraySlideTime = 0.3f;
  static constexpr const char* kClickParticles = "Particles/home/click";
  static constexpr const char* kNextParticles = "Particles/home/fangshe";
  static constexpr const char* kTrayInSound = "Common:001";
  static constexpr const char* kFingerName = "finger";
  static constexpr const char* kUnlockMethod = "OnChangeToCanDressup";

  static void Describe(eng::TypeBuilder<TrayMakeover>& b);

  // The scene this helper serves; its name heads every missing-data line.
  void Bind(PMiniGame* scene, std::string sceneName);
  const std::string& SceneName() const { return mSceneName; }

  // --- lookups that log what is missing ---
  eng::Object* FindUnder(eng::Object* parent, const std::string& name, const std::string& shownAs = {});
  // An object by name anywhere below "UI Root".
  eng::Object* FindInUi(const std::string& name);
  // A direct child of the root object "Art".
  eng::Object* FindInArt(const std::string& name);
  // Logs "<scene>: no <what>" once per name.
  void Missing(const std::string& what);

  // --- choice lock ---
  bool CanChoose() const { return mCanMakeUp; }
  // False while locked; else locks for `cooldown` seconds and gives true.
  bool TryLock(float cooldown);
  void OnChangeToCanDressup() { mCanMakeUp = true; }

  // --- hearts ---
  // A heart for a key new in this visit, until the next button has been shown.
  void CountItem(const std::string& key);
  bool IsOkBtnShowd() const { return mIsOkBtnShowd; }
  const std::vector<std::string>& UsedKeys() const { return mUsedScrollItemNameList; }

  // --- tray ---
  // Finds the catalogue tray below "UI Root", parks it right of its place and rests the hint
  // finger while an item is held.
  ScrollContainer* TakeTray(const std::string& name);
  ScrollContainer* Tray() const { return mTray.Get(); }
  // "Common:001", then the slide after `delay`; `arrived` runs when the tray is in place.
  void SlideIn(std::function<void()> arrived, float delay = kTraySlideDelay);
  eng::Vec3 TrayEnterPos() const { return mEnterPos; }

  // --- dress-up camera ---
  enum class CameraMark { Normal, Up, Down };
  static constexpr float kCameraMoveTime = 1.0f;
  // Reads the camera's and the two marks' local positions.
  void TakeCameraMarks();
  // Tweens the camera's local position to the mark in 1 s, ease out-sine.
  void MoveCamera(CameraMark mark);
  eng::Vec3 CameraMarkPosition(CameraMark mark) const;
  eng::Object* SceneCamera() const { return mCamera.Get(); }

  // --- hint finger ---
  void EnableFinger(bool on);
  void RestartFinger();
  FingerTip* Finger() const { return mFinger.Get(); }

  // --- hint overlays ---
  // The blink of a hint overlay's material colour (tweens with `id`, the earlier ones killed):
  // on, three times opaque and clear again, `fade` seconds each step with `fade` between them
  // (the last pause left out), without end; off, a fade to clear white.
  static void TipBlink(eng::Runtime& rt, eng::Material* material, const eng::TweenId& id, bool on, float fade);

  // --- background trail ---
  // Binds the touch adapter of "Art/BackGround" to the trail.
  void BindBackground();
  eng::ParticleSystem* Trail() const;

 private:
  void OnBarChanged(float value);
  void PlaceTrail(GuiEventDelegate* sender);

  eng::Ref<PMiniGame> mScene;
  std::string mSceneName;
  bool mCanMakeUp = true;
  bool mIsOkBtnShowd = false;
  std::vector<std::string> mUsedScrollItemNameList;
  std::vector<std::string> mReported;
  eng::Ref<ScrollContainer> mTray;
  eng::Vec3 mEnterPos{0.0f};
  eng::Ref<FingerTip> mFinger;
  eng::Ref<eng::Object> mCamera;
  eng::Vec3 mCameraNormal{0.0f};
  eng::Vec3 mCameraUp{0.0f};
  eng::Vec3 mCameraDown{0.0f};
  eng::Ref<eng::Object> mTrail;
};
