#pragma once
// EatScene: the eating and tea date ("EatScene", page 8). After a short intro the screen
// darkens, the standing couple and camera give way to the seated ones and the meal begins:
// the player drags dishes, drinks and the tea pot onto the princess or the prince, or taps
// a topic of the talk box for a short conversation of gestures with camera moves. A hint
// finger shows where to drag. Entering clears both saved heart counters.
//
// A topic is refused while either character eats (up to its taking props again), so a
// conversation never cuts a meal short; a conversation's end always opens the talk box.

#include <functional>

#include "engine/core/ref.h"
#include "engine/math/types.h"
#include "framework/scene_flow/p_mini_game.h"

namespace eng {
class Camera;
class UiSprite;
}  // namespace eng
class DampBox;
class Prince;
class Princess;

class EatScene : public PMiniGame {
  ENG_COMPONENT(EatScene, PMiniGame)
 public:
  static constexpr float kSitDelay = 3.8f;
  static constexpr float kSecondVoice = 3.5f;
  static constexpr float kDarken = 1.0f;
  static constexpr float kDarkAlpha = 0.9f;
  static constexpr float kLightenDelay = 0.1f;
  static constexpr float kLighten = 1.5f;
  static constexpr float kCameraMove = 1.0f;
  static constexpr float kHintWait = 6.0f;
  static constexpr int kHintPasses = 3;
  static constexpr int kTopics = 6;
  static constexpr int kLastGesture = 6;

  static void Describe(eng::TypeBuilder<EatScene>& b);
  // The scene controller on "PBase", or none.
  static EatScene* Find(eng::Runtime& rt);

  eng::Ref<Princess> princess;
  eng::Ref<Prince> prince;
  eng::Ref<DampBox> box;
  eng::Ref<eng::Camera> normalCamera;
  eng::Ref<eng::Camera> watchCamera;
  eng::Ref<eng::Camera> originCamera;
  eng::Ref<eng::Object> mFingerTip;
  eng::Ref<eng::Object> mFingerTipTarget;
  eng::Ref<eng::Object> foodRoot;
  eng::Ref<eng::UiSprite> mMask;
  eng::Vec3 mFingerOriginPos{0.0f};

  void SuperStart() override;
  void OnLoaded() override;
  PageNumber GetPageNum() override { return PageNumber::EatScene; }

  void SetAllFoodEnable(bool enable);
  void RegistEvent();
  void ReadySit();
  void SwitchCamera();
  void BeginEat();
  // Moves `camera` to the pose of `goal` in 1 s; `done` when the position arrives.
  void SwitchCamera(eng::Camera* camera, eng::Camera* goal, std::function<void()> done);
  void SetFingerTipEnable(bool on);

  void OnTopic(int item);
  void OnPrincessGesture(int k);
  void OnPrinceGesture(int k);
  void Resume();
  // Whether a conversation is under way (from a topic until its last gesture).
  bool InConversation() const { return mTalking; }

 private:
  bool Has(bool present, const char* what) const;
  void TweenMask(float alpha, float duration, float delay, int ease, std::function<void()> done);
  bool mTalking = false;
};
