#pragma once
// FlyHeart: one flying heart worth mValue. CreateHeart puts a copy of "UI/Prefabs/FlyHeart"
// under "UI Root"; its "Heart" sprite fades in (0.3 s), flies with its "Trail" to the heart
// bar (0.8 s, arriving 1.1 s after creation), fades out (0.3 s), and then the copy is
// destroyed and the bar raised by mValue (1.4 s after creation).
//
// The caller's callback hears the bar's shown value at the end of every later change of the
// bar for the rest of the scene (the change its own value started comes after the heart is
// gone). The bar's handler holds the callback itself, never the heart.

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/types.h"
#include "framework/timers/ed_callbacks.h"

class HeartProgressBar;

class FlyHeart : public eng::Component {
  ENG_COMPONENT(FlyHeart, eng::Component)
 public:
  static constexpr const char* kTemplatePath = "UI/Prefabs/FlyHeart";
  static constexpr const char* kHeartName = "Heart";
  static constexpr const char* kTrailName = "Trail";
  static constexpr const char* kArriveSound = "Particles:getheart";
  static constexpr float kFadeInTime = 0.3f;
  static constexpr float kFlyTime = 0.8f;
  static constexpr float kFadeOutTime = 0.3f;

  static void Describe(eng::TypeBuilder<FlyHeart>& b);

  eng::Vec3 mDestPos{0.0f};
  eng::Ref<HeartProgressBar> mHeartProgressBar;
  eng::Ref<eng::Object> mHeart;
  eng::Ref<eng::Object> mTrail;
  ED_Void_F mOnHide;
  float mValue = 0;

  // Launches one heart; the callback may be none. Without "UI Root", the template or the bar
  // nothing flies (an error names what is missing).
  static void CreateHeart(float value, ED_Void_F callback);
  void Show();
  void Hide();

 protected:
  void OnCreate() override;

 private:
  void Fly();
  void Land();
};
