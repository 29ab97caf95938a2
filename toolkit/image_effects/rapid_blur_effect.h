#pragma once
// RapidBlurEffect: on a camera, blurs the camera's whole picture: a downsampled copy (pass 0 of
// the blur shader), then BlurIterations rounds of a vertical (pass 1) and a horizontal (pass 2)
// blur whose reach grows by one texel a round, scaled back up into the picture. The three
// settings are mirrored in statics shared by every blur, which the settings follow every frame.

#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/render/builtin_shaders.h"
#include "engine/render/material.h"
#include "engine/render/render_hooks.h"

class RapidBlurEffect : public eng::Component, public eng::ImageEffectHook {
  ENG_COMPONENT(RapidBlurEffect, eng::Component)
 public:
  static void Describe(eng::TypeBuilder<RapidBlurEffect>& b);

  static constexpr const char* kSpreadProperty = "_DownSampleValue";

  std::string ShaderName{eng::kBoxBlurShader};
  const eng::Shader2D* CurShader = nullptr;  // found at start

  static inline int ChangeValue = 0;
  static inline float ChangeValue2 = 0;
  static inline int ChangeValue3 = 0;

  int DownSampleNum = 2;
  float BlurSpreadSize = 3;
  int BlurIterations = 3;

  // The blur's material, made on first use.
  eng::Material* CurMaterial();
  void OnRenderImage(eng::RenderTexture& source, eng::RenderTexture& destination) override;

  // The size of the temporaries of the last blur (0 x 0 before one).
  int LastBlurWidth() const { return last_width_; }
  int LastBlurHeight() const { return last_height_; }

 protected:
  void OnStart() override;
  void OnFrame() override;
  void OnDisable() override;

 private:
  eng::Ref<eng::Material> material_;
  bool reported_ = false;
  int last_width_ = 0;
  int last_height_ = 0;
};
