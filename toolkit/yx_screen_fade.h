#pragma once
// YxScreenFade: a full-screen overlay with a camera of its own, drawn above the scene at a
// chosen camera depth, that fades a colour (optionally with a picture on it) in over the
// screen or out of it, then calls back. The overlay is a copy of "Prefabs/_CameraScreenFade":
// a camera and this component on the root, and a child "_ScreenFade" whose renderer's
// material shows the colour and the picture. Nothing destroys it by itself: the owner
// releases it, usually in the completion callback.

#include <functional>

#include "engine/core/component.h"
#include "engine/math/color.h"
#include "framework/data/fixed_resources.h"

namespace eng {
class Material;
class Texture;
}  // namespace eng

class YxScreenFade : public eng::Component {
  ENG_COMPONENT(YxScreenFade, eng::Component)
 public:
  enum class FadeMode { FadeIn = 0, FadeOut = 1 };  // in: alpha 0 to 1; out: 1 to 0
  using OnCompleteDelegate = std::function<void(YxScreenFade* fade)>;

  static constexpr const char* kTemplatePath = fixed_resources::kCameraScreenFade;
  static constexpr const char* kQuadName = "_ScreenFade";
  static constexpr float kDefaultCameraDepth = 100.0f;
  static constexpr float kPlainQuadScale = 20.0f;

  static void Describe(eng::TypeBuilder<YxScreenFade>& b);

  // A new overlay without a picture; the fade begins when it starts, on the next frame.
  // None, with an error, when the template is missing.
  static YxScreenFade* ShowScreenFade(FadeMode mode, eng::Color color, float time, OnCompleteDelegate onComplete,
                                      float cameraDepth = kDefaultCameraDepth);
  static YxScreenFade* ShowScreenFade(FadeMode mode, eng::Color color, eng::Texture* texture, float rotationZ,
                                      float time, float waitTime, OnCompleteDelegate onComplete,
                                      float cameraDepth = kDefaultCameraDepth);
  // Fades this overlay again at once from the mode's start value; `time` replaces the fade
  // time unless it is -1.
  void ShowScreenFade(FadeMode mode, OnCompleteDelegate onComplete, float time = -1.0f);
  // Fades again with the current mode, times and callback.
  void DoFade();
  // Destroys the overlay object.
  void Release();

  // The overlay's own copy of the "_ScreenFade" material (none before it starts).
  eng::Material* FadeMaterial() const;

  // Set by the creating call; the scene-loading overlay sets the mode and the callback of
  // an overlay that already stands before fading it again.
  eng::Color m_fadeColor{0.0f, 0.0f, 0.0f, 1.0f};  // its alpha is not used
  eng::Ref<eng::Texture> m_texture;
  float m_rotationZ = 0.0f;  // degrees about the view axis
  float m_fadeTime = 0.0f;   // 0 or less: no fade
  float m_waitTime = 0.0f;   // after the fade, before the callback
  FadeMode m_fadeMode = FadeMode::FadeIn;
  OnCompleteDelegate m_onComplete;

  // Called by name: when the fade's tween ends, and the wait before the callback.
  void OnFadeComplete();
  eng::Routine DelayInvokeCallback();

 protected:
  void OnStart() override;

 private:
  void SetUp();
  // Sizes the quad to cover the screen with the picture's aspect kept, centred.
  void FitPicture(eng::Object& quad, const eng::Texture& picture);
  void SetAlpha(float alpha);
  bool set_up_ = false;
  eng::Ref<eng::Object> quad_;
  eng::Ref<eng::Material> material_;
};
