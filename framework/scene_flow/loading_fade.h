#pragma once
// The covers of a scene change: the loading scene covers the screen with one of them before
// it swaps the scenes and uncovers it afterwards.
//
// Both run on real time, so a change asked for while the game is paused (time scale 0) still
// completes. Their tweens are bound to objects of the loading object, which outlives the
// scenes it swaps, so a scene base that goes meanwhile does not stop them.

#include <functional>

#include "engine/core/component.h"
#include "engine/math/color.h"
#include "engine/render/material.h"
#include "engine/render/render_hooks.h"

class LoadingFade : public eng::Component {
  ENG_COMPONENT(LoadingFade, eng::Component)
 public:
  using Callback = std::function<void()>;  // may be empty

  // Covers the screen, then calls `callback`.
  virtual void FadeIn(float duration, Callback callback) = 0;
  // Uncovers the screen, then calls `callback`.
  virtual void FadeOut(float duration, Callback callback) = 0;
};

// The page cover: the descendant "Loading" of the loading object scales to (1, 1, 1) over
// 1.0 s (whatever duration is asked for) while its clip "open" or "close" plays.
class LoadingFade01 : public LoadingFade {
  ENG_COMPONENT(LoadingFade01, LoadingFade)
 public:
  static constexpr float kPageFadeSeconds = 1.0f;

  static LoadingFade01* Create(eng::Object* loadingRoot);

  void FadeIn(float duration, Callback callback) override;
  void FadeOut(float duration, Callback callback) override;

  eng::Ref<eng::Object> mLoadingPage;

 protected:
  void OnCreate() override;

 private:
  void Run(const char* clip, Callback callback);
};

// The camera cover, on the loading scene's "Camera": the camera image is covered with the
// material's colour in proportion to its alpha, which goes from transparent white to opaque
// white over twice the duration, and back over the duration.
class LoadingCameraFade : public LoadingFade, public eng::ImageEffectHook {
  ENG_COMPONENT(LoadingCameraFade, LoadingFade)
 public:
  static constexpr const char* kShader = "VnShader/Color";

  static LoadingCameraFade* Create(eng::Object* loadingRoot);

  void FadeIn(float duration, Callback callback) override;
  void FadeOut(float duration, Callback callback) override;
  void OnRenderImage(eng::RenderTexture& source, eng::RenderTexture& destination) override;

  // The cover's colour: transparent white until a fade moves it.
  eng::Color MatColor() const;

  // The cover material, made from kShader at creation.
  eng::Ref<eng::Material> mMat;
  // While true the camera image passes unchanged.
  bool mLoading = false;

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  void SetMatColor(const eng::Color& color);
  void TweenColor(float alpha, float seconds, Callback done);
};
