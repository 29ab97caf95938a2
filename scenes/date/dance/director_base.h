#pragma once
// DirectorBase: plays a dance on the couple of the dance scene: the camera intro, the walk
// into place, the moves of the order one after another (each with its camera move), the
// stage effects and the finish pose. Everything is sequenced by the animators' completions,
// the camera scripts' completions, one-shot fixed-step timers on the director's own object
// and the scene's named events.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace eng {
class Animator;
class ParticleSystem;
}  // namespace eng
class AnimationCamera;
class CustomAnimator;
class RoleXML;
class Schedule;
class SwitchGameObject;
class UserControlAI;


class DirectorBase : public eng::Component {
  ENG_COMPONENT(DirectorBase, eng::Component)
 public:
  static void Describe(eng::TypeBuilder<DirectorBase>& b);

  eng::Ref<UserControlAI> prince;
  eng::Ref<UserControlAI> princess;
  eng::Ref<AnimationCamera> followCamera;
  eng::Ref<SwitchGameObject> switchCamera;
  eng::Ref<RoleXML> roleXML;
  std::vector<eng::Ref<eng::ParticleSystem>> particleList;
  int princessDanceIndex = 0;
  eng::Ref<Schedule> schedule;  // the dance clock
  float videoIndex = -1;

  virtual void autoDance();
  virtual void startDance(const std::vector<int>& /*order*/, int /*video*/) {}
  virtual void dance(int /*index*/, bool /*reset*/ = true) {}
  virtual void playParticle(const std::string& name);
  virtual void PrincessCompleteDance(CustomAnimator* animator);

  // The "AniList" entry of the move, when it is a clip; none otherwise.
  bool HasClip(int index) const;
  float ClipLength(int index) const;
  eng::Object* getTarget(const std::string& name) const;
  void TurnToNormal();
  void Reset();
  void PlayCameraAni(const std::string& name);
  CustomAnimator* GetCameraCtrl() const;
  CustomAnimator* PlayCameraAnimation(int index);
  void StopParticle();
  void TurnToPrincess(CustomAnimator* animator);
  void WalkDance();
  void RandomAnimation();
  void StartDance();

 protected:
  void OnStart() override;
  // The walk-in from the prince's walk to the event "autoDance".
  void StartWalkIn();
  void SwitchCameraTo(const std::string& name);
  void CameraTarget(const std::string& name);
  static void Play(UserControlAI* who, int value, std::function<void(CustomAnimator*)> callback = {});
  void After(float seconds, std::function<void()> step);
  const std::vector<int>& Order() const;
  void Finish();
  void CollectParticles();
  static void Raise(const char* event);
  static void PlayDanceMusic();
};
